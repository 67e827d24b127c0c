#include "app/ArgumentText.h"
#include "app/CommandLine.h"
#include "app/Display.h"
#include "app/ErrorOutput.h"
#include "app/TerminalLanguage.h"
#include "app/WindowsModule.h"
#include "resources/AppIdentity.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <dlfcn.h>
#include <functional>

using namespace Qt::Literals::StringLiterals;

namespace {

// Writes why the windows cannot open and returns 1. The message is in the user's language,
// which takes an application object; the windows make their own, so this one is made only
// once there is nothing left to show.
int complain(int argc, char** argv, const QString& programName,
             const std::function<QString()>& message)
{
    QCoreApplication application(argc, argv);
    installTerminalTranslations();
    printError(programName, message());
    return 1;
}

// Only the executable's own folder is trusted, never the current one: without /proc (a
// container, a chroot) the folder is unknown and nothing is loaded.
QString executableFile()
{
    return QFileInfo(u"/proc/self/exe"_s).canonicalFilePath();
}

// Where the windows module may be: beside the executable in the build folder, under the
// library folder once installed.
QStringList windowsModulePlaces(const QString& executable)
{
    const QDir folder = QFileInfo(executable).dir();
    return {folder.path(), QDir::cleanPath(folder.filePath(QStringLiteral(QUARNEL_MODULE_DIR)))};
}

// The module's full path, empty when it is in none of its places.
QString windowsModulePath()
{
    const QString executable = executableFile();
    if (executable.isEmpty())
        return {};
    for (const QString& place : windowsModulePlaces(executable))
        if (QString path = QFileInfo(QDir(place).filePath(QString::fromLatin1(kWindowsModuleName)))
                               .canonicalFilePath();
            !path.isEmpty())
            return path;
    return {};
}

QString missingWindowsModuleReason()
{
    const QString executable = executableFile();
    if (executable.isEmpty())
        return QCoreApplication::translate(
            "CommandLine", "cannot find its own folder: /proc/self/exe cannot be read");
    const QStringList places = windowsModulePlaces(executable);
    return QCoreApplication::translate("CommandLine", "%1 is in neither %2 nor %3")
        .arg(QString::fromLatin1(kWindowsModuleName), places[0], places[1]);
}

QString cannotLoadWindows(const QString& reason)
{
    return QCoreApplication::translate("CommandLine", "cannot load its windows: %1").arg(reason);
}

} // namespace

int main(int argc, char** argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(argumentFromBytes(argv[i]));
    // Any argument asks for a terminal command: no display, no web engine.
    if (argc > 1) {
        QCoreApplication application(argc, argv);
        installTerminalTranslations();
        return runCommandLine(arguments);
    }
    // Qt aborts when it cannot reach a display; say what is missing instead.
    const QString programName = applicationNameFromPath(arguments.first());
    if (!prepareDisplay())
        return complain(argc, argv, programName, [&] { return missingDisplayReason(programName); });
    // Loaded by its full path, so the loader searches nowhere.
    const QString path = windowsModulePath();
    if (path.isEmpty())
        return complain(argc, argv, programName,
                        [&] { return cannotLoadWindows(missingWindowsModuleReason()); });
    void* module = dlopen(QFile::encodeName(path).constData(), RTLD_NOW);
    const auto show =
        module ? reinterpret_cast<ShowWindowsEntry>(dlsym(module, kShowWindowsEntry)) : nullptr;
    if (!show) {
        const QString reason = QString::fromLocal8Bit(dlerror());
        return complain(argc, argv, programName, [&] { return cannotLoadWindows(reason); });
    }
    return show(argc, argv);
}
