/*
 * Splits an incoming byte stream into protocol frames, and builds the header for outgoing ones.
 * next() works as a small state machine over the shared buffer. While resynchronising it drops
 * bytes up to the next Content-Length name; while m_bodyLength is negative it reads a header block
 * through nextHeader(); otherwise it waits for the body's bytes and cuts them off. Each unusable
 * stretch comes back as a Frame carrying an error and an empty body, so decoding never stops.
 * m_scanned lets the search for a header's end resume where it last stopped instead of rescanning
 * the buffer.
 */
#include "lsp/Framing.h"

#include <QList>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr QByteArrayView kHeaderEnd = "\r\n\r\n";
constexpr QByteArrayView kLengthName = "content-length:";

// Where "Content-Length:", in any case, starts at or after `from`; -1 when nowhere.
qsizetype findLengthHeader(QByteArrayView bytes, qsizetype from = 0)
{
    // The first byte is folded to lower case and compared with 'c' before the full
    // case-insensitive comparison, so most positions cost a single test.
    for (qsizetype at = from; at + kLengthName.size() <= bytes.size(); ++at)
        if ((bytes[at] | 0x20) == 'c' &&
            bytes.sliced(at, kLengthName.size()).compare(kLengthName, Qt::CaseInsensitive) == 0)
            return at;
    return -1;
}

// True for "Name: value" lines, each ending in CRLF.
bool areHeaderLines(QByteArrayView bytes)
{
    if (!bytes.endsWith("\r\n"))
        return false;
    // The final CRLF is dropped and the rest split on LF, so each line keeps its CR after the
    // value, which is not inspected. Only the name before the first colon is checked: it must be
    // letters, digits or hyphens, and a line with no colon or an empty name fails.
    for (const QByteArrayView line : bytes.chopped(2).toByteArray().split('\n')) {
        const qsizetype colon = line.indexOf(':');
        if (colon <= 0)
            return false;
        for (const char c : line.first(colon))
            if (!(QChar::isLetterOrNumber(uchar(c)) || c == '-'))
                return false;
    }
    return true;
}

// The decimal length, or -1 when it is no number or above `limit`.
qsizetype lengthValue(QByteArrayView text, qsizetype limit)
{
    text = text.trimmed();
    // Whitespace around the digits is allowed, and anything over 19 characters is rejected before
    // any arithmetic. Example: " 42 " is trimmed to "42", giving 4*10+2 = 42, which is returned if
    // it is within the limit.
    if (text.isEmpty() || text.size() > 19)
        return -1;
    qsizetype value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return -1;
        value = value * 10 + (c - '0');
    }
    return value <= limit ? value : -1;
}

// A skipped stretch: an empty body, with the reason as its error.
Frame skipped(const QString& why)
{
    return {{}, why};
}

} // namespace

std::optional<Frame> FrameDecoder::next()
{
    // While the flag stays set (no Content-Length name in the buffer yet), nothing is returned.
    // Once skipToNextHeader clears it, the same call goes on to read the header.
    if (m_resynchronising)
        if (std::optional<Frame> skip = skipToNextHeader(); skip || m_resynchronising)
            return skip;
    // nextHeader reports a skipped stretch, or leaves the length negative while the block is
    // incomplete. Only once it stores a length does the body step below run.
    if (m_bodyLength < 0)
        if (std::optional<Frame> header = nextHeader(); header || m_bodyLength < 0)
            return header;
    if (m_buffer.size() < m_bodyLength)
        return std::nullopt;
    QByteArray body = m_buffer.left(m_bodyLength);
    // A length one or a few bytes too long: the body took the start of the next header.
    const qsizetype close = body.lastIndexOf('}');
    // Example: Content-Length one too long leaves a body of `{"a":1}C`, where 'C' starts the next
    // header. close is 6, and the overrun "c" is a prefix of "content-length:", so the body is cut
    // to 7 bytes.
    if (body.startsWith('{') && close >= 0 && close + 1 < body.size()) {
        const QByteArrayView overrun = QByteArrayView(body).sliced(close + 1);
        if (kLengthName.startsWith(overrun.toByteArray().toLower()))
            body.truncate(close + 1);
    }
    // Only the body's possibly shortened size is removed, so the overrun bytes stay in the buffer
    // as the start of the next header.
    m_buffer.remove(0, body.size());
    m_bodyLength = -1;
    m_scanned = 0;
    return Frame{body, {}};
}

