#include "app/ErrorOutput.h"

#include "app/ArgumentText.h"

#include <QStringList>

#include <cstdio>

using namespace Qt::Literals::StringLiterals;

namespace {

QString escapedLines(const QString& text)
{
    QStringList lines = text.split(u'\n');
    for (QString& line : lines)
        line = shownArgument(line);
    return lines.join(u'\n');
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
