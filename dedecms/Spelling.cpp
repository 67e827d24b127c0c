#include "dedecms/Spelling.h"

#include "dedecms/WorkCount.h"

#include <QChar>
#include <QVarLengthArray>

#include <algorithm>
#include <cstdlib>

namespace {

// Bytes are compared as ASCII: a byte of a multi-byte character is not a letter.
char folded(char c)
{
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

QChar folded(QChar c)
{
    // Names are mostly ASCII: Unicode's folding table only past it.
    return c.unicode() < 0x80 ? QChar(folded(char(c.unicode()))) : c.toCaseFolded();
}

template <typename Text> qsizetype boundedEditDistance(Text a, Text b, qsizetype limit)
{
    if (std::abs(a.size() - b.size()) > limit)
        return limit + 1;
    // One row of the table at a time; names are short, so it stays on the stack.
    QVarLengthArray<qsizetype, 64> row(b.size() + 1);
    for (qsizetype j = 0; j <= b.size(); ++j)
        row[j] = j;
    for (qsizetype i = 1; i <= a.size(); ++i) {
        qsizetype diagonal = row[0];
        row[0] = i;
        qsizetype rowBest = row[0];
        for (qsizetype j = 1; j <= b.size(); ++j) {
            const qsizetype above = row[j];
            const bool same = folded(a[i - 1]) == folded(b[j - 1]);
            row[j] = std::min({above + 1, row[j - 1] + 1, diagonal + (same ? 0 : 1)});
            diagonal = above;
            rowBest = std::min(rowBest, row[j]);
        }
        if (rowBest > limit)
            return limit + 1; // no later row gets below its best
    }
    return std::min(row[b.size()], limit + 1);
}

} // namespace

qsizetype editDistance(QByteArrayView a, QByteArrayView b, qsizetype limit)
{
    return boundedEditDistance(a, b, limit);
}

qsizetype editDistance(QStringView a, QStringView b, qsizetype limit)
{
    return boundedEditDistance(a, b, limit);
}

QByteArray closestName(const QList<QByteArray>& names, QByteArrayView word)
{
    const qsizetype allowed = editsAllowed(word.size());
    QByteArray best;
    qsizetype bestDistance = allowed + 1;
    for (const QByteArray& name : names) {
        // The table is at most the shorter name by that plus the edits allowed.
        const qsizetype shorter = std::min(name.size(), word.size());
        countWork(shorter * (shorter + allowed));
        const qsizetype distance = editDistance(name, word, bestDistance - 1);
        if (distance > 0 && distance < bestDistance)
            best = name, bestDistance = distance;
    }
    return best;
}
