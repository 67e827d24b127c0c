/*
 * Tests the snippet windows (hot tags, home page, list page, content page and database statements)
 * with Qt Test. Each window test opens a window through runModal, acts on it inside a lambda while
 * it is shown, records what it sees into locals, and checks them after runModal returns.
 * Data-driven tests share the row tables built by addWindowRows and addDataRows, so one test body
 * runs once per window or once per snippet table. The helpers in the anonymous namespace read
 * either kind of edit box, list the radio controls, and take an Opening snapshot of a fresh
 * window, including the page requests a RequestRecorder saw. The last group checks the snippet
 * texts themselves and opens no window.
 */
#include "QuarnelSettings.h"
#include "dialogcore/PageAddress.h"
#include "framework/HelpEngine.h"
#include "framework/WebPane.h"
#include "resources/templates/ContentPageTagsTemplate.h"
#include "resources/templates/DatabaseStatementsTemplate.h"
#include "resources/templates/HomePageTagsTemplate.h"
#include "resources/templates/HotTagsTemplate.h"
#include "resources/templates/ListPageTagsTemplate.h"
#include "resources/templates/MainWindowTemplate.h"
#include "tests/support/TestSupport.h"
#include "tests/support/WindowCycles.h"
#include "ui/QuarnelApplication.h"
#include "ui/main/MainWindow.h"
#include "ui/snippets/ContentPageTagsWindow.h"
#include "ui/snippets/DatabaseStatementsWindow.h"
#include "ui/snippets/HomePageTagsWindow.h"
#include "ui/snippets/HotTagsWindow.h"
#include "ui/snippets/ListPageTagsWindow.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <algorithm>
#include <functional>
#include <memory>

using namespace Qt::Literals::StringLiterals;

// Registers the pointer type so addColumn and QFETCH can carry a const SnippetWindowData* in the
// rows of sharedTexts and lineBreaks.
Q_DECLARE_METATYPE(const SnippetWindowData*)

namespace {

// Builds an inclusive run of ids; for example, idRange(3, 5) gives {3, 4, 5}, and first > last
// gives an empty list. The row tables rely on it wherever a window's choice ids are consecutive in
// its template.
QList<int> idRange(int first, int last)
{
    QList<int> ids;
    for (int id = first; id <= last; ++id)
        ids.append(id);
    return ids;
}

// Reads whichever edit type the box is. Any other widget, or null (qobject_cast yields null for
// it), gives a marker string, so a comparison fails with a visible value instead of matching an
// empty text.
QString boxText(const QWidget* box)
{
    if (auto* edit = qobject_cast<const QPlainTextEdit*>(box))
        return edit->toPlainText();
    if (auto* line = qobject_cast<const QLineEdit*>(box))
        return line->text();
    return u"<not an edit box>"_s;
}

// Moves the caret to the end without selecting anything (end(false) sets no mark), so typed keys
// append to the text. Widgets of any other type are left alone.
void moveCaretToEnd(QWidget* box)
{
    if (auto* edit = qobject_cast<QPlainTextEdit*>(box))
        edit->moveCursor(QTextCursor::End);
    else if (auto* line = qobject_cast<QLineEdit*>(box))
        line->end(false);
}

// Walks the template's controls and keeps those whose live widget is a QRadioButton. The ids are
// sorted so the list compares directly with the sorted choices column, whatever the template
// order.
QList<int> radioIds(const Dialog& dlg)
{
    QList<int> ids;
    for (const ControlTemplate& control : dlg.dialogTemplate().controls)
        if (qobject_cast<QRadioButton*>(dlg.control(control.id)))
            ids.append(control.id);
    std::sort(ids.begin(), ids.end());
    return ids;
}

// Yields an empty string when snippetFor finds no snippet for the id, so an unknown id compares as
// empty rather than dereferencing null.
QString textOf(const SnippetWindowData& data, int id)
{
    const QString* snippet = data.snippetFor(id);
    return snippet ? *snippet : QString();
}

// What an opening shows before the user does anything.
struct Opening
{
    QString caption;
    QString boxText;
    // Ids of the choices markedChoices reports as checked; a fresh opening must give an empty
    // list.
    QList<int> marked;
    // Control id that holds the application focus; stays 0 if controlIdHolding is never reached.
    int focused = 0;
    bool allPanesAsked = false; // every pane asked for its page before the wait ran out
    // Every request the recorder saw, in arrival order, including any beyond one per pane.
    QStringList navigations;
    QStringList paneAddresses; // what each pane was asked for, in the order of `panes`
    bool blankPaneEmpty = true;
};

// Reports the URL the pane's engine page was asked for, not what it finished loading. A control
// that is not a WebPane, or a pane without a view, yields a marker string that makes the address
// comparison fail visibly.
QString requestedOf(const Dialog& dlg, int paneId)
{
    auto* pane = qobject_cast<WebPane*>(dlg.control(paneId));
    if (!pane)
        return u"<no pane>"_s;
    return pane->view() ? pane->view()->page()->requestedUrl().toString() : u"<no view>"_s;
}

// Reads focus, caption, box text and marks first, and only then waits for the panes' requests. The
// wait uses qWaitFor's default timeout and spins the event loop, so the values read before it
// reflect the window as first shown.
Opening observeOpening(const Dialog& dlg, const RequestRecorder& requests, const QList<int>& panes,
                       int codeBox, int blankPane)
{
    Opening seen;
    seen.focused = controlIdHolding(dlg, QApplication::focusWidget());
    seen.caption = dlg.windowTitle();
    seen.boxText = boxText(dlg.control(codeBox));
    seen.marked = markedChoices(dlg);
    // Uses >= so extra requests do not keep the wait going. qWaitFor returns false only when time
    // runs out before enough requests arrive.
    seen.allPanesAsked =
        QTest::qWaitFor([&] { return requests.navigations.size() >= panes.size(); });
    seen.navigations = requests.navigations;
    for (int paneId : panes)
        seen.paneAddresses.append(requestedOf(dlg, paneId));
    // blankPane 0 means the row has no such pane, and blankPaneEmpty keeps its default true.
    if (blankPane) {
        auto* pane = qobject_cast<WebPane*>(dlg.control(blankPane));
        // Placed and shown like any pane, but never given an engine view.
        seen.blankPaneEmpty = pane && pane->isVisible() && !pane->view();
    }
    return seen;
}

} // namespace

