/*
 * Works out the program's started path, name and help file from argv[0] and the executable path,
 * with '/' as the only separator. extensionDot ignores dots before the last slash, so a dot in a
 * folder name is never taken for an extension.
 */
#include "resources/AppIdentity.h"

#include <QDir>
#include <QStandardPaths>

namespace {

// Index of the dot that starts the file name's extension, or -1.
qsizetype extensionDot(const QString& path)
{
    // Without a slash lastIndexOf gives -1, so the name starts at 0.
    const qsizetype nameStart = path.lastIndexOf(u'/') + 1;
    const qsizetype dot = path.lastIndexOf(u'.');
    // For "/opt/a.b/tool" the dot is at 6 and the name starts at 9, so the result is -1 and there
    // is no extension.
    return dot >= nameStart ? dot : -1;
}

} // namespace

QString startedPathFrom(const QString& argv0)
{
    if (argv0.isEmpty())
        return {};
    // A relative or absolute path is resolved against the current folder; cleanPath removes "."
    // and ".." without resolving links.
    if (argv0.contains(u'/'))
        return QDir::cleanPath(QDir::current().absoluteFilePath(argv0));
    // Empty when no matching executable is on PATH.
    return QStandardPaths::findExecutable(argv0);
}

QString applicationNameFromPath(const QString& executablePath)
{
    const qsizetype nameStart = executablePath.lastIndexOf(u'/') + 1;
    const qsizetype dot = extensionDot(executablePath);
    const qsizetype nameEnd = dot < 0 ? executablePath.size() : dot;
    // For "/usr/bin/tool.exe", nameStart is 9 and the dot is at 13, giving "tool".
    return executablePath.mid(nameStart, nameEnd - nameStart);
}

QString helpFilePathFor(const QString& executablePath)
{
    const qsizetype dot = extensionDot(executablePath);
    // "/usr/bin/tool.exe" becomes "/usr/bin/tool.HLP", and "/usr/bin/tool" also becomes
    // "/usr/bin/tool.HLP".
    return (dot < 0 ? executablePath : executablePath.left(dot)) + QStringLiteral(".HLP");
}
