#include "framework/Application.h"

#include "framework/AppIdentity.h"
#include "framework/Dialog.h"
#include "framework/EngineSetup.h"
#include "framework/HelpEngine.h"
#include "framework/MessageBox.h"
#include "resources/Resources.h"
#include "resources/VersionInfo.h"

#include <QApplication>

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
    prepareWebEngine();
}

int Application::run(int argc, char** argv)
{
    prepareQt();
    QApplication qtApp(argc, argv);
    QCoreApplication::setApplicationVersion(productVersionString());
    setUpFromExecutable(QCoreApplication::applicationFilePath());
    if (initInstance())
        return QApplication::exec();
    return m_exitCode;
}

void Application::setUpFromExecutable(const QString& executablePath)
{
    m_appName = applicationNameFromPath(executablePath);
    m_helpFilePath = helpFilePathFor(executablePath);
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
    m_messageTable.insert(id, std::move(handler));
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