class TestSnippetWindows : public QObject
{
    Q_OBJECT

public:
    // QTEST_MAIN calls initMain before it constructs the application object, so prepareQt runs
    // ahead of any Qt setup.
    static void initMain() { Application::prepareQt(); }

private slots:
    // Runs once before the first test; the window tests and the help checks later use m_app.
    void initTestCase() { m_app.setUpFromStartPath(QCoreApplication::applicationFilePath()); }

    // The code box's own menu speaks the program's language, not the user's locale.
    void codeBoxMenuIsChinese()
    {
        RequestRecorder requests;
        HotTagsWindow dlg;
        QStringList items;
        runModal(dlg, [&] {
            auto* box = qobject_cast<QPlainTextEdit*>(dlg.control(HotTagsTemplate::CodeBox));
            QVERIFY(box);
            // createStandardContextMenu hands ownership of the menu to the caller, so the
            // unique_ptr deletes it when the lambda ends.
            std::unique_ptr<QMenu> menu(box->createStandardContextMenu());
            // Separators have no text worth comparing, so only real items are collected, in menu
            // order.
            for (QAction* action : menu->actions())
                if (!action->isSeparator())
                    items.append(action->text());
        });
        // Each expected text keeps its mnemonic marker and, where there is one, a tab before the
        // shortcut, as the action text carries them.
        QCOMPARE(items, (QStringList{u"撤消(&U)\tCtrl+Z"_s, u"重做(&R)\tCtrl+Y"_s,
                                     u"剪切(&T)\tCtrl+X"_s, u"复制(&C)\tCtrl+C"_s,
                                     u"粘贴(&P)\tCtrl+V"_s, u"删除"_s, u"全选\tCtrl+A"_s}));
    }

    // One row per window, from addWindowRows.
    void eachOpeningStartsAfresh_data() { addWindowRows(); }

    void eachOpeningStartsAfresh()
    {
        QFETCH(SnippetWindowFactory, window);
        QFETCH(QString, caption);
        QFETCH(int, codeBox);
        QFETCH(int, firstFocus);
        QFETCH(QList<int>, panes);
        QFETCH(QStringList, panePaths);
        QFETCH(int, blankPane);
        QFETCH(QList<int>, choices);

        // Expected addresses follow the order of panes, since navigations are compared in arrival
        // order and paneAddresses in pane order.
        QStringList addresses;
        for (const QString& path : panePaths)
            addresses.append(pageAddress(path));

        // The first opening leaves a choice made behind; the second must not see it.
        for (int opening = 1; opening <= 2; ++opening) {
            // A new recorder and a new window each time, so requests and state from the first
            // opening cannot count toward the second.
            RequestRecorder requests;
            std::unique_ptr<SnippetWindow> dlg = window();
            Opening seen;
            bool endedByEscape = false;
            const int result = runModal(*dlg, [&] {
                seen = observeOpening(*dlg, requests, panes, codeBox, blankPane);
                // Leaves a marked choice and a filled box behind, which the second opening must
                // not show.
                clickChoice(*dlg, choices.first());
                // Esc is Cancel also where a web pane holds the focus.
                dlg->control(firstFocus)->setFocus();
                // Escape is sent after focus is moved to firstFocus, which in some rows is a web
                // pane.
                pressKey(Qt::Key_Escape);
                // The window no longer being visible after the key proves that Escape ended the
                // modal run rather than being swallowed.
                endedByEscape = !dlg->isVisible();
            });

            QCOMPARE(seen.caption, caption);
            // Both openings must start with an empty code box and no marked choice.
            QCOMPARE(seen.boxText, QString());
            QCOMPARE(seen.marked, QList<int>());
            QCOMPARE(seen.focused, firstFocus);
            // On failure, prints the requests that did arrive.
            QVERIFY2(seen.allPanesAsked, qPrintable(seen.navigations.join(u", "_s)));
            QCOMPARE(seen.navigations, addresses);
            QCOMPARE(seen.paneAddresses, addresses);
            QVERIFY(seen.blankPaneEmpty);
            QVERIFY(endedByEscape);
            // Escape must yield result 2, unlike the 1 that Enter yields in the next test.
            QCOMPARE(result, 2);
        }
    }

