#pragma once

#include "framework/ApplicationContext.h"

#include <QHash>
#include <QString>

#include <functional>

// The application base: the program derives its one application object from it, constructed
// in main(). It knows the application name, the help file and the main window, and has a
// message table of its own that receives the commands windows pass on.
class Application : public ApplicationContext
{
public:
    // The program's entry: prepares Qt, names the application after the file it was
    // started as and runs instance initialisation. There is no message loop beyond the
    // modal runs.
    int run(int argc, char** argv);

    // Names the application after the file it was started as, finds its help file beside
    // it and gives Qt's own texts in Chinese; also used by tests that create windows
    // without running the program.
    void setUpFromStartPath(const QString& startedAs);

    QString name() const override { return m_appName; }
    QString helpFilePath() const { return m_helpFilePath; }

    Dialog* mainWindow() const override { return m_mainWindow; }
    void setMainWindow(Dialog* window) { m_mainWindow = window; }

    bool handleOwnCommand(int id) override;

    // The help command for the window in use; F1 arrives here too.
    void onHelp();

    // What Qt needs before the application object exists: software rendering, the web
    // engine's arguments, no session bus launched on our behalf, nothing written to disk.
    // Tests call it too.
    static void prepareQt();

protected:
    // Returns whether a message loop should run; this program's never does.
    virtual bool initInstance() = 0;
    void onCommand(int id, std::function<void()> handler);
    void setExitCode(int code) { m_exitCode = code; }

private:
    QString m_appName;
    QString m_helpFilePath;
    Dialog* m_mainWindow = nullptr;
    QHash<int, std::function<void()>> m_messageTable;
    int m_exitCode = 0;
};
