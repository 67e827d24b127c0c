#include "app/Quarnel.h"

#include "ui/main/QuarnelDlg.h"

#include <cstdio>

CQuarnelApp::CQuarnelApp()
{
    onCommand(kHelpCommand, [this] { onHelp(); });
}

bool CQuarnelApp::initInstance()
{
    CQuarnelDlg dlg;
    setMainWindow(&dlg);
    if (dlg.doModal() == kSetupFailed) {
        // The window never showed; say why to whoever started us from a terminal.
        std::fprintf(stderr, "%s: %s\n", qPrintable(appName()), qPrintable(dlg.setupError()));
        setExitCode(1);
    }
    setMainWindow(nullptr);
    return false;
}
