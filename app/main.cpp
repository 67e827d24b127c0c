#include "app/ArgumentText.h"
#include "app/CommandLine.h"
#include "app/Display.h"
#include "app/WindowsModule.h"
#include "framework/AppIdentity.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>
#include <dlfcn.h>

using namespace Qt::Literals::StringLiterals;

namespace {

int complain(const QString& message)
{
    std::fprintf(stderr, "%s\n", qPrintable(message));
    return 1;
}

// The windows module's one file: beside the executable in the build folder, under the
// library folder once installed. Only the executable's own folder is trusted, never the
// current one, so without /proc (a container, a chroot) there is nothing to load.
QString windowsModulePath(QString* error)
{
    const QString executable = QFileInfo(u"/proc/self/exe"_s).canonicalFilePath();
    if (executable.isEmpty()) {
        *error = QCoreApplication::translate(
            "CommandLine", "cannot find its own folder: /proc/self/exe cannot be read");
        return {};
    }
    const QDir executableDir = QFileInfo(executable).dir();
    const QString name = QString::fromLatin1(kWindowsModuleName);
    for (const QString& candidate :
         {executableDir.filePath(name),
          executableDir.filePath(QStringLiteral(QUARNEL_MODULE_DIR) + u'/' + name)}) {
        if (const QString path = QFileInfo(candidate).canonicalFilePath(); !path.isEmpty())
            return path;
    }
    *error = QCoreApplication::translate("CommandLine", "%1 is neither beside %2 nor in %3")
                 .arg(name, executable,
                      QDir::cleanPath(executableDir.filePath(QStringLiteral(QUARNEL_MODULE_DIR))));
    return {};
}

// Loads the windows module by its full path, so the loader searches nowhere, and runs it.
int showWindows(int argc, char** argv, const QString& programName)
{
    QString error;
    const QString path = windowsModulePath(&error);
    ShowWindowsEntry show = nullptr;
    if (!path.isEmpty()) {
        if (void* module = dlopen(QFile::encodeName(path).constData(), RTLD_NOW))
            show = reinterpret_cast<ShowWindowsEntry>(dlsym(module, kShowWindowsEntry));
        if (!show)
            error = QString::fromLocal8Bit(dlerror());
    }
    if (!show)
        return complain(
            QCoreApplication::translate("CommandLine", "%1: cannot load its windows: %2")
                .arg(programName, error));
    return show(argc, argv);
}

} // namespace

int main(int argc, char** argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(argumentFromBytes(argv[i]));
    // Any argument asks for a terminal command: no display, no web engine.
    if (argc > 1)
        return runCommandLine(arguments);
    // Qt aborts when it cannot reach a display; say what is missing instead.
    const QString programName = applicationNameFromPath(arguments.first());
    if (const QString noDisplay = missingDisplayReason(programName); !noDisplay.isEmpty())
        return complain(noDisplay);
    return showWindows(argc, argv, programName);
}
