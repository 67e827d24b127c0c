#include "dedecms/LineIndex.h"

#include "dedecms/ByteWords.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace {

// Long lines get a checkpoint about this often: a lookup scans at most this far.
constexpr qsizetype kCheckpointStep = 256;

bool isContinuation(char byte)
{
    return (uchar(byte) & 0xC0) == 0x80;
}

} // namespace

LineIndex::LineIndex(const QByteArray& bytes, TemplateEncoding encoding)
    : m_bytes(bytes), m_encoding(encoding)
{
    findLineStarts(0, m_bytes.size(), m_lineStarts);
    findCheckpoints(0, m_lineStarts.size(), m_checkpoints);
}

void LineIndex::replace(qsizetype from, qsizetype to, QByteArrayView text)
{
    from = std::clamp<qsizetype>(from, 0, m_bytes.size());
    to = std::clamp<qsizetype>(to, from, m_bytes.size());
    // From the line before the change: a CR ending it pairs with an LF the change puts first.
    // To the next line start after it, which the change leaves one.
    const qsizetype firstLine = std::max<qsizetype>(0, lineOf(from) - 1);
    const qsizetype nextLine = lineOf(to) + 1;
    const bool atLastLine = nextLine >= m_lineStarts.size();
    const qsizetype begin = m_lineStarts[firstLine];
    const qsizetype end = atLastLine ? m_bytes.size() : m_lineStarts[nextLine];
    const qsizetype growth = text.size() - (to - from);
    m_bytes.replace(from, to - from, text);

    // The lines up to the change, those read again (the next line's start found again at its
    // new place), then the rest moved along.
    QList<qsizetype> lineStarts = m_lineStarts.first(firstLine + 1);
    findLineStarts(begin, end + growth, lineStarts);
    const qsizetype readAgainEnd = lineStarts.size() - (atLastLine ? 0 : 1);
    for (qsizetype line = nextLine + 1; line < m_lineStarts.size(); ++line)
        lineStarts.append(m_lineStarts[line] + growth);
    m_lineStarts = std::move(lineStarts);

    // Checkpoints before the change count from a line start it left in place.
    QList<Checkpoint> checkpoints;
    for (const Checkpoint& point : std::as_const(m_checkpoints))
        if (point.offset < from)
            checkpoints.append(point);
    findCheckpoints(firstLine, readAgainEnd, checkpoints);
    for (const Checkpoint& point : std::as_const(m_checkpoints))
        if (point.offset > end)
            checkpoints.append({point.offset + growth, point.column});
    m_checkpoints = std::move(checkpoints);
}

void LineIndex::findLineStarts(qsizetype from, qsizetype to, QList<qsizetype>& starts) const
{
    const char* data = m_bytes.constData();
    const qsizetype size = m_bytes.size();
    // Most texts break lines with LF alone: those are found a machine word at a time.
    if (!std::memchr(data + from, '\r', to - from)) {
        for (const char* at = data + from;
             (at = static_cast<const char*>(std::memchr(at, '\n', data + to - at)));)
            starts.append(++at - data);
        return;
    }
    for (qsizetype i = from; i < to; ++i) {
        const char c = data[i];
        if (c != '\n' && c != '\r')
            continue;
        if (c == '\r' && i + 1 < size && data[i + 1] == '\n')
            ++i;
        starts.append(i + 1);
    }
}

qsizetype LineIndex::lineOf(qsizetype offset) const
{
    const auto next = std::upper_bound(m_lineStarts.cbegin(), m_lineStarts.cend(), offset);
    return std::max<qsizetype>(0, next - m_lineStarts.cbegin() - 1);
}

qsizetype LineIndex::lineOf(qsizetype offset, qsizetype from) const
{
    // Galloping: lines from + 1, + 2, + 4 ... until one starts after the offset, then a
    // binary search between the last two.
    const qsizetype count = m_lineStarts.size();
    qsizetype low = std::clamp<qsizetype>(from, 0, count - 1);
    qsizetype step = 1;
    while (low + step < count && m_lineStarts[low + step] <= offset) {
        low += step;
        step *= 2;
    }
    const auto begin = m_lineStarts.cbegin();
    return std::upper_bound(begin + low, begin + std::min(low + step, count), offset) - begin - 1;
}

qsizetype LineIndex::lineEnd(qsizetype line) const
{
    if (line + 1 >= m_lineStarts.size())
        return m_bytes.size();
    qsizetype end = m_lineStarts[line + 1];
    if (m_bytes[end - 1] == '\n')
        --end;
    if (end > m_lineStarts[line] && m_bytes[end - 1] == '\r')
        --end;
    return end;
}

qsizetype LineIndex::characterLength(qsizetype offset) const
{
    if (m_encoding == TemplateEncoding::Gb18030)
        return characterLengthAt(m_bytes, offset, m_encoding);
    qsizetype length = 1;
    while (offset + length < m_bytes.size() && isContinuation(m_bytes[offset + length]))
        ++length;
    return length;
}

