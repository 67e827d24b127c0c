/*
 * Tests the main window by driving it as a user would, through clicks, keys, menu items and the
 * system menu, each inside runModal, with results checked after the window closes. Tests that
 * expect a modal register the window with m_app.setMainWindow and clear it afterwards;
 * withNextModal hands the next modal that appears to a callback for inspection. Recorders stand
 * between the window and outside effects: RequestRecorder lists pane navigations, BrowserRecorder
 * lists pages sent to the browser, and HelpEngine::setViewer captures help requests. The last test
 * checks minimizedIconPosition's arithmetic alone.
 */
#include "dialogcore/PageAddress.h"
#include "framework/HelpEngine.h"
#include "framework/WebPane.h"
#include "resources/AppIdentity.h"
#include "resources/MainMenu.h"
#include "resources/Resources.h"
#include "resources/templates/MainWindowTemplate.h"
#include "tests/support/TestSupport.h"
#include "ui/QuarnelApplication.h"
#include "ui/main/MainWindow.h"

#include <QAbstractButton>
#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using namespace MainWindowTemplate;

namespace {

// Chooses a command the way a user would: a button click or a menu item.
void choose(MainWindow& dlg, const QString& how, int id)
{
    // how is either the word button or a menu item's text, which menuAction looks up in the menu
    // bar. The id is used only for the button click.
    if (how == u"button")
        QTest::mouseClick(qobject_cast<QAbstractButton*>(dlg.control(id)), Qt::LeftButton);
    else
        menuAction(dlg.menuBar(), how)->trigger();
}

} // namespace

class TestMainWindow : public QObject
{
    Q_OBJECT

public:
    static void initMain() { Application::prepareQt(); }

private slots:
    void initTestCase() { m_app.setUpFromStartPath(QCoreApplication::applicationFilePath()); }

    void opensCentredWithFocusOnFirstButtonAndPanesInOrder()
    {
        RequestRecorder requests;
        MainWindow dlg;
        // Registered for the test's duration and cleared before dlg goes out of scope.
        m_app.setMainWindow(&dlg);
        QWidget* focused = nullptr;
        QRect geometry;
        runModal(dlg, [&] {
            // Three navigations, one per pane, must arrive before the state is read.
            QTRY_COMPARE(requests.navigations.size(), 3);
            focused = QApplication::focusWidget();
            geometry = dlg.frameGeometry();
        });
        m_app.setMainWindow(nullptr);

        QCOMPARE(focused, dlg.control(TutorialOfferButton));
        // The addresses in the order the navigations are expected to arrive.
        const QStringList expected{pageAddress(u"/guding/softindex.html"),
                                   pageAddress(u"/fengxiong/fengxiong.html"),
                                   pageAddress(u"/guding/indexbaby.html")};
        QCOMPARE(requests.navigations, expected);
        const QPoint screenCentre = QGuiApplication::primaryScreen()->availableGeometry().center();
        // Manhattan distance of at most 2 px leaves room for rounding when the window is centred.
        QVERIFY((geometry.center() - screenCentre).manhattanLength() <= 2);
    }

    void tabMovesThroughTheTabStopsInTemplateOrder()
    {
        // From each button, Tab lands on the next tab stop of the template (web panes
        // included; Tab inside a page belongs to the page).
        const QList<int> stops{TutorialOfferButton,
                               SiteCopyRequestButton,
                               AdvertisingButton,
                               RightPane,
                               HotTagsButton,
                               GeneratorButton,
                               HomePageTagsButton,
                               ListPageTagsButton,
                               ContentPageTagsButton,
                               SinglePageTagsButton,
                               DatabaseStatementsButton,
                               OtherExpertsButton,
                               BannerPane};
        MainWindow dlg;
        QList<int> reached;
        runModal(dlg, [&] {
            // The last stop has no successor, so the loop stops one short of it.
            for (qsizetype i = 0; i + 1 < stops.size(); ++i) {
                // A web pane is never a starting point, since Tab inside a page stays in the page.
                // It is still checked as the place Tab lands.
                if (qobject_cast<WebPane*>(dlg.control(stops[i])))
                    continue;
                dlg.control(stops[i])->setFocus();
                pressKey(Qt::Key_Tab);
                // controlIdHolding maps the focused widget back to its template id, so a focused
                // child of a control still counts as that control.
                reached.append(controlIdHolding(dlg, dlg.focusWidget()));
            }
        });
        QList<int> expected;
        // Mirrors the skip above: only RightPane is removed here, because BannerPane is last and
        // never a starting point.
        for (qsizetype i = 0; i + 1 < stops.size(); ++i)
            if (stops[i] != RightPane)
                expected.append(stops[i + 1]);
        QCOMPARE(reached, expected);
    }