    void everyChoiceShowsItsSnippetAndMarksOnlyItself_data() { addWindowRows(); }

    void everyChoiceShowsItsSnippetAndMarksOnlyItself()
    {
        QFETCH(SnippetWindowFactory, window);
        QFETCH(int, codeBox);
        QFETCH(bool, multiLine);
        QFETCH(QList<int>, choices);

        std::unique_ptr<SnippetWindow> dlg = window();
        QList<int> dataIds;
        // Compares the ids the window's data offers with the row's choices, so a data table and a
        // row table cannot drift apart silently.
        for (const SnippetChoice& choice : dlg->snippetData().choices)
            dataIds.append(choice.id);
        std::sort(dataIds.begin(), dataIds.end());
        QCOMPARE(dataIds, choices);

        QList<int> radios;
        bool boxIsMultiLine = false;
        bool boxIsSingleLine = false;
        QList<QList<int>> marks;
        QStringList shown;
        QStringList expected;
        bool endedByEnter = false;
        const int result = runModal(*dlg, [&] {
            radios = radioIds(*dlg);
            QWidget* box = dlg->control(codeBox);
            // The qobject_cast results are converted to bool, so each flag only tells which edit
            // type the box is.
            boxIsMultiLine = qobject_cast<QPlainTextEdit*>(box);
            boxIsSingleLine = qobject_cast<QLineEdit*>(box);
            for (int id : choices) {
                clickChoice(*dlg, id);
                marks.append(markedChoices(*dlg));
                shown.append(boxText(box));
                // The expected value goes through shownForm for this box instead of using the raw
                // snippet, so both sides are in the form the box shows.
                expected.append(shownForm(box, textOf(dlg->snippetData(), id)));
            }
            // Enter collects the box, hand edit included, and ends the window.
            box->setFocus();
            moveCaretToEnd(box);
            // An x typed at the end of the last choice's text makes codeText after closing differ
            // from the raw snippet. The final check then shows that codeText holds the box
            // content, hand edit included.
            QTest::keyClicks(box, u"x"_s);
            pressKey(Qt::Key_Return);
            endedByEnter = !dlg->isVisible();
        });

        QCOMPARE(radios, choices);
        QCOMPARE(boxIsMultiLine, multiLine);
        QCOMPARE(boxIsSingleLine, !multiLine);
        QList<QList<int>> onlyThatOne;
        for (int id : choices)
            onlyThatOne.append(QList<int>{id});
        // Expects one single-id list per click, so each click must mark exactly its own choice and
        // clear every other one.
        QCOMPARE(marks, onlyThatOne);
        QCOMPARE(shown, expected);
        QVERIFY(endedByEnter);
        QCOMPARE(result, 1);
        QCOMPARE(dlg->codeText(), textOf(dlg->snippetData(), choices.last()) + u"x"_s);
    }

    void choosingTheMarkedChoiceAgainRefreshesOnlyAChangedBox()
    {
        HotTagsWindow dlg;
        // Line breaks are turned into \n because the snippet is compared with toPlainText of the
        // box.
        const QString snippet =
            textOf(dlg.snippetData(), HotTagsTemplate::QuestionsTag).replace(u"\r\n"_s, u"\n"_s);
        int changesOnReclick = -1;
        int selectionStart = -1;
        int selectionEnd = -1;
        QString edited;
        QString restored;
        runModal(dlg, [&] {
            auto* box = qobject_cast<QPlainTextEdit*>(dlg.control(HotTagsTemplate::CodeBox));
            QVERIFY(box);
            clickChoice(dlg, HotTagsTemplate::QuestionsTag);
            QTextCursor cursor = box->textCursor();
            // Selects characters 5 to 60, so this snippet must be at least 60 characters long for
            // the positions to hold.
            cursor.setPosition(5);
            cursor.setPosition(60, QTextCursor::KeepAnchor);
            box->setTextCursor(cursor);

            // The spy is attached after the first click, so it counts only the re-click.
            QSignalSpy changes(box, &QPlainTextEdit::textChanged);
            clickChoice(dlg, HotTagsTemplate::QuestionsTag);
            // Zero changes together with the unchanged selection show that re-clicking leaves a
            // box alone when it still holds the snippet.
            changesOnReclick = changes.count();
            selectionStart = box->textCursor().selectionStart();
            selectionEnd = box->textCursor().selectionEnd();

            box->setFocus();
            QTest::keyClicks(box, u"typed"_s); // replaces the selection
            edited = box->toPlainText();
            // After the hand edit, the same choice clicked again must put the snippet back.
            clickChoice(dlg, HotTagsTemplate::QuestionsTag);
            restored = box->toPlainText();
        });

        QCOMPARE(changesOnReclick, 0);
        QCOMPARE(selectionStart, 5);
        QCOMPARE(selectionEnd, 60);
        QVERIFY(edited != snippet);
        QCOMPARE(restored, snippet);
    }

