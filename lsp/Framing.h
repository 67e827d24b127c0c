#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// The protocol's base layer: each message is a header block ("Content-Length: N", other
// headers ignored, CRLF line ends, an empty line) followed by N bytes of JSON.

struct Frame
{
    QByteArray body;
    QString error; // set for bytes that were skipped, and why; the body is empty then
};

struct FrameLimits
{
    qsizetype headerBytes = qsizetype(64) * 1024;
    qsizetype bodyBytes = qsizetype(8) * 1024 * 1024;
};

// Cuts a byte stream, arriving in pieces of any size, into frames. Nothing it is sent
// stops it: a frame it cannot use is reported, and reading goes on at the next
// `Content-Length:`, holding no more than the limits in memory meanwhile. A length one
// byte too long (a client counting characters, not bytes) is noticed when the body's
// closing `}` is followed by the next frame's header.
class FrameDecoder
{
public:
    explicit FrameDecoder(FrameLimits limits = {}) : m_limits(limits) {}

    void append(const QByteArray& bytes) { m_buffer.append(bytes); }

    // The next complete frame (or skipped stretch), or nothing until more bytes arrive.
    std::optional<Frame> next();

private:
    std::optional<Frame> nextHeader();
    std::optional<Frame> skipToNextHeader();

    FrameLimits m_limits;
    QByteArray m_buffer;
    qsizetype m_scanned = 0;     // the header block's end is not before this
    qsizetype m_bodyLength = -1; // the header block has been read, the body has not
    bool m_resynchronising = false;
};

QByteArray framed(const QByteArray& body);
// The header framed() puts before a body of `length` bytes.
QByteArray frameHeader(qsizetype length);
