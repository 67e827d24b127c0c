// The combo box refresh rule on arbitrary entries and texts: it picks an entry exactly
// when one begins with the text (letter case ignored, by the case folding of each code
// point, surrogate pairs as one), and then the first such entry.
#include "framework/ComboSelection.h"
#include "fuzz/FuzzText.h"

namespace {

// An independent reading of "begins with, case ignored": fold both, compare the front.
bool beginsWith(const QString& entry, const QString& text)
{
    const QString foldedEntry = entry.toCaseFolded();
    const QString foldedText = text.toCaseFolded();
    return QStringView(foldedEntry).left(foldedText.size()) == foldedText &&
           foldedEntry.size() >= foldedText.size();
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