    void oneRadioSetAcrossLabelsAndGroupBoxes_data()
    {
        QTest::addColumn<SnippetWindowFactory>("window");
        QTest::addColumn<int>("codeBox");
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("second");
        // Home page: a static label stands between the site address and the rest in template
        // order.
        QTest::newRow("home page, site name then address")
            << factoryOf<HomePageTagsWindow>() << int(HomePageTagsTemplate::CodeBox)
            << int(HomePageTagsTemplate::SiteName) << int(HomePageTagsTemplate::SiteAddress);
        // The same pair in reverse order, so unmarking is checked in both directions across the
        // static label.
        QTest::newRow("home page, address then site name")
            << factoryOf<HomePageTagsWindow>() << int(HomePageTagsTemplate::CodeBox)
            << int(HomePageTagsTemplate::SiteAddress) << int(HomePageTagsTemplate::SiteName);
        // The two choices sit in different group boxes but must still act as one radio set.
        QTest::newRow("content page, article group then goods group")
            << factoryOf<ContentPageTagsWindow>() << int(ContentPageTagsTemplate::CodeBox)
            << int(ContentPageTagsTemplate::Title) << int(ContentPageTagsTemplate::Buy);
        QTest::newRow("list page, software group then names group")
            << factoryOf<ListPageTagsWindow>() << int(ListPageTagsTemplate::CodeBox)
            << int(ListPageTagsTemplate::UploadDate) << int(ListPageTagsTemplate::MemberCenter);
    }

    void oneRadioSetAcrossLabelsAndGroupBoxes()
    {
        QFETCH(SnippetWindowFactory, window);
        QFETCH(int, codeBox);
        QFETCH(int, first);
        QFETCH(int, second);

        std::unique_ptr<SnippetWindow> dlg = window();
        QList<int> markedFirst;
        QList<int> markedSecond;
        QString shown;
        QString expected;
        runModal(*dlg, [&] {
            clickChoice(*dlg, first);
            markedFirst = markedChoices(*dlg);
            // Clicking the second choice must clear the first even though the two are in different
            // containers, so markedSecond is the second id alone.
            clickChoice(*dlg, second);
            markedSecond = markedChoices(*dlg);
            shown = boxText(dlg->control(codeBox));
            expected = shownForm(dlg->control(codeBox), textOf(dlg->snippetData(), second));
        });
        QCOMPARE(markedFirst, QList<int>{first});
        QCOMPARE(markedSecond, QList<int>{second});
        QCOMPARE(shown, expected);
    }

    void singleLineCodeBoxShowsTheStartOfItsText_data()
    {
        QTest::addColumn<SnippetWindowFactory>("window");
        QTest::addColumn<int>("codeBox");
        QTest::addColumn<QList<int>>("choices"); // chosen in this order

        QTest::newRow("content page, click count script")
            << factoryOf<ContentPageTagsWindow>() << int(ContentPageTagsTemplate::CodeBox)
            << QList<int>{ContentPageTagsTemplate::Clicks};
        // Clicks and GoodsPopularity share one text (see the shared column in addDataRows), so the
        // second click sets the same long text again and the caret must still go to 0.
        QTest::newRow("content page, popularity script after another long one")
            << factoryOf<ContentPageTagsWindow>() << int(ContentPageTagsTemplate::CodeBox)
            << QList<int>{ContentPageTagsTemplate::Clicks,
                          ContentPageTagsTemplate::GoodsPopularity};
    }

    void singleLineCodeBoxShowsTheStartOfItsText()
    {
        QFETCH(SnippetWindowFactory, window);
        QFETCH(int, codeBox);
        QFETCH(QList<int>, choices);

        std::unique_ptr<SnippetWindow> dlg = window();
        QList<int> carets;
        bool wider = false;
        runModal(*dlg, [&] {
            auto* box = qobject_cast<QLineEdit*>(dlg->control(codeBox));
            QVERIFY(box);
            for (int id : choices) {
                clickChoice(*dlg, id);
                // Records the caret right after each click; 0 means the box shows the start of the
                // text.
                carets.append(box->cursorPosition());
            }
            wider = box->fontMetrics().horizontalAdvance(box->text()) > box->width();
        });
        QVERIFY(wider); // else the box would show the whole text anyway
        // One 0 for each choice clicked.
        QCOMPARE(carets, QList<int>(choices.size(), 0));
    }

