/*
 * Holds an open document's UTF-8 bytes in a LineIndex and converts protocol positions to byte
 * offsets and back through it. Each edit replaces the version together with the text.
 */
#include "lsp/TextDocument.h"

#include <algorithm>

TextDocument::TextDocument(int version, const QString& text)
    : m_version(version), m_lines(text.toUtf8())
{
}

qsizetype TextDocument::offsetAt(ProtocolPosition position) const
{
    return m_lines.offsetAtUtf16(position.line, position.character);
}

ProtocolPosition TextDocument::positionAt(qsizetype offset) const
{
    return {int(m_lines.lineOf(offset)), int(m_lines.columnOf(offset).utf16Units)};
}

void TextDocument::replace(ProtocolPosition start, ProtocolPosition end, const QString& text,
                           int version)
{
    const qsizetype from = offsetAt(start);
    // An end before the start becomes an empty range at the start, an insertion, rather than a
    // negative length.
    const qsizetype to = std::max(from, offsetAt(end));
    m_lines.replace(from, to, text.toUtf8());
    m_version = version;
}

void TextDocument::replaceAll(const QString& text, int version)
{
    // A full change rebuilds the index from scratch instead of editing it.
    m_lines = LineIndex(text.toUtf8());
    m_version = version;
}

ProtocolPosition PositionCursor::positionAt(qsizetype offset)
{
    const LineCursor::Place place = m_lines.at(offset);
    return {int(place.line), int(place.column.utf16Units)};
}
