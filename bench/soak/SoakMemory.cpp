// One subject of the soak memory benchmark in a process of its own: the soak loop of the test
// suite (tests/support/WindowCycles) on one tool window, or a bare QDialog with one or two
// plain web views, opened again and again from Quarnel's main window. It measures nothing
// itself: at each reading point it says so on stdout, with the web views shown so far, and keeps
// its event loop running until a line arrives on stdin, so that bench/soak_memory.py reads the
// process tree from outside once it has settled. See bench/README.md.
//
//   quarnel_soak_memory --list                  every tool window: name<TAB>panes
//   quarnel_soak_memory --window NAME | --bare PANES [--shared-profile] [--openings N] [--warm N]

#include "framework/WebPane.h"
#include "tests/support/TestSupport.h"
#include "tests/support/WindowCycles.h"
#include "ui/QuarnelApplication.h"
#include "ui/main/MainWindow.h"

#include <QApplication>
#include <QDialog>
#include <QEventLoop>
#include <QSocketNotifier>
#include <QWebEngineProfile>
#include <QWebEngineView>

#include <algorithm>
#include <cstdio>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Web views shown so far, the main window's own included: shows that the openings measured
// really had their panes (a pane makes its view only once its window has painted).
class ViewCounter : public QObject
{
public:
    int shown = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && qobject_cast<QWebEngineView*>(watched))
            ++shown;
        return false;
    }
};

// Tells the driver that `openings` are done and waits, with the event loop running (renderers
// exit and deferred deletions happen meanwhile), until it has read the memory.
void readingPoint(int openings, int viewsShown)
{
    std::printf("reading %d views %d\n", openings, viewsShown);
    std::fflush(stdout);
    QEventLoop wait;
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, &wait, [&wait] {
        char buffer[64];
        if (::read(STDIN_FILENO, buffer, sizeof buffer) >= 0)
            wait.quit();
    });
    wait.exec();
}

// A bare dialog with `panes` plain web views loading an address of the same site, nothing
// of ours.
void openBareDialog(int panes, QWebEngineProfile* profile)
{
    withNextModal(
        [&] {
            QDialog dialog;
            for (int i = 0; i < panes; ++i) {
                auto* view = new QWebEngineView(&dialog);
                view->setPage(new QWebEnginePage(profile, view));
                view->setGeometry(0, 200 * i, 400, 200);
                view->load(QUrl(u"http://www.example.com/wawa/ziwei.html"_s));
            }
            dialog.exec();
        },
        [](QWidget*) {});
}

int usage()
{
    std::fprintf(stderr, "usage: quarnel_soak_memory --list | --window NAME | --bare PANES "
                         "[--shared-profile] "
                         "[--openings N] [--warm N]\n");
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    Application::prepareQt();
    QApplication qtApp(argc, argv);
    const QStringList args = QCoreApplication::arguments().mid(1);
    auto option = [&args](const QString& name) {
        const qsizetype at = args.indexOf(name);
        return at >= 0 && at + 1 < args.size() ? args[at + 1] : QString();
    };

    const QList<ToolWindowVisit> visits = toolWindowVisits();
    if (args.contains(u"--list"_s)) {
        for (const ToolWindowVisit& visit : visits)
            std::printf("%s\t%d\n", qPrintable(visit.name), visit.panes());
        return 0;
    }
    const int openings = option(u"--openings"_s).isEmpty() ? 200 : option(u"--openings"_s).toInt();
    const int warm = option(u"--warm"_s).isEmpty() ? 10 : option(u"--warm"_s).toInt();
    const int barePanes = option(u"--bare"_s).toInt();
    const auto visit = std::find_if(visits.begin(), visits.end(), [&](const ToolWindowVisit& v) {
        return v.name == option(u"--window"_s);
    });
    if ((visit == visits.end()) == (barePanes <= 0) || warm < 1 || openings <= warm)
        return usage();

    QuarnelApplication app;
    app.setUpFromStartPath(QCoreApplication::applicationFilePath());

    // The same as the soak test: no network, no system browser.
    RequestRecorder requests;
    BrowserRecorder browser;
    QWebEngineProfile bareProfile; // off the record, like the panes' own
    bareProfile.setUrlRequestInterceptor(&requests);
    // With --shared-profile the bare views use the panes' profile instead, so that they share
    // the one renderer that also serves the main window's panes.
    QWebEngineProfile* bareViewsProfile =
        args.contains(u"--shared-profile"_s) ? WebPane::sharedProfile() : &bareProfile;

    ViewCounter views;
    qtApp.installEventFilter(&views);
    MainWindow mainWindow;
    app.setMainWindow(&mainWindow);
    auto oneOpening = [&] {
        if (visit != visits.end()) {
            cycleToolWindow(mainWindow, *visit, 1);
            return;
        }
        openBareDialog(barePanes, bareViewsProfile);
        // As cycleToolWindow does after each closing.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    };
    runModal(mainWindow, [&] {
        // The main window's own panes make their views after its first paint.
        if (!waitForPaneViews(&mainWindow))
            std::fprintf(stderr, "the main window's panes made no views\n");
        for (int done = 1; done <= openings; ++done) {
            oneOpening();
            if (done == warm)
                readingPoint(done, views.shown);
        }
        readingPoint(openings, views.shown);
    });
    app.setMainWindow(nullptr);
    return 0;
}