    void commands_data()
    {
        QTest::addColumn<QString>("how"); // "button" or a menu item's text
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("message");       // expected message text, if any
        QTest::addColumn<QString>("windowCaption"); // expected tool window, if any
        QTest::addColumn<QString>("browserPath");   // expected page in the browser, if any

        // Each row fills at most one of message, window caption or browser page; rows with none
        // must open nothing modal.
        QTest::newRow("tutorial offer") << u"button"_s << int(TutorialOfferButton) << QString()
                                        << u"仿站教程介绍"_s << QString();
        QTest::newRow("copy service") << u"button"_s << int(SiteCopyRequestButton) << QString()
                                      << QString() << u"/guding/fangzhan.html"_s;
        QTest::newRow("advertising") << u"button"_s << int(AdvertisingButton)
                                     << advertisingMessage() << QString() << QString();
        QTest::newRow("hot tags button")
            << u"button"_s << int(HotTagsButton) << QString() << u"dede热门标签"_s << QString();
        // Menu rows pass the menu item's text as how, and choose then ignores the id.
        QTest::newRow("hot tags menu") << u"主页标签"_s << int(MainMenu::HomePageTags) << QString()
                                       << u"dede热门标签"_s << QString();
        QTest::newRow("generator")
            << u"button"_s << int(GeneratorButton) << QString() << u"代码生成页面"_s << QString();
        QTest::newRow("home page") << u"button"_s << int(HomePageTagsButton) << QString()
                                   << u"织梦首页标签"_s << QString();
        QTest::newRow("list page button")
            << u"button"_s << int(ListPageTagsButton) << QString() << u"对话"_s << QString();
        QTest::newRow("list page menu")
            << u"列表标签"_s << int(MainMenu::ListPageTags) << QString() << u"对话"_s << QString();
        QTest::newRow("content page button") << u"button"_s << int(ContentPageTagsButton)
                                             << QString() << u"内容页标签"_s << QString();
        QTest::newRow("content page menu") << u"内页标签"_s << int(MainMenu::ContentPageTags)
                                           << QString() << u"内容页标签"_s << QString();
        QTest::newRow("single page button") << u"button"_s << int(SinglePageTagsButton)
                                            << u"请等待更新"_s << QString() << QString();
        QTest::newRow("single page menu") << u"单页标签"_s << int(MainMenu::SinglePageTags)
                                          << u"请等待更新"_s << QString() << QString();
        QTest::newRow("database button") << u"button"_s << int(DatabaseStatementsButton)
                                         << QString() << u"数据库调用标签"_s << QString();
        QTest::newRow("database menu") << u"数据库标签"_s << int(MainMenu::DatabaseTags)
                                       << QString() << u"数据库调用标签"_s << QString();
        // Other experts and version notes must open no modal and no browser page.
        QTest::newRow("other experts")
            << u"button"_s << int(OtherExpertsButton) << QString() << QString() << QString();
        QTest::newRow("contact") << u"联系作者"_s << int(MainMenu::ContactAuthor)
                                 << contactMessage() << QString() << QString();
        QTest::newRow("version notes")
            << u"版本说明"_s << int(MainMenu::VersionNotes) << QString() << QString() << QString();
    }

    void commands()
    {
        QFETCH(QString, how);
        QFETCH(int, id);
        QFETCH(QString, message);
        QFETCH(QString, windowCaption);
        QFETCH(QString, browserPath);

        BrowserRecorder browser;
        RequestRecorder requests;
        MainWindow dlg;
        m_app.setMainWindow(&dlg);
        QString seenCaption;
        QWidget* seenOwner = nullptr;
        bool mainWindowBlocked = false;
        std::optional<MessageBoxSeen> box;
        bool anyModal = false;
        runModal(dlg, [&] {
            // withNextModal returns whether a modal appeared at all.
            anyModal = withNextModal(
                [&] { choose(dlg, how, id); },
                [&](QWidget* modal) {
                    seenCaption = modal->windowTitle();
                    seenOwner = modal->parentWidget();
                    // The modal must be the active modal widget, which keeps input away from the
                    // main window.
                    mainWindowBlocked = QApplication::activeModalWidget() == modal;
                    if (auto* messageBox = qobject_cast<QMessageBox*>(modal)) {
                        MessageBoxSeen seen{messageBox->text(), messageBox->windowTitle(),
                                            messageBox->icon()};
                        // Only the number of buttons is kept; their texts are left empty.
                        seen.buttons = QStringList(messageBox->buttons().size(), QString());
                        box = seen;
                    }
                });
        });
        m_app.setMainWindow(nullptr);

        // Checked in order: a message box, then a tool window owned by the main window, then
        // nothing modal.
        if (!message.isEmpty()) {
            QVERIFY(box.has_value());
            QCOMPARE(box->text, message);
            // Message box captions carry the application's name.
            QCOMPARE(box->caption, m_app.name());
            QCOMPARE(box->icon, QMessageBox::NoIcon);
            QCOMPARE(box->buttons.size(), 1);
        } else if (!windowCaption.isEmpty()) {
            QVERIFY(!box.has_value());
            QCOMPARE(seenCaption, windowCaption);
            QCOMPARE(seenOwner, &dlg);
            QVERIFY(mainWindowBlocked);
        } else {
            QVERIFY(!anyModal);
        }
        // At most one page may reach the browser, and only the row's own page.
        const QList<QUrl> expectedBrowser =
            browserPath.isEmpty() ? QList<QUrl>() : QList<QUrl>{QUrl(pageAddress(browserPath))};
        QCOMPARE(browser.opened, expectedBrowser);
    }

