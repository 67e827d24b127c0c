// The combo box refresh rule on arbitrary entries and texts: it picks an entry exactly
// when one begins with the text (letter case ignored, by the case folding of each code
// point, surrogate pairs as one), and then the first such entry.
#include "dialogcore/ComboSelection.h"
#include "fuzz/FuzzText.h"

namespace {

// The text with each code point case folded, a surrogate pair as one and a lone surrogate
// as itself (QString::toCaseFolded turns some lone surrogates into U+FFFD, so it cannot
// serve).
QString folded(const QString& text)
{
    QString result;
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t point = text[i].unicode();
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            point = QChar::surrogateToUcs4(text[i], text[i + 1]);
            ++i;
        }
        result += QChar::fromUcs4(QChar::toCaseFolded(point));
    }
    return result;
}

// An independent reading of "begins with, case ignored": fold both, compare the front code
// unit by code unit, as the box holds its text (so a text ending in the first half of a pair
// begins an entry that has the whole pair there).
bool beginsWith(const QString& entry, const QString& text)
{
    return folded(entry).startsWith(folded(text), Qt::CaseSensitive);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzText text(data, size);
    const QString typed = text.take();
    QStringList entries;
    while (!text.empty() && entries.size() < 16)
        entries.append(text.take());

    const qsizetype picked = firstEntryBeginningWith(entries, typed);
    qsizetype expected = -1;
    for (qsizetype i = 0; i < entries.size() && expected < 0; ++i)
        if (beginsWith(entries[i], typed))
            expected = i;
    FUZZ_CHECK(picked == expected);
    return 0;
}
