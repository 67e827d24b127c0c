#include "lsp/TextDocument.h"

#include <algorithm>

namespace {

// UTF-8 lead bytes start a code point; four-byte ones are two UTF-16 units.
bool isContinuation(char byte)
{
    return (uchar(byte) & 0xC0) == 0x80;
}

int utf16Units(char leadByte)
{
    return uchar(leadByte) >= 0xF0 ? 2 : 1;
}

} // namespace

TextDocument::TextDocument(int version, const QString& text)
    : m_version(version), m_bytes(text.toUtf8())
{
    indexLines();
}

void TextDocument::indexLines()
{
    m_lineStarts.clear();
    m_lineStarts.append(0);
    const char* data = m_bytes.constData();
    const qsizetype size = m_bytes.size();
    for (qsizetype i = 0; i < size; ++i) {
        if (data[i] == '\n') {
            m_lineStarts.append(i + 1);
        } else if (data[i] == '\r') {
            if (i + 1 < size && data[i + 1] == '\n')
                ++i;
            m_lineStarts.append(i + 1);
        }
    }
}

qsizetype TextDocument::lineEnd(int line) const
{
    if (line + 1 >= m_lineStarts.size())
        return m_bytes.size();
    qsizetype end = m_lineStarts[line + 1];
    if (end > 0 && m_bytes[end - 1] == '\n')
        --end;
    if (end > m_lineStarts[line] && m_bytes[end - 1] == '\r')
        --end;
    return end;
}

qsizetype TextDocument::offsetAt(ProtocolPosition position) const
{
    if (position.line < 0)
        return 0;
    if (position.line >= m_lineStarts.size())
        return m_bytes.size();
    const qsizetype end = lineEnd(position.line);
    qsizetype offset = m_lineStarts[position.line];
    for (int units = 0; offset < end && units < position.character;) {
        units += utf16Units(m_bytes[offset]);
        ++offset;
        while (offset < end && isContinuation(m_bytes[offset]))
            ++offset;
    }
    return offset;
}

ProtocolPosition TextDocument::positionAt(qsizetype offset) const
{
    offset = std::clamp<qsizetype>(offset, 0, m_bytes.size());
    const auto next = std::upper_bound(m_lineStarts.cbegin(), m_lineStarts.cend(), offset);
    const int line = int(next - m_lineStarts.cbegin()) - 1;
    int units = 0;
    for (qsizetype i = m_lineStarts[line]; i < offset; ++i)
        if (!isContinuation(m_bytes[i]))
            units += utf16Units(m_bytes[i]);
    return {line, units};
}

void TextDocument::replace(ProtocolPosition start, ProtocolPosition end, const QString& text,
                           int version)
{
    const qsizetype from = offsetAt(start);
    const qsizetype to = std::max(from, offsetAt(end));
    m_bytes.replace(from, to - from, text.toUtf8());
    m_version = version;
    indexLines();
}

void TextDocument::replaceAll(const QString& text, int version)
{
    m_bytes = text.toUtf8();
    m_version = version;
    indexLines();
}
