/*
 * Drives WebPane widgets inside a real window and checks, through the Qt WebEngine view each pane
 * creates, when views appear, where they sit, where focus goes and how panes recover from a killed
 * renderer. Each test first creates a RequestRecorder, builds its window on the stack with panes
 * from makePane, and waits on the engine for up to kEngineTimeoutMs. The test reads the requested
 * addresses from the recorder's navigations list. EventLog watches the window and the panes, so
 * the first paint can be ordered against view creation. rendererOf turns a pane into a renderer
 * process id, which is 0 while the pane has no view.
 */
#include "framework/Application.h"
#include "framework/WebPane.h"
#include "tests/support/TestSupport.h"

#include <QApplication>
#include <QEvent>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <algorithm>
#include <csignal>

using namespace Qt::Literals::StringLiterals;

namespace {

// Two distinct addresses, so each pane's request can be told apart in requests.navigations.
const QString kFirstAddress = u"http://pane.test/first.html"_s;
const QString kSecondAddress = u"http://pane.test/second.html"_s;

// The engine starts its helper processes on first use; a busy machine can take a while.
constexpr int kEngineTimeoutMs = 15000;

// Notes, in order, each paint of the window and each widget (a view) arriving in a pane.
class EventLog : public QObject
{
public:
    // The filter goes on the window and on each listed pane. A widget child added to any of them
    // counts as a view, so the panes must already be parented before the log is built, or their
    // own arrival on the window would be logged.
    EventLog(QWidget* window, const QList<QWidget*>& panes)
    {
        window->installEventFilter(this);
        for (QWidget* pane : panes)
            pane->installEventFilter(this);
        m_window = window;
    }

    QStringList seen;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Only paints of the window count; paints of the panes go unrecorded.
        if (watched == m_window && event->type() == QEvent::Paint)
            seen.append(u"paint"_s);
        else if (event->type() == QEvent::ChildAdded &&
                 static_cast<QChildEvent*>(event)->child()->isWidgetType())
            seen.append(u"view"_s);
        // Returning false lets every event go on to its target, so the log only observes.
        return false;
    }

private:
    QObject* m_window = nullptr;
};

// Creates a pane as a child of window and places it. A failed create ends the whole run through
// qFatal with the reported error, since no later check makes sense without a pane.
WebPane* makePane(QWidget* window, const QRect& place)
{
    QString error;
    WebPane* pane = WebPane::create(window, error);
    if (!pane)
        qFatal("no web pane: %s", qPrintable(error));
    pane->setGeometry(place);
    return pane;
}

// A missing view gives 0, so the "> 0" waits below hold off until every pane has both a view and a
// process.
qint64 rendererOf(const WebPane* pane)
{
    return pane->view() ? pane->view()->page()->renderProcessPid() : 0;
}

} // namespace

class TestWebPaneLifecycle : public QObject
{
    Q_OBJECT

public:
    // QTEST_MAIN calls initMain before it creates the QApplication, so this setup runs before Qt
    // starts.
    static void initMain() { Application::prepareQt(); }

private slots:
    // Three panes share one window: two are navigated in reverse order before the window shows,
    // and one is never navigated.
    void viewsComeAfterTheFirstPaintInNavigationOrder()
    {
        RequestRecorder requests;
        QWidget window;
        window.resize(400, 300);
        WebPane* upper = makePane(&window, {10, 10, 380, 120});
        WebPane* lower = makePane(&window, {10, 140, 380, 120});
        WebPane* never = makePane(&window, {10, 270, 380, 20});
        EventLog log(&window, {upper, lower, never});

        // The window navigates before it shows, the lower pane first.
        lower->navigate(kSecondAddress);
        upper->navigate(kFirstAddress);
        // Navigating a window that is not yet shown creates no view.
        QVERIFY(!upper->view());
        QVERIFY(!lower->view());

        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Waits until both panes have asked for their addresses.
        QTRY_COMPARE_WITH_TIMEOUT(requests.navigations.size(), 2, kEngineTimeoutMs);

        // Requests follow the order of the navigate calls, lower first, not the order in which the
        // panes were made.
        QCOMPARE(requests.navigations, (QStringList{kSecondAddress, kFirstAddress}));
        QVERIFY(upper->view() && lower->view());
        QCOMPARE(upper->view()->page()->requestedUrl().toString(), kFirstAddress);
        QCOMPARE(lower->view()->page()->requestedUrl().toString(), kSecondAddress);
        // A paint as the first logged event means neither view existed before the window first
        // painted; on failure the joined log is shown.
        QVERIFY2(log.seen.value(0) == u"paint"_s, qPrintable(log.seen.join(u' ')));
        // Exactly two views, one per navigated pane and none for the pane called never.
        QCOMPARE(log.seen.count(u"view"_s), 2);
        // The views fill their panes.
        QCOMPARE(upper->view()->geometry(), upper->rect());
        QCOMPARE(lower->view()->geometry(), lower->rect());
        // A pane never navigated keeps its place and makes no view.
        QVERIFY(never->isVisible());
        QCOMPARE(never->geometry(), QRect(10, 270, 380, 20));
        QVERIFY(!never->view());
    }

