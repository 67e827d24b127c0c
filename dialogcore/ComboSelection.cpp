/*
 * The scan is linear, so a tie goes to the earliest entry; an empty text matches entry 0 of any
 * non-empty list.
 */
#include "dialogcore/ComboSelection.h"

qsizetype firstEntryBeginningWith(const QStringList& entries, QStringView text)
{
    for (qsizetype i = 0; i < entries.size(); ++i)
        if (entries[i].startsWith(text, Qt::CaseInsensitive))
            return i;
    return -1;
}
