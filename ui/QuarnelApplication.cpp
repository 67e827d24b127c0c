#include "ui/QuarnelApplication.h"

#include "resources/MainMenu.h"
#include "ui/main/MainWindow.h"

#include <cstdio>

QuarnelApplication::QuarnelApplication()
{
    onCommand(MainMenu::Help, [this] { onHelp(); });
}

bool QuarnelApplication::initInstance()
{
    MainWindow window;
    setMainWindow(&window);
    if (window.doModal() == kSetupFailed) {
        // The window never showed; say why to whoever started us from a terminal.
        std::fprintf(stderr, "%s: %s\n", qPrintable(name()), qPrintable(window.setupError()));
        setExitCode(1);
    }
    setMainWindow(nullptr);
    return false;
}
