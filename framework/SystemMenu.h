#pragma once

#include <QMenu>

#include <functional>

// The commands of a window's system menu.
enum SystemCommand : int
{
    ScMove = 0xF010,
    ScMinimize = 0xF020,
    ScMaximize = 0xF030,
    ScClose = 0xF060,
    ScRestore = 0xF120,
};

// A window's system menu: Restore, Move, Minimize, Maximize and Close as its window styles
// call for them. Each item hands its command to `perform`.
class SystemMenu : public QMenu
{
public:
    SystemMenu(QWidget* window, unsigned windowStyles, std::function<void(int)> perform);

    // An item that hands `command` on; a window adds its own after the standard ones.
    QAction* appendItem(int command, const QString& text);

private:
    std::function<void(int)> m_perform;
};

// What a system command does to a window when the window does not handle it itself.
void performSystemCommand(QWidget* window, int command);
