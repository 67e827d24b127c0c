#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QStringView>

#include <limits>

// How close two names are, for "did you mean" answers.

constexpr qsizetype kAnyDistance = std::numeric_limits<qsizetype>::max() - 1;

// The edits (insert, delete or replace one character; letter case ignored) that turn `a`
// into `b`, or `limit + 1` once they are known to be more than `limit`: searching a long
// list stops early on every name that is far off.
qsizetype editDistance(QByteArrayView a, QByteArrayView b, qsizetype limit = kAnyDistance);
qsizetype editDistance(QStringView a, QStringView b, qsizetype limit = kAnyDistance);

// The edits a misspelt name may be away from the name meant: one for short names, where two
// would reach too many others.
constexpr qsizetype kShortName = 4;
constexpr qsizetype kShortNameEdits = 1;
constexpr qsizetype kNameEdits = 2;

constexpr qsizetype editsAllowed(qsizetype wordLength)
{
    return wordLength <= kShortName ? kShortNameEdits : kNameEdits;
}

// The name of `names` closest to `word` (but not equal to it) within the edits allowed for
// its length, the first of equals; empty when none is.
QByteArray closestName(const QList<QByteArray>& names, QByteArrayView word);
