#include "dedecms/TemplateEncoding.h"

#include "dedecms/ByteWords.h"
#include "dedecms/LineIndex.h"

#include <QStringDecoder>

#include <algorithm>
#include <array>
#include <bit>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr char kBom[] = "\xEF\xBB\xBF";

bool hasBom(QByteArrayView bytes)
{
    return bytes.startsWith(QByteArrayView(kBom, 3));
}

bool inRange(uchar c, uchar low, uchar high)
{
    return c >= low && c <= high;
}

// The length of the UTF-8 sequence at `i`, or 0 when it is not valid there.
qsizetype utf8SequenceAt(QByteArrayView bytes, qsizetype i)
{
    const auto at = [&](qsizetype k) { return k < bytes.size() ? uchar(bytes[k]) : uchar(0); };
    const uchar c = at(i);
    if (c < 0x80)
        return 1;
    if (inRange(c, 0xC2, 0xDF))
        return inRange(at(i + 1), 0x80, 0xBF) ? 2 : 0;
    if (inRange(c, 0xE0, 0xEF)) {
        const uchar low = c == 0xE0 ? 0xA0 : 0x80, high = c == 0xED ? 0x9F : 0xBF;
        return inRange(at(i + 1), low, high) && inRange(at(i + 2), 0x80, 0xBF) ? 3 : 0;
    }
    if (inRange(c, 0xF0, 0xF4)) {
        const uchar low = c == 0xF0 ? 0x90 : 0x80, high = c == 0xF4 ? 0x8F : 0xBF;
        return inRange(at(i + 1), low, high) && inRange(at(i + 2), 0x80, 0xBF) &&
                       inRange(at(i + 3), 0x80, 0xBF)
                   ? 4
                   : 0;
    }
    return 0;
}

// The length of the GB18030 character at `i`, or 0 when it is not valid there.
qsizetype gb18030SequenceAt(QByteArrayView bytes, qsizetype i)
{
    const auto at = [&](qsizetype k) { return k < bytes.size() ? uchar(bytes[k]) : uchar(0); };
    const uchar c = at(i);
    if (c < 0x80)
        return 1;
    if (!inRange(c, 0x81, 0xFE))
        return 0;
    const uchar second = at(i + 1);
    if (inRange(second, 0x40, 0x7E) || inRange(second, 0x80, 0xFE))
        return 2;
    if (inRange(second, 0x30, 0x39) && inRange(at(i + 2), 0x81, 0xFE) &&
        inRange(at(i + 3), 0x30, 0x39))
        return 4;
    return 0;
}

using SequenceAt = qsizetype (*)(QByteArrayView, qsizetype);

SequenceAt sequenceReader(TemplateEncoding encoding)
{
    return encoding == TemplateEncoding::Gb18030 ? gb18030SequenceAt : utf8SequenceAt;
}

// Whether every character of `bytes` is whole and valid in GB18030 (else UTF-8). ASCII is
// passed a word at a time, and a run of the common multi-byte characters (three-byte UTF-8,
// which holds the CJK ones, and two-byte GBK) without going back to it or to the general
// reader: a Chinese template alternates between the two all through.
template <bool gb18030> bool allValid(QByteArrayView bytes)
{
    using namespace ByteWords;
    const char* data = bytes.data();
    const qsizetype size = bytes.size();
    qsizetype i = 0;
    while (i < size) {
        if (i + 32 <= size && !nonAscii(load(data + i) | load(data + i + 8) | load(data + i + 16) |
                                        load(data + i + 24))) {
            i += 32;
            continue;
        }
        if (i + 8 <= size) {
            const quint64 high = nonAscii(load(data + i));
            if (!high) {
                i += 8;
                continue;
            }
            i += std::countr_zero(high) / 8; // to the first byte that is not ASCII
        } else if (uchar(data[i]) < 0x80) {
            ++i;
            continue;
        }
        while (i < size && uchar(data[i]) >= 0x80) {
            const uchar c = uchar(data[i]);
            if (i + 3 <= size) {
                const uchar second = uchar(data[i + 1]);
                if (!gb18030 && c >= 0xE1 && c <= 0xEC && (second & 0xC0) == 0x80 &&
                    (uchar(data[i + 2]) & 0xC0) == 0x80) {
                    i += 3;
                    continue;
                }
                if (gb18030 && c >= 0x81 && c <= 0xFE && second >= 0x40 && second <= 0xFE &&
                    second != 0x7F) {
                    i += 2;
                    continue;
                }
            }
            const qsizetype length =
                gb18030 ? gb18030SequenceAt(bytes, i) : utf8SequenceAt(bytes, i);
            if (length == 0)
                return false;
            i += length;
        }
    }
    return true;
}

