#pragma once

#include "dedecms/TemplateEncoding.h"

#include <QByteArray>
#include <QList>

// Where the lines of a text start (breaks at LF, CRLF and CR alone) and how many characters
// lead up to any byte of a line, in code points and in UTF-16 units. Long lines keep a
// checkpoint every few hundred bytes, so every lookup costs O(log n) plus a short scan, also
// within one very long line (a minified template).
class LineIndex
{
public:
    // Characters between line start and offset, from the line's start.
    struct Column
    {
        qsizetype codePoints = 0;
        qsizetype utf16Units = 0;
        friend bool operator==(const Column&, const Column&) = default;
    };

    LineIndex() = default;
    // `bytes` is kept (shared, not copied): pass QByteArray::fromRawData for a view that
    // outlives the index. GB18030 text is counted by its characters, anything else as UTF-8.
    explicit LineIndex(const QByteArray& bytes, TemplateEncoding encoding = TemplateEncoding::Utf8);

    const QByteArray& bytes() const { return m_bytes; }
    // Replaces the bytes in [from, to) with `text`, reading again only the lines it touches.
    void replace(qsizetype from, qsizetype to, QByteArrayView text);
    qsizetype lineCount() const { return m_lineStarts.size(); }

    // 0-based lines; offsets are clamped to the text.
    qsizetype lineOf(qsizetype offset) const;
    // The same, for an offset at or after the start of line `from`: found in a few steps when
    // it lies near, as offsets asked in order do.
    qsizetype lineOf(qsizetype offset, qsizetype from) const;
    qsizetype lineStart(qsizetype line) const { return m_lineStarts[line]; }
    qsizetype lineEnd(qsizetype line) const; // before its line break
    Column columnOf(qsizetype offset) const;
    // The same, counting on from `known`, an earlier offset on the same line whose column is
    // `knownColumn`, where no checkpoint is nearer: offsets asked in order scan each byte once.
    Column columnOf(qsizetype offset, qsizetype known, Column knownColumn) const;

    // The byte offset `units` UTF-16 units into `line`; the line's end when it is shorter.
    // A position inside a character means that character's start.
    qsizetype offsetAtUtf16(qsizetype line, qsizetype units) const;

private:
    struct Checkpoint
    {
        qsizetype offset;
        Column column; // from its line's start
    };

    qsizetype characterLength(qsizetype offset) const;
    Column advance(qsizetype from, qsizetype to, Column column) const;
    // The last checkpoint at or before `offset` on `line`, or the line's start.
    Checkpoint startingPoint(qsizetype line, qsizetype offset) const;
    // Appends the line starts after `from` up to `to` (a line start or the end) to `starts`.
    void findLineStarts(qsizetype from, qsizetype to, QList<qsizetype>& starts) const;
    // Appends the checkpoints of the lines [first, last) to `points`, on the first line on
    // from the last of `points` where that lies in it.
    void findCheckpoints(qsizetype first, qsizetype last, QList<Checkpoint>& points) const;

    QByteArray m_bytes;
    TemplateEncoding m_encoding = TemplateEncoding::Utf8;
    QList<qsizetype> m_lineStarts{0};
    QList<Checkpoint> m_checkpoints; // by offset
};

// Places of offsets asked mostly in increasing order (diagnostics, tags, outline symbols): an
// offset on the line of the one before is counted on from it, a later line found by
// galloping on from there, so neither a long line nor a long text is searched again each time.
class LineCursor
{
public:
    struct Place
    {
        qsizetype line = 0;
        LineIndex::Column column;
    };

    explicit LineCursor(const LineIndex& lines) : m_lines(lines) {}
    // `offset` is clamped to the text.
    Place at(qsizetype offset);

private:
    const LineIndex& m_lines;
    qsizetype m_offset = -1; // the last offset asked; -1: none yet
    Place m_place;
};
