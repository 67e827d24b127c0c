#include "framework/Application.h"

#include "QuarnelSettings.h"
#include "dialogcore/EngineSetup.h"
#include "framework/Dialog.h"
#include "framework/HelpEngine.h"
#include "framework/MessageBox.h"
#include "resources/AppIdentity.h"
#include "resources/Resources.h"
#include "resources/VersionInfo.h"

#include <QApplication>
#include <QFile>
#include <QLibraryInfo>
#include <QTranslator>

using namespace Qt::Literals::StringLiterals;

namespace {

// Without a session bus, the first use of one (Qt's global menu and accessibility support,
// the web engine) would make libdbus launch a bus of its own, which writes under HOME and
// outlives the program. The program needs no bus; a desktop that has one keeps it.
void preventSessionBusLaunch()
{
    if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        qputenv("DBUS_SESSION_BUS_ADDRESS", "disabled:");
}

// The program speaks Chinese whatever the user's locale, Qt's own texts (message box
// buttons, edit menus, the web view's menu) included.
void installChineseQtTexts()
{
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    for (const QString& catalogue : {u"qtbase_zh_CN"_s, u"qtwebengine_zh_CN"_s}) {
        auto* translator = new QTranslator(QCoreApplication::instance());
        if (translator->load(catalogue, folder))
            QCoreApplication::installTranslator(translator);
        else
            delete translator;
    }
}

} // namespace

void Application::prepareQt()
{
    if (!prepareSoftwareRendering()) {
        // The user brought OpenGL back: the engine needs its contexts shared, and neither Qt
        // nor Mesa may keep a shader cache on disk.
        QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
        QCoreApplication::setAttribute(Qt::AA_DisableShaderDiskCache);
        if (!qEnvironmentVariableIsSet("MESA_SHADER_CACHE_DISABLE"))
            qputenv("MESA_SHADER_CACHE_DISABLE", "true");
    }
    preventSessionBusLaunch();
    prepareWebEngine();
}

int Application::run(int argc, char** argv)
{
    prepareQt();
    const QString startedAs = startedPathFrom(argc > 0 ? QFile::decodeName(argv[0]) : QString());
    QApplication qtApp(argc, argv);
    QCoreApplication::setApplicationVersion(productVersionString());
    // Lets the desktop match our windows to the installed desktop entry and its icon.
    QGuiApplication::setDesktopFileName(QString::fromUtf16(kApplicationId));
    setUpFromStartPath(startedAs.isEmpty() ? QCoreApplication::applicationFilePath() : startedAs);
    if (initInstance())
        return QApplication::exec();
    return m_exitCode;
}

void Application::setUpFromStartPath(const QString& startedAs)
{
    m_appName = applicationNameFromPath(startedAs);
    m_helpFilePath = helpFilePathFor(startedAs);
    installChineseQtTexts();
}

bool Application::handleOwnCommand(int id)
{
    const auto handler = m_messageTable.constFind(id);
    if (handler == m_messageTable.cend())
        return false;
    (*handler)();
    return true;
}

void Application::onCommand(int id, std::function<void()> handler)
{
    m_messageTable[id] = std::move(handler);
}

void Application::onHelp()
{
    // The window in use: the active modal window, else the one holding the focus, else
    // the main window.
    Dialog* window = qobject_cast<Dialog*>(QApplication::activeModalWidget());
    if (!window && QApplication::focusWidget())
        window = qobject_cast<Dialog*>(QApplication::focusWidget()->window());
    if (!window)
        window = m_mainWindow;
    if (!window)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool started =
        HelpEngine::showTopic(m_helpFilePath, helpContextFor(window->templateNumber()));
    QApplication::restoreOverrideCursor();
    if (!started)
        showMessage(window, loadString(kHelpFailedString), MessageIcon::Warning);
}