// UTF-16 or UTF-32 by the byte order mark, or by where the NUL bytes fall in the first few
// KiB: in UTF-32 two of every four bytes are NUL for any character below U+10000; in UTF-16
// the high byte of every ASCII character is, and markup is mostly ASCII.
std::optional<TemplateEncoding> wideEncoding(QByteArrayView bytes)
{
    // Spelled with their lengths: a literal's length would stop at its first NUL.
    if (bytes.startsWith(QByteArrayView("\xFF\xFE\0\0", 4)) ||
        bytes.startsWith(QByteArrayView("\0\0\xFE\xFF", 4)))
        return TemplateEncoding::Utf32;
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF"))
        return TemplateEncoding::Utf16;
    const qsizetype sampled = std::min<qsizetype>(bytes.size(), 4096) / 4 * 4;
    std::array<qsizetype, 4> zeros{};
    for (qsizetype i = 0; i < sampled; ++i)
        zeros[i % 4] += bytes[i] == '\0';
    const qsizetype groups = sampled / 4;
    if (groups == 0 || zeros[0] + zeros[1] + zeros[2] + zeros[3] == 0)
        return std::nullopt;
    const auto most = [groups](qsizetype count) { return count * 10 >= groups * 9; };
    if ((zeros[3] == groups && most(zeros[2])) || (zeros[0] == groups && most(zeros[1])))
        return TemplateEncoding::Utf32;
    const qsizetype even = zeros[0] + zeros[2];
    const qsizetype odd = zeros[1] + zeros[3];
    // At least a quarter of the characters ASCII, and NULs nearly only on one side.
    const auto oneSide = [groups](qsizetype side, qsizetype other) {
        return side * 4 >= groups * 2 && other * 8 < side;
    };
    if (oneSide(odd, even) || oneSide(even, odd))
        return TemplateEncoding::Utf16;
    return std::nullopt;
}

} // namespace

QString encodingName(TemplateEncoding encoding)
{
    switch (encoding) {
    case TemplateEncoding::Utf8:
        return u"utf-8"_s;
    case TemplateEncoding::Utf8Bom:
        return u"utf-8-bom"_s;
    case TemplateEncoding::Gb18030:
        return u"gb18030"_s;
    case TemplateEncoding::Utf16:
        return u"utf-16"_s;
    case TemplateEncoding::Utf32:
        return u"utf-32"_s;
    case TemplateEncoding::Unknown:
        break;
    }
    return u"unknown"_s;
}

std::optional<TemplateEncoding> encodingNamed(QStringView name)
{
    const QString lower = name.toString().toLower();
    if (lower == u"utf-8" || lower == u"utf8")
        return TemplateEncoding::Utf8;
    if (lower == u"gbk" || lower == u"gb18030" || lower == u"gb2312")
        return TemplateEncoding::Gb18030;
    return std::nullopt;
}

bool isReadable(TemplateEncoding encoding)
{
    return encoding == TemplateEncoding::Utf8 || encoding == TemplateEncoding::Utf8Bom ||
           encoding == TemplateEncoding::Gb18030;
}

bool isValidIn(QByteArrayView bytes, TemplateEncoding encoding)
{
    if (!isReadable(encoding))
        return false;
    return encoding == TemplateEncoding::Gb18030 ? allValid<true>(bytes) : allValid<false>(bytes);
}

TemplateEncoding detectEncoding(QByteArrayView bytes)
{
    if (const std::optional<TemplateEncoding> wide = wideEncoding(bytes))
        return *wide;
    if (hasBom(bytes))
        return isValidIn(bytes, TemplateEncoding::Utf8) ? TemplateEncoding::Utf8Bom
                                                        : TemplateEncoding::Unknown;
    if (isValidIn(bytes, TemplateEncoding::Utf8))
        return TemplateEncoding::Utf8;
    if (isValidIn(bytes, TemplateEncoding::Gb18030))
        return TemplateEncoding::Gb18030;
    return TemplateEncoding::Unknown;
}

QString decodeBytes(QByteArrayView bytes, TemplateEncoding encoding)
{
    if (encoding != TemplateEncoding::Gb18030)
        return QString::fromUtf8(hasBom(bytes) ? bytes.sliced(3) : bytes);
    // Opening a converter costs far more than a message's few bytes: one per thread.
    thread_local QStringDecoder decoder("GB18030", QStringDecoder::Flag::Stateless);
    if (!decoder.isValid())
        return QString::fromLatin1(bytes);
    return decoder.decode(bytes);
}

qsizetype characterLengthAt(QByteArrayView bytes, qsizetype offset, TemplateEncoding encoding)
{
    return std::max<qsizetype>(1, sequenceReader(encoding)(bytes, offset));
}

TextPositions::TextPositions(QByteArrayView bytes, TemplateEncoding encoding)
    : m_lines(std::make_unique<const LineIndex>(QByteArray::fromRawData(bytes.data(), bytes.size()),
                                                encoding)),
      m_cursor(std::make_unique<LineCursor>(*m_lines)),
      m_skipsBom(encoding == TemplateEncoding::Utf8Bom && hasBom(bytes))
{
}

TextPositions::TextPositions(TextPositions&&) noexcept = default;
TextPositions& TextPositions::operator=(TextPositions&&) noexcept = default;
TextPositions::~TextPositions() = default;

TextPosition TextPositions::at(qsizetype offset) const
{
    const LineCursor::Place place = m_cursor->at(offset);
    qsizetype column = place.column.codePoints;
    // A byte order mark is no character of the first line.
    if (place.line == 0 && m_skipsBom)
        column = std::max<qsizetype>(0, column - 1);
    return {place.line + 1, column + 1};
}
