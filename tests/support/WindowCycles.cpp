/*
 * Drives the main window's tool windows through repeated open, use and close cycles for tests.
 * toolWindowVisits describes each window by a name, its dialog template number and a callback that
 * opens it from a given main window; byButton builds most of them from a button id.
 * cycleToolWindow passes a visit's open callback to withNextModal. For the modal that appears, it
 * waits with waitForPaneViews until every navigated web pane shows a view, then clicks each choice
 * through useEveryChoice. After each cycle it flushes deferred deletions and then reports progress
 * to the optional callback.
 */
#include "tests/support/WindowCycles.h"

#include "framework/Dialog.h"
#include "framework/WebPane.h"
#include "resources/Resources.h"
#include "resources/templates/AboutBoxTemplate.h"
#include "resources/templates/ArticleListGeneratorTemplate.h"
#include "resources/templates/ContentPageTagsTemplate.h"
#include "resources/templates/DatabaseStatementsTemplate.h"
#include "resources/templates/HomePageTagsTemplate.h"
#include "resources/templates/HotTagsTemplate.h"
#include "resources/templates/ListPageTagsTemplate.h"
#include "resources/templates/MainWindowTemplate.h"
#include "resources/templates/TutorialOfferTemplate.h"
#include "tests/support/TestSupport.h"
#include "ui/main/MainWindow.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QMenu>
#include <QTest>
#include <QWebEngineView>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace {

// Captures only the button id, so the returned callback finds the button on whichever main window
// it is given when called. The control found under that id is cast to a button before the click.
ToolWindowVisit byButton(const QString& name, int templateNumber, int buttonId)
{
    return {name, templateNumber, [buttonId](MainWindow& mainWindow) {
                QTest::mouseClick(qobject_cast<QAbstractButton*>(mainWindow.control(buttonId)),
                                  Qt::LeftButton);
            }};
}

} // namespace

// Reads the template from its number rather than from an open window, so the count is known before
// the window is opened.
int ToolWindowVisit::panes() const
{
    const QList<ControlTemplate>& controls = dialogTemplateOrEmpty(templateNumber).controls;
    // Only controls whose kind is WebPane count; buttons, boxes and other kinds are ignored.
    return int(std::count_if(controls.begin(), controls.end(), [](const ControlTemplate& c) {
        return c.kind == ControlKind::WebPane;
    }));
}

QList<ToolWindowVisit> toolWindowVisits()
{
    using namespace MainWindowTemplate;
    // The about box has no button of its own. Its callback triggers the last action of the main
    // window's system menu, which the main window test expects to be the about item.
    return {
        byButton(u"hot tags"_s, HotTagsTemplate::Number, HotTagsButton),
        byButton(u"home page"_s, HomePageTagsTemplate::Number, HomePageTagsButton),
        byButton(u"list page"_s, ListPageTagsTemplate::Number, ListPageTagsButton),
        byButton(u"content page"_s, ContentPageTagsTemplate::Number, ContentPageTagsButton),
        byButton(u"database"_s, DatabaseStatementsTemplate::Number, DatabaseStatementsButton),
        byButton(u"generator"_s, ArticleListGeneratorTemplate::Number, GeneratorButton),
        byButton(u"tutorial offer"_s, TutorialOfferTemplate::Number, TutorialOfferButton),
        {u"about box"_s, AboutBoxTemplate::Number,
         [](MainWindow& mainWindow) { mainWindow.systemMenu()->actions().last()->trigger(); }},
    };
}

bool waitForPaneViews(QWidget* window)
{
    // The panes are collected once, before waiting, so a pane created later is not checked.
    const QList<WebPane*> panes = window->findChildren<WebPane*>();
    // qWaitFor keeps processing events until the condition holds or its timeout passes, and
    // returns whether it held.
    return QTest::qWaitFor([&] {
        return std::all_of(panes.cbegin(), panes.cend(), [](const WebPane* pane) {
            // A pane with an empty address was never navigated and is not waited for. Any other
            // pane needs a view that exists and is visible.
            return pane->address().isEmpty() || (pane->view() && pane->view()->isVisible());
        });
    });
}

void useEveryChoice(QWidget* window)
{
    // Only a Dialog has template controls to walk; any other widget, such as a message box, is
    // left untouched.
    auto* dialog = qobject_cast<Dialog*>(window);
    if (!dialog)
        return;
    for (const ControlTemplate& control : dialog->dialogTemplate().controls) {
        // A choice is an auto radio button, or any push button except the OK and Cancel commands,
        // which would end the dialog. The isVisible check stops further clicks once a click has
        // closed the dialog.
        const bool choice = control.kind == ControlKind::AutoRadioButton ||
                            ((control.kind == ControlKind::PushButton ||
                              control.kind == ControlKind::DefaultPushButton) &&
                             control.id != kCommandOk && control.id != kCommandCancel);
        // A button may answer with a message box: read and dismissed like a user would.
        if (choice && dialog->isVisible())
            captureMessageBox(
                [&] { QTest::mouseClick(dialog->control(control.id), Qt::LeftButton); });
    }
}

int cycleToolWindow(MainWindow& mainWindow, const ToolWindowVisit& visit, int cycles,
                    const std::function<void(int done)>& afterCycle)
{
    // Counts only the cycles in which the modal appeared and all its panes showed views.
    int appeared = 0;
    for (int done = 1; done <= cycles; ++done) {
        // A window closed before its first paint would never start its panes' pages.
        bool withViews = false;
        // withViews is set only inside the modal callback, so it stays false when no modal
        // appeared. Both the call's result and withViews must be true for the cycle to count.
        if (withNextModal([&] { visit.open(mainWindow); },
                          [&](QWidget* window) {
                              withViews = waitForPaneViews(window);
                              useEveryChoice(window);
                          }) &&
            withViews)
            ++appeared;
        // Between two openings a user's click returns to the main window's event loop, which
        // deletes what the closed window handed over for later; this loop stays inside one
        // call, so it does that itself.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // done starts at 1, so after the third cycle the callback receives 3.
        if (afterCycle)
            afterCycle(done);
    }
    return appeared;
}