    void enterPressesTheFocusedButton()
    {
        MainWindow dlg;
        m_app.setMainWindow(&dlg);
        std::optional<MessageBoxSeen> box;
        runModal(dlg, [&] {
            dlg.control(AdvertisingButton)->setFocus();
            // Return on the focused advertising button shows its message instead of ending the
            // main window.
            box = captureMessageBox([] { pressKey(Qt::Key_Return); });
        });
        m_app.setMainWindow(nullptr);
        QVERIFY(box.has_value());
        QCOMPARE(box->text, advertisingMessage());
    }

    void carriesTheProgramIcon()
    {
        MainWindow dlg;
        QIcon shown;
        runModal(dlg, [&] { shown = dlg.windowIcon(); });
        QVERIFY(!shown.isNull());
        // A 32x32 pixmap must be obtainable, not just a non-null icon.
        QVERIFY(!shown.pixmap(32, 32).isNull());
    }

    void escapeEndsTheMainWindow()
    {
        MainWindow dlg;
        bool stillOpen = true;
        const int result = runModal(dlg, [&] {
            dlg.control(HotTagsButton)->setFocus();
            pressKey(Qt::Key_Escape);
            stillOpen = dlg.isVisible();
        });
        QVERIFY(!stillOpen);
        // Esc ends the main window with end code 2, the code the generator test expects for
        // Cancel.
        QCOMPARE(result, 2);
    }

    void systemMenuEndsWithTheAboutItem()
    {
        MainWindow dlg;
        m_app.setMainWindow(&dlg);
        QString aboutCaption;
        QList<QAction*> items;
        runModal(dlg, [&] {
            items = dlg.systemMenu()->actions();
            withNextModal([&] { items.last()->trigger(); },
                          [&](QWidget* modal) { aboutCaption = modal->windowTitle(); });
        });
        m_app.setMainWindow(nullptr);
        // At least three items make index size − 2 valid and leave at least one item before the
        // separator.
        QVERIFY(items.size() >= 3);
        QVERIFY(items[items.size() - 2]->isSeparator());
        QCOMPARE(items.last()->text(), u"关于 Quarnel(&A)..."_s);
        QCOMPARE(aboutCaption, u"关于 Quarnel"_s);
    }

    void systemMenuOpensByKeyAndBackgroundClick_data()
    {
        QTest::addColumn<bool>("byKey");
        QTest::newRow("Alt+Space") << true;
        QTest::newRow("right-click on the background") << false;
    }

    void systemMenuOpensByKeyAndBackgroundClick()
    {
        // Then its mnemonic A chooses the about item.
        QFETCH(bool, byKey);
        MainWindow dlg;
        m_app.setMainWindow(&dlg);
        bool menuShown = false;
        QString aboutCaption;
        runModal(dlg, [&] {
            if (byKey) {
                pressKey(Qt::Key_Space, Qt::AltModifier);
            } else {
                // Left of the tutorial offer button, inside the client area: background only.
                QWidget* client = dlg.control(TutorialOfferButton)->parentWidget();
                // Four pixels left of the button's top-left corner. It is in the client widget's
                // coordinates, because the button's geometry is relative to its parent.
                const QPoint background =
                    dlg.control(TutorialOfferButton)->geometry().topLeft() - QPoint(4, 0);
                QContextMenuEvent event(QContextMenuEvent::Mouse, background,
                                        client->mapToGlobal(background));
                // Sent straight to the client widget, with the global position mapped from the
                // same local point.
                QApplication::sendEvent(client, &event);
            }
            menuShown = dlg.systemMenu()->isVisible();
            // A is sent to the open system menu as the about item's mnemonic.
            withNextModal([&] { QTest::keyClick(dlg.systemMenu(), Qt::Key_A); },
                          [&](QWidget* modal) { aboutCaption = modal->windowTitle(); });
        });
        m_app.setMainWindow(nullptr);
        QVERIFY(menuShown);
        QCOMPARE(aboutCaption, u"关于 Quarnel"_s);
    }

