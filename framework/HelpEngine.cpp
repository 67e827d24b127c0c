/*
 * Shows a help topic through a replaceable viewer kept in one function-local static. With no
 * viewer set, the help file is opened on the desktop.
 */
#include "framework/HelpEngine.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

namespace {
HelpEngine::Viewer& currentViewer()
{
    static HelpEngine::Viewer viewer;
    return viewer;
}
} // namespace

bool HelpEngine::showTopic(const QString& helpFile, int context)
{
    const Viewer& viewer = currentViewer();
    return viewer ? viewer(helpFile, context) : openWithDesktop(helpFile, context);
}

void HelpEngine::setViewer(Viewer viewer)
{
    currentViewer() = std::move(viewer);
}

bool HelpEngine::openWithDesktop(const QString& helpFile, int context)
{
    // No help file ships with the program; without one there is nothing to show.
    if (!QFileInfo(helpFile).isFile())
        return false;
    QUrl url = QUrl::fromLocalFile(helpFile);
    url.setFragment(QString::number(context));
    return QDesktopServices::openUrl(url);
}