    void singleLineCodeBoxTakesAPasteUpToItsLineBreak()
    {
        ContentPageTagsWindow dlg;
        QString shown;
        runModal(dlg, [&] {
            auto* box = qobject_cast<QLineEdit*>(dlg.control(ContentPageTagsTemplate::CodeBox));
            QVERIFY(box);
            box->setFocus();
            // Two lines joined by CRLF, to see what a single-line box keeps from a paste.
            QGuiApplication::clipboard()->setText(
                u"{dede:field.title/}\r\n{dede:field.pubdate/}"_s);
            QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
            shown = box->text();
        });
        // Only the part before the line break may arrive in the box.
        QCOMPARE(shown, u"{dede:field.title/}"_s);
    }

    void everyChoiceCanBeChosenFromTheKeyboard_data()
    {
        QTest::addColumn<SnippetWindowFactory>("window");
        QTest::addColumn<int>("codeBox");
        QTest::addColumn<int>("enterFrom"); // Shift+Tab from here enters the set; 0: start on it

        // Shift+Tab from the code box must land on a choice of the set.
        QTest::newRow("hot tags") << factoryOf<HotTagsWindow>() << int(HotTagsTemplate::CodeBox)
                                  << int(HotTagsTemplate::CodeBox);
        QTest::newRow("home page")
            << factoryOf<HomePageTagsWindow>() << int(HomePageTagsTemplate::CodeBox)
            << int(HomePageTagsTemplate::CodeBox);
        // Web panes stand next to these sets in the Tab order.
        QTest::newRow("list page")
            << factoryOf<ListPageTagsWindow>() << int(ListPageTagsTemplate::CodeBox) << 0;
        QTest::newRow("content page")
            << factoryOf<ContentPageTagsWindow>() << int(ContentPageTagsTemplate::CodeBox) << 0;
        QTest::newRow("database") << factoryOf<DatabaseStatementsWindow>()
                                  << int(DatabaseStatementsTemplate::CodeBox)
                                  << int(DatabaseStatementsTemplate::CodeBox);
    }

    // Runs the arrow keys around the whole radio set and checks focus, marks and box text at each
    // step.
    void everyChoiceCanBeChosenFromTheKeyboard()
    {
        QFETCH(SnippetWindowFactory, window);
        QFETCH(int, codeBox);
        QFETCH(int, enterFrom);

        std::unique_ptr<SnippetWindow> dlg = window();
        QList<int> inTemplateOrder;
        // Keeps template order here, unlike radioIds, which sorts, because arrow keys move in that
        // order.
        for (const ControlTemplate& control : dlg->dialogTemplate().controls)
            if (control.kind == ControlKind::AutoRadioButton)
                inTemplateOrder.append(control.id);

        int entered = 0;
        QList<int> reached;
        QStringList shown;
        QStringList expected;
        QList<QList<int>> marks;
        QList<QList<int>> expectedMarks;
        runModal(*dlg, [&] {
            if (enterFrom) {
                dlg->control(enterFrom)->setFocus();
                pressKey(Qt::Key_Backtab, Qt::ShiftModifier);
            } else {
                // With no control to tab back from, focus is set directly with TabFocusReason, so
                // the choice receives focus as if reached by tabbing.
                dlg->control(inTemplateOrder.first())->setFocus(Qt::TabFocusReason);
            }
            entered = controlIdHolding(*dlg, dlg->focusWidget());
            // Round the whole set and back to its first choice.
            for (qsizetype i = 1; i <= inTemplateOrder.size(); ++i) {
                pressKey(i % 2 ? Qt::Key_Down : Qt::Key_Right);
                const int id = inTemplateOrder[i % inTemplateOrder.size()];
                reached.append(controlIdHolding(*dlg, dlg->focusWidget()));
                // Each arrow step must also move the mark and refill the box, not just the focus.
                marks.append(markedChoices(*dlg));
                expectedMarks.append(QList<int>{id});
                shown.append(boxText(dlg->control(codeBox)));
                expected.append(shownForm(dlg->control(codeBox), textOf(dlg->snippetData(), id)));
            }
        });
        QCOMPARE(entered, inTemplateOrder.first());
        // mid(1) plus first(1) gives the step order traced above: B, C, A.
        QCOMPARE(reached, inTemplateOrder.mid(1) + inTemplateOrder.first(1));
        QCOMPARE(marks, expectedMarks);
        QCOMPARE(shown, expected);
    }

