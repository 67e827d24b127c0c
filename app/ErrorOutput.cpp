#include "app/ErrorOutput.h"

#include "app/ArgumentText.h"

#include <cstdio>

using namespace Qt::Literals::StringLiterals;

namespace {

// Line breaks and tabs are the message's own layout (lists of keys); the parts that come
// from outside were escaped whole where they were quoted.
QString escapedLines(const QString& text)
{
    QString escaped;
    qsizetype from = 0;
    for (qsizetype i = 0; i <= text.size(); ++i) {
        if (i < text.size() && text[i] != u'\n' && text[i] != u'\t')
            continue;
        escaped += shownArgument(text.mid(from, i - from));
        if (i < text.size())
            escaped += text[i];
        from = i + 1;
    }
    return escaped;
}

} // namespace

int printError(const QString& programName, const QString& message)
{
    const QByteArray line =
        (escapedLines(programName) + u": "_s + escapedLines(message) + u'\n').toUtf8();
    std::fwrite(line.constData(), 1, size_t(line.size()), stderr);
    return 2;
}

int printUsageError(const QString& programName, const QString& message, const QString& usage)
{
    printError(programName, message);
    const QByteArray line = (escapedLines(usage) + u'\n').toUtf8();
    std::fwrite(line.constData(), 1, size_t(line.size()), stderr);
    return 2;
}