    void aboutBoxEndsWithItsButton()
    {
        MainWindow dlg;
        m_app.setMainWindow(&dlg);
        bool closedByButton = false;
        runModal(dlg, [&] {
            withNextModal([&] { dlg.systemMenu()->actions().last()->trigger(); },
                          [&](QWidget* about) {
                              // Control id 1 is the about box's button; the static_cast assumes
                              // the about box is a Dialog.
                              auto* ok = qobject_cast<QAbstractButton*>(
                                  static_cast<Dialog*>(about)->control(1));
                              QCOMPARE(ok->text(), u"确定"_s);
                              QCOMPARE(about->focusWidget(), ok);
                              // Return on the focused button must close the about box.
                              pressKey(Qt::Key_Return);
                              closedByButton = !about->isVisible();
                          });
        });
        m_app.setMainWindow(nullptr);
        QVERIFY(closedByButton);
    }

    void helpAsksForTheMainWindowTopic_data()
    {
        QTest::addColumn<bool>("byKey");
        QTest::newRow("F1") << true;
        QTest::newRow("menu item") << false;
    }

    void helpAsksForTheMainWindowTopic()
    {
        QFETCH(bool, byKey);
        QList<QPair<QString, int>> asked;
        // Stands in for the help viewer, records each request and reports success, so no real
        // viewer starts. It is reset after the window closes.
        HelpEngine::setViewer([&](const QString& file, int context) {
            asked.append({file, context});
            return true;
        });
        MainWindow dlg;
        m_app.setMainWindow(&dlg);
        runModal(dlg, [&] {
            if (byKey)
                pressKey(Qt::Key_F1);
            else
                menuAction(dlg.menuBar(), u"使用帮助"_s)->trigger();
        });
        m_app.setMainWindow(nullptr);
        HelpEngine::setViewer({});

        const QString expectedFile = helpFilePathFor(QCoreApplication::applicationFilePath());
        // The file is derived from the executable path by helpFilePathFor; exactly one request is
        // expected, with the context number compared as the literal 131174.
        QCOMPARE(asked, (QList<QPair<QString, int>>{{expectedFile, 131174}}));
    }

    void helpThatCannotStartSaysSo()
    {
        // No help file ships with the program, so the real viewer has nothing to open.
        QVERIFY(!QFileInfo::exists(m_app.helpFilePath()));
        MainWindow dlg;
        m_app.setMainWindow(&dlg);
        std::optional<MessageBoxSeen> box;
        // F1 with the real viewer must produce a warning box instead of silently failing.
        runModal(dlg, [&] { box = captureMessageBox([] { pressKey(Qt::Key_F1); }); });
        m_app.setMainWindow(nullptr);
        QVERIFY(box.has_value());
        QCOMPARE(box->text, u"启动帮助失败。"_s);
        QCOMPARE(box->icon, QMessageBox::Warning);
        QCOMPARE(box->caption, m_app.name());
        // Qt's own button text is Chinese too, whatever the user's locale.
        QCOMPARE(box->buttons, QStringList{u"确定"_s});
    }

    void minimizedIconIsCentred_data()
    {
        QTest::addColumn<QSize>("client");
        QTest::addColumn<QSize>("icon");
        QTest::addColumn<QPoint>("expected");
        // Every row matches (client − icon + 1) / 2, with division truncated toward zero: (100 −
        // 32 + 1) / 2 = 34 and (60 − 32 + 1) / 2 = 14.
        QTest::newRow("even") << QSize(100, 60) << QSize(32, 32) << QPoint(34, 14);
        // (101 − 32 + 1) / 2 = 35 and (61 − 32 + 1) / 2 = 15, so a half pixel rounds up.
        QTest::newRow("odd rounds up") << QSize(101, 61) << QSize(32, 32) << QPoint(35, 15);
        // (20 − 32 + 1) / 2 = −5 and (0 − 32 + 1) / 2 = −15, because truncation moves toward zero
        // for negative values.
        QTest::newRow("smaller than icon truncates toward zero")
            << QSize(20, 0) << QSize(32, 32) << QPoint(-5, -15);
    }

    void minimizedIconIsCentred()
    {
        QFETCH(QSize, client);
        QFETCH(QSize, icon);
        QFETCH(QPoint, expected);
        QCOMPARE(minimizedIconPosition(client, icon), expected);
    }

private:
    // One application setup object, shared by every test in this class.
    QuarnelApplication m_app;
};

QTEST_MAIN(TestMainWindow)
#include "tst_MainWindow.moc"