    void contentPageCodeBoxAndPaneAreNoChoices()
    {
        ContentPageTagsWindow dlg;
        // Starting values that no real outcome produces, so a lambda that never assigns them fails
        // the checks.
        QList<int> marked{-1};
        QString shown = u"unread"_s;
        bool anyHandler = true;
        runModal(dlg, [&] {
            QTest::mouseClick(dlg.control(ContentPageTagsTemplate::CodeBox), Qt::LeftButton);
            QWidget* pane = dlg.control(ContentPageTagsTemplate::BottomPane);
            // Clicks the focus proxy when the pane has one, so the click lands on the widget that
            // takes input.
            QTest::mouseClick(pane->focusProxy() ? pane->focusProxy() : pane, Qt::LeftButton);
            marked = markedChoices(dlg);
            shown = boxText(dlg.control(ContentPageTagsTemplate::CodeBox));
            // Neither the code box id nor the pane id may have a command handler; routeCommand
            // must return false for both.
            anyHandler = dlg.routeCommand(ContentPageTagsTemplate::CodeBox) ||
                         dlg.routeCommand(ContentPageTagsTemplate::BottomPane);
        });
        QCOMPARE(marked, QList<int>());
        QCOMPARE(shown, QString());
        QCOMPARE(dlg.codeText(), QString());
        QVERIFY(!anyHandler);
    }

    void hotTagsMenuGoesByCommandRouting_data()
    {
        QTest::addColumn<QString>("item"); // empty: the F1 key
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("helpContext"); // 0: no help asked for

        // Numbers below the forwarded range end unhandled in the hot tags window.
        for (const QString& item : {u"主页标签"_s, u"列表标签"_s, u"内页标签"_s, u"单页标签"_s,
                                    u"数据库标签"_s, u"版本说明"_s})
            QTest::newRow(qPrintable(item)) << item << QString() << 0;
        // Only this item opens a message box, and its text must be contactMessage().
        QTest::newRow("联系作者") << u"联系作者"_s << contactMessage() << 0;
        // Both the menu item and F1 must ask for help once, with this context and the
        // application's help file.
        QTest::newRow("使用帮助") << u"使用帮助"_s << QString() << 131203;
        QTest::newRow("F1") << QString() << QString() << 131203;
    }

    void hotTagsMenuGoesByCommandRouting()
    {
        QFETCH(QString, item);
        QFETCH(QString, message);
        QFETCH(int, helpContext);

        QList<QPair<QString, int>> asked;
        // Replaces the help viewer with a recorder that reports success, so asked collects every
        // request. It is reset at the end of the test.
        HelpEngine::setViewer([&](const QString& file, int context) {
            asked.append({file, context});
            return true;
        });
        MainWindow main;
        // The main window is registered with the application while the hot tags window is opened
        // from its button, and is cleared afterwards.
        m_app.setMainWindow(&main);
        QString hotCaption;
        bool windowActive = false;
        bool itemFound = false;
        bool modalAppeared = false;
        bool hotStillOpen = false;
        std::optional<MessageBoxSeen> box;
        runModal(main, [&] {
            // The outer withNextModal clicks the main window's button and then acts inside the hot
            // tags window. The inner one triggers the menu item or presses F1 and handles whatever
            // modal window appears.
            withNextModal(
                [&] {
                    QTest::mouseClick(main.control(MainWindowTemplate::HotTagsButton),
                                      Qt::LeftButton);
                },
                [&](QWidget* hot) {
                    hotCaption = hot->windowTitle();
                    windowActive = QGuiApplication::focusWindow() == hot->windowHandle();
                    QAction* action = item.isEmpty()
                                          ? nullptr
                                          : menuAction(static_cast<Dialog*>(hot)->menuBar(), item);
                    // A missing menu item stops the inner steps; itemFound is checked after the
                    // run.
                    itemFound = item.isEmpty() || action;
                    if (!itemFound)
                        return;
                    // The return value tells whether a modal window appeared; the test compares it
                    // with whether the row expects a message.
                    modalAppeared = withNextModal(
                        [&] {
                            if (action)
                                action->trigger();
                            else
                                pressKey(Qt::Key_F1);
                        },
                        [&](QWidget* modal) {
                            if (auto* messageBox = qobject_cast<QMessageBox*>(modal)) {
                                box = MessageBoxSeen{messageBox->text(),
                                                     messageBox->windowTitle(),
                                                     messageBox->icon(),
                                                     {},
                                                     messageBox->parentWidget()};
                                // Accepting the box ends its modal run, so control returns to the
                                // hot tags window.
                                messageBox->accept();
                            }
                        });
                    // After the item, the hot tags window must still be shown and must still be
                    // the active modal widget.
                    hotStillOpen = hot->isVisible() && QApplication::activeModalWidget() == hot;
                });
        });
        // Cleanup comes before the checks because a failing QCOMPARE returns from the test at once
        // and would skip anything after it.
        m_app.setMainWindow(nullptr);
        HelpEngine::setViewer({});

        QCOMPARE(hotCaption, u"dede热门标签"_s);
        QVERIFY(windowActive);
        QVERIFY(itemFound);
        QCOMPARE(modalAppeared, !message.isEmpty());
        if (!message.isEmpty()) {
            QVERIFY(box.has_value());
            QCOMPARE(box->text, message);
            QCOMPARE(box->caption, m_app.name());
            // The message box must be owned by the main window, not by the hot tags window.
            QCOMPARE(box->owner, &main);
        }
        QVERIFY(hotStillOpen);
        // Exactly one help request when the row gives a context, none otherwise.
        const QList<QPair<QString, int>> expectedHelp =
            helpContext ? QList<QPair<QString, int>>{{m_app.helpFilePath(), helpContext}}
                        : QList<QPair<QString, int>>();
        QCOMPARE(asked, expectedHelp);
    }

