/*
 * Builds a window's system menu from its style bits: each item keeps its command number as action
 * data and calls the given perform function when chosen. performSystemCommand carries out such a
 * command on a window.
 */
#include "framework/SystemMenu.h"

#include "resources/DialogTemplate.h"

#include <QWindow>

using namespace Qt::Literals::StringLiterals;

SystemMenu::SystemMenu(QWidget* window, unsigned windowStyles, std::function<void(int)> perform)
    : QMenu(window), m_perform(std::move(perform))
{
    // Restore appears only with a minimize or maximize box and starts disabled; each time the menu
    // opens, Restore is enabled only while the window is minimized or maximized, and Maximize is
    // disabled while it is maximized.
    if (windowStyles & (MinimizeBox | MaximizeBox))
        appendItem(ScRestore, u"还原(&R)"_s)->setEnabled(false);
    appendItem(ScMove, u"移动(&M)"_s);
    if (windowStyles & MinimizeBox)
        appendItem(ScMinimize, u"最小化(&N)"_s);
    if (windowStyles & MaximizeBox)
        appendItem(ScMaximize, u"最大化(&X)"_s);
    addSeparator();
    appendItem(ScClose, u"关闭(&C)\tAlt+F4"_s);
    connect(this, &QMenu::aboutToShow, this, [this, window] {
        const bool changed = window->isMinimized() || window->isMaximized();
        for (QAction* action : actions()) {
            if (action->data().toInt() == ScRestore)
                action->setEnabled(changed);
            else if (action->data().toInt() == ScMaximize)
                action->setEnabled(!window->isMaximized());
        }
    });
}

QAction* SystemMenu::appendItem(int command, const QString& text)
{
    QAction* action = addAction(text, this, [this, command] { m_perform(command); });
    action->setData(command);
    return action;
}

void performSystemCommand(QWidget* window, int command)
{
    // The command is compared with its low four bits cleared, so values differing only in those
    // bits act alike; any other command does nothing.
    switch (command & 0xFFF0) {
    case ScClose:
        window->close();
        break;
    case ScMinimize:
        window->showMinimized();
        break;
    case ScMaximize:
        window->showMaximized();
        break;
    case ScRestore:
        window->showNormal();
        break;
    case ScMove:
        // Moving needs a native window handle; without one the command does nothing.
        if (window->windowHandle())
            window->windowHandle()->startSystemMove();
        break;
    default:
        break;
    }
}
