/*
 * Turns argument bytes into text and back without loss. Valid UTF-8 sequences decode normally, and
 * every other byte becomes one character in the kept range. bytesFromArgument turns each kept
 * character back into its single byte and encodes the rest as UTF-8. shownArgument uses the same
 * range to print such bytes as \x escapes.
 */
#include "app/ArgumentText.h"

namespace {

constexpr char16_t kKeptByteBase = 0xDC00;

bool isKeptByte(QChar c)
{
    // Only bytes 0x80..0xFF are ever kept, because an ASCII byte always forms a valid sequence. So
    // only U+DC80..U+DCFF counts, and U+DC00..U+DC7F stays ordinary text.
    return c.unicode() >= kKeptByteBase + 0x80 && c.unicode() <= kKeptByteBase + 0xFF;
}

// The length of the valid UTF-8 sequence at the start of `bytes`, 0 if there is none:
// no overlong forms, no surrogates, nothing past U+10FFFF.
qsizetype validSequenceLength(QByteArrayView bytes)
{
    const auto byte = [&](qsizetype i) { return uchar(bytes[i]); };
    const uchar lead = byte(0);
    if (lead < 0x80)
        return 1;
    qsizetype length = 0;
    char32_t minimum = 0;
    char32_t code = 0;
    // Lead bytes 0xC0 and 0xC1 fall to the else branch, since they could only start overlong
    // two-byte forms.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        minimum = 0x80;
        code = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        minimum = 0x800;
        code = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        minimum = 0x10000;
        code = lead & 0x07;
    } else {
        return 0;
    }
    // A sequence cut short at the end yields 0, so its lead byte is kept alone and the bytes after
    // it are examined afresh.
    if (bytes.size() < length)
        return 0;
    for (qsizetype i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80)
            return 0;
        code = (code << 6) | (byte(i) & 0x3F);
    }
    const bool surrogate = code >= 0xD800 && code <= 0xDFFF;
    // For example, E0 80 80 decodes to 0, below the three-byte minimum 0x800, and is rejected. F4
    // 90 80 80 decodes to 0x110000 and is rejected as well.
    return code < minimum || surrogate || code > 0x10FFFF ? 0 : length;
}

QString hexEscape(int code)
{
    return QStringLiteral("\\x%1").arg(code, 2, 16, QLatin1Char('0'));
}

} // namespace

QString argumentFromBytes(QByteArrayView bytes)
{
    QString text;
    while (!bytes.isEmpty()) {
        const qsizetype length = validSequenceLength(bytes);
        if (length == 0) {
            // For example, byte 0xFF becomes U+DCFF, which shownArgument prints as \xff.
            text += QChar(char16_t(kKeptByteBase + uchar(bytes.front())));
            bytes = bytes.sliced(1);
        } else {
            text += QString::fromUtf8(bytes.first(length));
            bytes = bytes.sliced(length);
        }
    }
    return text;
}

QByteArray bytesFromArgument(const QString& argument)
{
    QByteArray bytes;
    qsizetype plainFrom = 0;
    // The loop runs one step past the end, so the last plain stretch is encoded at i == size with
    // no kept byte after it.
    for (qsizetype i = 0; i <= argument.size(); ++i) {
        if (i < argument.size() && !isKeptByte(argument[i]))
            continue;
        bytes += QStringView(argument).sliced(plainFrom, i - plainFrom).toUtf8();
        if (i < argument.size())
            bytes += char(argument[i].unicode() - kKeptByteBase);
        plainFrom = i + 1;
    }
    return bytes;
}

QString shownArgument(const QString& argument)
{
    QString shown;
    for (const QChar c : argument) {
        const char16_t code = c.unicode();
        if (code == 0x1B)
            shown += QLatin1String("\\e");
        else if (code < 0x20 || code == 0x7F || (code >= 0x80 && code <= 0x9F))
            shown += hexEscape(code);
        else if (isKeptByte(c))
            shown += hexEscape(code - kKeptByteBase);
        else
            shown += c;
    }
    return shown;
}
