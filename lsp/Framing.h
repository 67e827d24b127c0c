#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// The protocol's base layer: each message is a header block ("Content-Length: N", other
// headers ignored, CRLF line ends, an empty line) followed by N bytes of JSON.

struct Frame
{
    QByteArray body;
    QString error; // set when the header block was unusable; the block has been skipped
};

// Cuts a byte stream, arriving in pieces of any size, into frames.
class FrameDecoder
{
public:
    void append(const QByteArray& bytes) { m_buffer.append(bytes); }

    // The next complete frame, or nothing until more bytes arrive.
    std::optional<Frame> next();

private:
    QByteArray m_buffer;
    qsizetype m_bodyLength = -1; // the header block has been read, the body has not
};

QByteArray framed(const QByteArray& body);
