// Every tool window opened from the main window and closed again, many times over, with a
// click on every choice in between: the real windows, panes and engine, no stand-ins. Run
// under the sanitizer build, LeakSanitizer checks what the openings leave behind.
// QUARNEL_SOAK_CYCLES sets the openings per window (200 when unset).

#include "tests/support/TestSupport.h"
#include "tests/support/WindowCycles.h"
#include "ui/QuarnelApplication.h"
#include "ui/main/MainWindow.h"

#include <QApplication>
#include <QTest>

namespace {

int cyclesPerWindow()
{
    bool ok = false;
    const int cycles = qEnvironmentVariableIntValue("QUARNEL_SOAK_CYCLES", &ok);
    return ok && cycles > 0 ? cycles : 200;
}

} // namespace

class TestSoak : public QObject
{
    Q_OBJECT

public:
    static void initMain() { Application::prepareQt(); }

private slots:
    void initTestCase() { m_app.setUpFromStartPath(QCoreApplication::applicationFilePath()); }

    void everyToolWindowOpensAndClosesAgainAndAgain_data()
    {
        QTest::addColumn<int>("visit");
        QTest::addColumn<int>("browserOpeningsPerCycle"); // its buttons for the system browser

        const QList<ToolWindowVisit> visits = toolWindowVisits();
        for (int i = 0; i < visits.size(); ++i) {
            const bool buyButton = visits[i].name == QLatin1String("tutorial offer");
            QTest::newRow(qPrintable(visits[i].name)) << i << (buyButton ? 1 : 0);
        }
    }

    void everyToolWindowOpensAndClosesAgainAndAgain()
    {
        QFETCH(int, visit);
        QFETCH(int, browserOpeningsPerCycle);
        const int cycles = cyclesPerWindow();

        RequestRecorder requests;
        BrowserRecorder browser;
        MainWindow mainWindow;
        m_app.setMainWindow(&mainWindow);
        qsizetype windowsBefore = 0;
        qsizetype windowsAfter = 0;
        qsizetype childrenBefore = 0;
        qsizetype childrenAfter = 0;
        int appeared = 0;
        runModal(mainWindow, [&] {
            // The main window's panes make their views after its first paint; count once
            // they have them.
            QVERIFY(waitForPaneViews(&mainWindow));
            windowsBefore = QApplication::topLevelWidgets().size();
            childrenBefore = mainWindow.findChildren<QObject*>().size();
            appeared = cycleToolWindow(mainWindow, toolWindowVisits()[visit], cycles);
            windowsAfter = QApplication::topLevelWidgets().size();
            childrenAfter = mainWindow.findChildren<QObject*>().size();
        });
        m_app.setMainWindow(nullptr);

        QCOMPARE(appeared, cycles);
        // Nothing of an opening outlives it: no window, no object left on the main window.
        QCOMPARE(windowsAfter, windowsBefore);
        QCOMPARE(childrenAfter, childrenBefore);
        QCOMPARE(browser.opened.size(), qsizetype(cycles) * browserOpeningsPerCycle);
    }

private:
    QuarnelApplication m_app;
};

QTEST_MAIN(TestSoak)
#include "tst_Soak.moc"