std::optional<Frame> FrameDecoder::nextHeader()
{
    // The search starts 3 bytes before the last scanned end, because a CRLFCRLF can straddle two
    // appends. Example: the buffer ended in "\r\n\r" and an appended "\n" completes a terminator
    // that starts 3 bytes back.
    const qsizetype end = m_buffer.indexOf(kHeaderEnd, std::max<qsizetype>(0, m_scanned - 3));
    if (end < 0 || end > m_limits.headerBytes) {
        m_scanned = m_buffer.size();
        // With no terminator yet and the buffer within the limit, this waits for more bytes. A
        // terminator past the limit, or a buffer grown past it, gives the block up.
        if (end < 0 && m_buffer.size() <= m_limits.headerBytes)
            return std::nullopt;
        m_resynchronising = true;
        // Dropping the first byte keeps skipToNextHeader from finding this same Content-Length at
        // position 0 again.
        m_buffer.remove(0, 1); // the next header, if any, starts after this one's beginning
        return skipped(u"a header block of more than %1 bytes without its end; skipped to the "
                       "next Content-Length"_s.arg(m_limits.headerBytes));
    }
    const qsizetype lengthAt = findLengthHeader(QByteArrayView(m_buffer).first(end));
    if (lengthAt < 0) {
        const QString header = QString::fromUtf8(m_buffer.left(std::min<qsizetype>(end, 200)));
        m_buffer.remove(0, end + kHeaderEnd.size());
        m_scanned = 0;
        return skipped(u"a header block without a Content-Length: \"%1\""_s.arg(header));
    }
    // Stray bytes before the Content-Length name are dropped, leaving the buffer starting at that
    // name, so the next call parses this block. m_scanned is reset because the buffer's contents
    // shifted.
    if (lengthAt > 0 && !areHeaderLines(QByteArrayView(m_buffer).first(lengthAt))) {
        // The rest of a body whose length was too short, or any other stray bytes.
        m_buffer.remove(0, lengthAt);
        m_scanned = 0;
        return skipped(
            u"%1 bytes before a header skipped (a Content-Length too short?)"_s.arg(lengthAt));
    }
    const qsizetype valueAt = lengthAt + kLengthName.size();
    // The block itself ends in CR, so this finds a CR no later than the block's end.
    const qsizetype lineEnd = m_buffer.indexOf('\r', valueAt);
    const QByteArrayView value = QByteArrayView(m_buffer).sliced(valueAt, lineEnd - valueAt);
    const qsizetype length = lengthValue(value, m_limits.bodyBytes);
    if (length < 0) {
        const QString text = QString::fromUtf8(value.first(std::min<qsizetype>(value.size(), 40)));
        m_buffer.remove(0, end + kHeaderEnd.size());
        m_scanned = 0;
        // With no usable length, the body's extent is unknown, so its bytes are discarded by
        // resynchronising.
        m_resynchronising = true;
        return skipped(u"Content-Length \"%1\" is no length up to %2 bytes; its body is skipped "
                       "to the next Content-Length"_s.arg(text.trimmed())
                           .arg(m_limits.bodyBytes));
    }
    // m_scanned is left as it is here; next() resets it once the body has been taken.
    m_buffer.remove(0, end + kHeaderEnd.size());
    m_bodyLength = length;
    return std::nullopt;
}

std::optional<Frame> FrameDecoder::skipToNextHeader()
{
    const qsizetype at = findLengthHeader(m_buffer);
    if (at < 0) {
        // Only what could be the start of a header is kept.
        m_buffer.remove(0, std::max<qsizetype>(0, m_buffer.size() - kLengthName.size() + 1));
        return std::nullopt;
    }
    m_buffer.remove(0, at);
    m_resynchronising = false;
    m_scanned = 0;
    return std::nullopt;
}

QByteArray frameHeader(qsizetype length)
{
    // Example: frameHeader(42) gives "Content-Length: 42\r\n\r\n".
    return "Content-Length: " + QByteArray::number(length) + "\r\n\r\n";
}

QByteArray framed(const QByteArray& body)
{
    return frameHeader(body.size()) + body;
}