// Counts the characters starting in [from, to); `from` is a character's start.
LineIndex::Column LineIndex::advance(qsizetype from, qsizetype to, Column column) const
{
    const char* data = m_bytes.constData();
    if (m_encoding != TemplateEncoding::Gb18030) {
        for (qsizetype i = from; i < to;) {
            if (to - i >= 8 && !ByteWords::nonAscii(ByteWords::load(data + i))) {
                column.codePoints += 8;
                column.utf16Units += 8;
                i += 8;
                continue;
            }
            const uchar c = uchar(data[i++]);
            if ((c & 0xC0) != 0x80) {
                ++column.codePoints;
                column.utf16Units += c >= 0xF0 ? 2 : 1;
            }
        }
        return column;
    }
    for (qsizetype i = from; i < to;) {
        const qsizetype length = characterLength(i);
        // Four-byte GB18030 from 0x90 on lies beyond the Basic Multilingual Plane.
        column.utf16Units += length == 4 && uchar(data[i]) >= 0x90 ? 2 : 1;
        ++column.codePoints;
        i += length;
    }
    return column;
}

void LineIndex::findCheckpoints(qsizetype first, qsizetype last, QList<Checkpoint>& points) const
{
    for (qsizetype line = first; line < last; ++line) {
        const qsizetype end = lineEnd(line);
        Checkpoint point{m_lineStarts[line], {}};
        if (line == first && !points.isEmpty() && points.last().offset > point.offset)
            point = points.last(); // the line's checkpoints up to there are known
        while (point.offset + kCheckpointStep < end) {
            qsizetype next = point.offset;
            // Whole characters only, so a lookup can start counting there.
            while (next < end && next - point.offset < kCheckpointStep)
                next += characterLength(next);
            point = {next, advance(point.offset, next, point.column)};
            points.append(point);
        }
    }
}

LineIndex::Checkpoint LineIndex::startingPoint(qsizetype line, qsizetype offset) const
{
    const qsizetype start = m_lineStarts[line];
    const auto after =
        std::upper_bound(m_checkpoints.cbegin(), m_checkpoints.cend(), offset,
                         [](qsizetype at, const Checkpoint& point) { return at < point.offset; });
    if (after != m_checkpoints.cbegin() && (after - 1)->offset > start)
        return *(after - 1);
    return {start, {}};
}

LineIndex::Column LineIndex::columnOf(qsizetype offset) const
{
    offset = std::clamp<qsizetype>(offset, 0, m_bytes.size());
    const Checkpoint from = startingPoint(lineOf(offset), offset);
    return advance(from.offset, offset, from.column);
}

LineIndex::Column LineIndex::columnOf(qsizetype offset, qsizetype known, Column knownColumn) const
{
    offset = std::clamp<qsizetype>(offset, 0, m_bytes.size());
    if (known <= offset && offset - known <= kCheckpointStep)
        return advance(known, offset, knownColumn); // no checkpoint would save more
    const Checkpoint from = startingPoint(lineOf(offset), offset);
    if (known >= from.offset && known <= offset)
        return advance(known, offset, knownColumn);
    return advance(from.offset, offset, from.column);
}

qsizetype LineIndex::offsetAtUtf16(qsizetype line, qsizetype units) const
{
    if (line < 0)
        return 0;
    if (line >= m_lineStarts.size())
        return m_bytes.size();
    const qsizetype start = m_lineStarts[line];
    const qsizetype end = lineEnd(line);
    // The line's checkpoints lie in [first, last); the last one not beyond `units` starts.
    const auto first =
        std::lower_bound(m_checkpoints.cbegin(), m_checkpoints.cend(), start + 1,
                         [](const Checkpoint& point, qsizetype at) { return point.offset < at; });
    const auto last =
        std::lower_bound(first, m_checkpoints.cend(), end + 1,
                         [](const Checkpoint& point, qsizetype at) { return point.offset < at; });
    const auto after =
        std::upper_bound(first, last, units, [](qsizetype wanted, const Checkpoint& point) {
            return wanted < point.column.utf16Units;
        });
    Checkpoint at = after == first ? Checkpoint{start, {}} : *(after - 1);
    while (at.offset < end) {
        const qsizetype length = characterLength(at.offset);
        const Column next = advance(at.offset, at.offset + length, at.column);
        if (next.utf16Units > units)
            break;
        at = {at.offset + length, next};
    }
    return at.offset;
}

LineCursor::Place LineCursor::at(qsizetype offset)
{
    offset = std::clamp<qsizetype>(offset, 0, m_lines.bytes().size());
    const bool forward = m_offset >= 0 && offset >= m_offset;
    const qsizetype next = m_place.line + 1;
    if (forward && (next >= m_lines.lineCount() || offset < m_lines.lineStart(next))) {
        m_place.column = m_lines.columnOf(offset, m_offset, m_place.column);
    } else {
        m_place.line = forward ? m_lines.lineOf(offset, m_place.line) : m_lines.lineOf(offset);
        m_place.column = m_lines.columnOf(offset, m_lines.lineStart(m_place.line), {});
    }
    m_offset = offset;
    return m_place;
}