    // Unlike the first test, the window is exposed before navigate, so the view must exist right
    // after the call returns.
    void aShownWindowsPaneShowsItsPageAtOnce()
    {
        RequestRecorder requests;
        QWidget window;
        window.resize(300, 200);
        WebPane* pane = makePane(&window, {0, 0, 300, 200});
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        pane->navigate(kFirstAddress);
        QVERIFY(pane->view());
        QTRY_COMPARE_WITH_TIMEOUT(requests.navigations, QStringList{kFirstAddress},
                                  kEngineTimeoutMs);
    }

    void focusGivenToAPaneGoesIntoItsPage()
    {
        RequestRecorder requests;
        QWidget window;
        window.resize(300, 200);
        WebPane* pane = makePane(&window, {0, 0, 300, 200});
        // StrongFocus lets setFocus land on the pane itself while it still has no view.
        pane->setFocusPolicy(Qt::StrongFocus);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.activateWindow();
        // Focus only moves inside an active window, so the test waits for activation first.
        QVERIFY(QTest::qWaitForWindowActive(&window));

        // Before any page the pane itself holds the focus; the page takes it over.
        pane->setFocus();
        // Focus changes arrive through events, hence the retrying check.
        QTRY_VERIFY(pane->hasFocus());
        pane->navigate(kFirstAddress);
        // Passes when focus sits on the view itself or on any widget inside it.
        QTRY_VERIFY(pane->view()->isAncestorOf(QApplication::focusWidget()) ||
                    QApplication::focusWidget() == pane->view());
    }

    // Kills the shared renderer twice: the first death must reload each page once, and the second
    // must trigger no reload.
    void aKilledRendererBringsThePagesBackOnce()
    {
        RequestRecorder requests;
        QWidget window;
        window.resize(400, 300);
        WebPane* upper = makePane(&window, {0, 0, 400, 140});
        WebPane* lower = makePane(&window, {0, 150, 400, 140});
        upper->navigate(kFirstAddress);
        lower->navigate(kSecondAddress);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTRY_COMPARE_WITH_TIMEOUT(requests.navigations.size(), 2, kEngineTimeoutMs);
        // Waits for real process ids in both panes, not just for the requests.
        QTRY_VERIFY_WITH_TIMEOUT(rendererOf(upper) > 0 && rendererOf(lower) > 0, kEngineTimeoutMs);
        // One renderer serves both panes.
        QCOMPARE(rendererOf(upper), rendererOf(lower));

        // Only the upper page is watched; because both panes share one renderer, its termination
        // stands for both.
        QSignalSpy ended(upper->view()->page(), &QWebEnginePage::renderProcessTerminated);
        const qint64 first = rendererOf(upper);
        // kill returning 0 confirms that the signal was sent to that process id.
        QCOMPARE(::kill(pid_t(first), SIGKILL), 0);
        QVERIFY(ended.wait(kEngineTimeoutMs));
        // The first argument of the first emission carries the termination status.
        QCOMPARE(ended.first().first().value<QWebEnginePage::RenderProcessTerminationStatus>(),
                 QWebEnginePage::KilledTerminationStatus);

        // Each pane asks for its own address again, once.
        QTRY_COMPARE_WITH_TIMEOUT(requests.navigations.size(), 4, kEngineTimeoutMs);
        // The reloads are sorted because the two panes may ask in either order.
        QStringList again = requests.navigations.mid(2);
        std::sort(again.begin(), again.end());
        QCOMPARE(again, (QStringList{kFirstAddress, kSecondAddress}));
        // A positive id that differs from the killed one shows a fresh renderer took over.
        QTRY_VERIFY_WITH_TIMEOUT(rendererOf(upper) > 0 && rendererOf(upper) != first,
                                 kEngineTimeoutMs);

        // A second death is left alone: no reload loop. A reload would be asked for as soon
        // as the death is noticed, so before a navigation queued behind that notice.
        QCOMPARE(::kill(pid_t(rendererOf(upper)), SIGKILL), 0);
        QVERIFY(ended.wait(kEngineTimeoutMs));
        const QString sentinel = u"http://pane.test/sentinel.html"_s;
        QTimer::singleShot(0, lower, [lower, sentinel] { lower->navigate(sentinel); });
        QTRY_VERIFY_WITH_TIMEOUT(requests.navigations.contains(sentinel), kEngineTimeoutMs);
        // A single entry after the first four, the sentinel, shows that no pane reloaded after the
        // second death.
        QCOMPARE(requests.navigations.mid(4), QStringList{sentinel});
    }
};

QTEST_MAIN(TestWebPaneLifecycle)
#include "tst_WebPaneLifecycle.moc"