    void hotTagsNoteGivesTheContactEmail()
    {
        const QString email = QString::fromUtf16(kContactEmail);
        QVERIFY(email.contains(u'@'));
        const ControlTemplate* note = nullptr;
        // The loop keeps overwriting note, so it ends on the last static text in the template.
        for (const ControlTemplate& control : HotTagsTemplate::data().controls)
            if (control.kind == ControlKind::StaticText)
                note = &control;
        QVERIFY(note);
        QVERIFY(note->text.contains(email));

        HotTagsWindow dlg;
        QStringList labels;
        runModal(dlg, [&] {
            for (const QLabel* label : dlg.findChildren<QLabel*>())
                labels.append(label->text());
        });
        // The window must show that template text unchanged on one of its labels.
        QVERIFY(labels.contains(note->text));
    }

    // --- the texts themselves ----------------------------------------------------------

    void sharedTexts_data() { addDataRows(); }

    void sharedTexts()
    {
        QFETCH(const SnippetWindowData*, data);
        QFETCH(QList<QList<int>>, shared);

        // Groups choice ids by their snippet text; any group of two or more is a shared text.
        QHash<QString, QList<int>> idsByText;
        for (const SnippetChoice& choice : data->choices)
            idsByText[choice.snippet].append(choice.id);
        QList<QList<int>> found;
        // Takes ids by value so each group can be sorted without touching the hash.
        for (QList<int> ids : std::as_const(idsByText)) {
            if (ids.size() < 2)
                continue;
            std::sort(ids.begin(), ids.end());
            found.append(ids);
        }
        // Sorting the outer list removes any dependence on the hash's iteration order.
        std::sort(found.begin(), found.end());
        QCOMPARE(found, shared);
    }

    void lineBreaks_data() { addDataRows(); }

    // Each snippet must be non-empty, must not end in a line break, and may break lines only with
    // CRLF pairs. For example, "a\r\nb" has pairs 1 with one \r and one \n and passes, while
    // "a\nb" has pairs 0 but one \n and is reported.
    void lineBreaks()
    {
        QFETCH(const SnippetWindowData*, data);
        QFETCH(bool, singleLinesOnly);

        QList<int> badBreaks;
        QList<int> multiLine;
        for (const SnippetChoice& choice : data->choices) {
            const QString& text = choice.snippet;
            const qsizetype pairs = text.count(u"\r\n"_s);
            if (text.isEmpty() || text.endsWith(u'\n') || text.endsWith(u'\r') ||
                text.count(u'\r') != pairs || text.count(u'\n') != pairs)
                badBreaks.append(choice.id);
            if (pairs > 0)
                multiLine.append(choice.id);
        }
        QCOMPARE(badBreaks, QList<int>());
        // Set for the list and content pages, whose code boxes are single-line in addWindowRows,
        // so none of their snippets may span lines.
        if (singleLinesOnly)
            QCOMPARE(multiLine, QList<int>());
    }

