#include "app/CommandLine.h"
#include "app/WindowsModule.h"
#include "framework/AppIdentity.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLibrary>

#include <cstdio>

using namespace Qt::Literals::StringLiterals;

namespace {

int complain(const QString& message)
{
    std::fprintf(stderr, "%s\n", qPrintable(message));
    return 1;
}

// Loads the windows module and runs it: beside the executable in the build folder, under
// the library folder once installed.
int showWindows(int argc, char** argv, const QString& programName)
{
    const QDir executableDir = QFileInfo(QFile::symLinkTarget(u"/proc/self/exe"_s)).dir();
    QLibrary module;
    for (const QString& dir :
         {executableDir.path(), executableDir.filePath(QStringLiteral(QUARNEL_MODULE_DIR))}) {
        module.setFileName(QDir(dir).filePath(QString::fromLatin1(kWindowsModuleName)));
        if (module.load())
            break;
    }
    const auto show = reinterpret_cast<ShowWindowsEntry>(module.resolve(kShowWindowsEntry));
    if (!show)
        return complain(programName + u": cannot load its windows: "_s + module.errorString());
    return show(argc, argv);
}

} // namespace

int main(int argc, char** argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    // Any argument asks for a terminal command: no display, no web engine.
    if (argc > 1)
        return runCommandLine(arguments);
    // Qt aborts when it finds no display; say what is missing instead.
    const QString programName = applicationNameFromPath(arguments.first());
    if (const QString noDisplay = missingDisplayReason(programName); !noDisplay.isEmpty())
        return complain(noDisplay);
    return showWindows(argc, argv, programName);
}
