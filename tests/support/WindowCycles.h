#pragma once

#include <QList>
#include <QMetaType>
#include <QString>

#include <functional>
#include <memory>

class MainWindow;
class QWidget;
class SnippetWindow;

// A tool window as a user reaches it from the main window.
struct ToolWindowVisit
{
    QString name;
    int templateNumber = 0;
    std::function<void(MainWindow&)> open; // the main window's own button or menu item

    // The web panes of its template.
    int panes() const;
};

// Every tool window: hot tags, home page, list page, content page, database, generator,
// tutorial offer and the about box.
QList<ToolWindowVisit> toolWindowVisits();

// What a user does in an open window: a click on every choice and every button other than
// OK and Cancel (the generator's press, the tutorial offer's buttons); a message box a
// click shows is dismissed.
void useEveryChoice(QWidget* window);

// Waits until every navigated web pane of `window` shows its view, which a pane makes only
// once its window has painted; returns whether they all do.
bool waitForPaneViews(QWidget* window);

// Opens `visit`'s window from `mainWindow`, waits for its panes' views, uses every choice and
// closes it with Esc, `cycles` times; `afterCycle` runs after each closing with the number of
// cycles done. Returns how many times the window appeared with all its panes' views.
int cycleToolWindow(MainWindow& mainWindow, const ToolWindowVisit& visit, int cycles,
                    const std::function<void(int done)>& afterCycle = {});

// Builds one of the snippet windows afresh for every opening.
using SnippetWindowFactory = std::function<std::unique_ptr<SnippetWindow>()>;
Q_DECLARE_METATYPE(SnippetWindowFactory)

template <class Window> SnippetWindowFactory factoryOf()
{
    return [] { return std::unique_ptr<SnippetWindow>(std::make_unique<Window>()); };
}
