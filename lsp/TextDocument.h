#pragma once

#include "dedecms/LineIndex.h"

#include <QByteArray>
#include <QString>

// A position as the protocol counts it: a line (split at LF, CRLF or CR) and the UTF-16
// code units before it on that line.
struct ProtocolPosition
{
    int line = 0;
    int character = 0;

    friend bool operator==(const ProtocolPosition&, const ProtocolPosition&) = default;
};

// An open document: its text as UTF-8 bytes, as the template checker reads it, and its line
// index. Positions are turned into byte offsets and back only at the edges.
class TextDocument
{
public:
    TextDocument() = default;
    TextDocument(int version, const QString& text);

    const QByteArray& bytes() const { return m_lines.bytes(); }
    const LineIndex& lines() const { return m_lines; }
    int version() const { return m_version; }
    int lineCount() const { return int(m_lines.lineCount()); }

    // The byte offset of a position; a character past the line's end means the end of the
    // line, a line past the last line the end of the text.
    qsizetype offsetAt(ProtocolPosition position) const;
    ProtocolPosition positionAt(qsizetype offset) const;

    // Replaces the bytes between two positions (a ranged change) or everything.
    void replace(ProtocolPosition start, ProtocolPosition end, const QString& text, int version);
    void replaceAll(const QString& text, int version);

private:
    int m_version = 0;
    LineIndex m_lines;
};

// Protocol positions of offsets asked mostly in increasing order (diagnostics, outline
// symbols), found as LineCursor finds them.
class PositionCursor
{
public:
    explicit PositionCursor(const TextDocument& document) : m_lines(document.lines()) {}

    ProtocolPosition positionAt(qsizetype offset);

private:
    LineCursor m_lines;
};
