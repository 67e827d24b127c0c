#pragma once

#include <QStringList>
#include <QStringView>

// The refresh rule of a combo box: the first entry, in list order, that begins with the
// text, letter case ignored. Returns its index, or -1 when no entry begins with it.
qsizetype firstEntryBeginningWith(const QStringList& entries, QStringView text);