    void contentPageDatesDiffer()
    {
        // The three date snippets must exist and differ pairwise, so no two date choices fill the
        // box with the same text.
        const SnippetWindowData& data = contentPageTagsSnippets();
        const QString published = textOf(data, ContentPageTagsTemplate::PublishTime);
        const QString updated = textOf(data, ContentPageTagsTemplate::UpdateTime);
        const QString onShelf = textOf(data, ContentPageTagsTemplate::GoodsShelfDate);
        QVERIFY(!published.isEmpty() && !updated.isEmpty() && !onShelf.isEmpty());
        QVERIFY(published != updated);
        QVERIFY(published != onShelf);
        QVERIFY(updated != onShelf);
    }

private:
    // Row table for the window tests; each row describes one window's caption, boxes, panes and
    // choice ids.
    static void addWindowRows()
    {
        QTest::addColumn<SnippetWindowFactory>("window");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("codeBox");
        QTest::addColumn<bool>("multiLine");
        QTest::addColumn<int>("firstFocus");
        QTest::addColumn<QList<int>>("panes");      // in navigation order
        QTest::addColumn<QStringList>("panePaths"); // one page for each
        QTest::addColumn<int>("blankPane");         // a pane never navigated, or 0
        QTest::addColumn<QList<int>>("choices");

        QTest::newRow("hot tags") << factoryOf<HotTagsWindow>() << u"dede热门标签"_s
                                  << int(HotTagsTemplate::CodeBox) << true
                                  << int(HotTagsTemplate::CodeBox)
                                  << QList<int>{HotTagsTemplate::Pane}
                                  << QStringList{u"/guding/moban.html"_s} << 0
                                  << idRange(HotTagsTemplate::SubcategoriesTag,
                                             HotTagsTemplate::VerticalFriendLinksFix);
        // The home page choices are one consecutive run plus two ids that lie outside it.
        QTest::newRow("home page")
            << factoryOf<HomePageTagsWindow>() << u"织梦首页标签"_s
            << int(HomePageTagsTemplate::CodeBox) << true << int(HomePageTagsTemplate::CodeBox)
            << QList<int>{HomePageTagsTemplate::BottomPane, HomePageTagsTemplate::MiddlePane}
            << QStringList{u"/wawa/bingbing.html"_s, u"/guding/index2.html"_s} << 0
            << idRange(HomePageTagsTemplate::SiteName, HomePageTagsTemplate::Categories) +
                   QList<int>{HomePageTagsTemplate::PopularTags, HomePageTagsTemplate::SiteAddress};
        // The list page has a single-line box, and first focus goes to its top pane.
        QTest::newRow("list page")
            << factoryOf<ListPageTagsWindow>() << u"对话"_s << int(ListPageTagsTemplate::CodeBox)
            << false << int(ListPageTagsTemplate::TopPane)
            << QList<int>{ListPageTagsTemplate::TopPane, ListPageTagsTemplate::BottomPane}
            << QStringList{u"/guding/index3.html"_s, u"/wawa/tinghua.html"_s} << 0
            << idRange(ListPageTagsTemplate::UploadDate, ListPageTagsTemplate::TemplateFolderV56);
        // TopPane is both the first focus and the blank pane, so focus starts on a pane that is
        // never navigated. The two ranges leave out the ids between DiscountPrice and
        // GoodsShelfDate.
        QTest::newRow("content page")
            << factoryOf<ContentPageTagsWindow>() << u"内容页标签"_s
            << int(ContentPageTagsTemplate::CodeBox) << false
            << int(ContentPageTagsTemplate::TopPane)
            << QList<int>{ContentPageTagsTemplate::BottomPane}
            << QStringList{u"/guding/zhuanqian.html"_s} << int(ContentPageTagsTemplate::TopPane)
            << idRange(ContentPageTagsTemplate::Title, ContentPageTagsTemplate::DiscountPrice) +
                   idRange(ContentPageTagsTemplate::GoodsShelfDate,
                           ContentPageTagsTemplate::Recommend);
        QTest::newRow("database") << factoryOf<DatabaseStatementsWindow>() << u"数据库调用标签"_s
                                  << int(DatabaseStatementsTemplate::CodeBox) << true
                                  << int(DatabaseStatementsTemplate::CodeBox)
                                  << QList<int>{DatabaseStatementsTemplate::Pane}
                                  << QStringList{u"/guding/jiaocheng.html"_s} << 0
                                  << idRange(DatabaseStatementsTemplate::SiteStatistics,
                                             DatabaseStatementsTemplate::DeleteArticles);
    }

    // Row table for the text checks, one row per snippet table; each table function is called once
    // to take its address.
    static void addDataRows()
    {
        QTest::addColumn<const SnippetWindowData*>("data");
        QTest::addColumn<QList<QList<int>>>("shared"); // choices giving one text
        QTest::addColumn<bool>("singleLinesOnly");

        // An empty shared list means no two choices in that table give the same text.
        QTest::newRow("hot tags") << &hotTagsSnippets() << QList<QList<int>>() << false;
        QTest::newRow("home page") << &homePageTagsSnippets() << QList<QList<int>>() << false;
        QTest::newRow("list page")
            << &listPageTagsSnippets()
            << QList<QList<int>>{{ListPageTagsTemplate::UploadDate, ListPageTagsTemplate::ShelfDate,
                                  ListPageTagsTemplate::PublishTime},
                                 {ListPageTagsTemplate::ViewCount, ListPageTagsTemplate::Popularity,
                                  ListPageTagsTemplate::Clicks}}
            << true;
        QTest::newRow("content page")
            << &contentPageTagsSnippets()
            << QList<QList<int>>{{ContentPageTagsTemplate::Clicks,
                                  ContentPageTagsTemplate::GoodsPopularity}}
            << true;
        QTest::newRow("database") << &databaseStatementsSnippets() << QList<QList<int>>() << false;
    }

    // Lives as long as the test object; the tests use it to register the main window and to read
    // the name and help file path.
    QuarnelApplication m_app;
};

// The .moc include is needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestSnippetWindows)
#include "tst_SnippetWindows.moc"
