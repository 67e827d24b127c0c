// The soak loop of the test suite on a release build, measured: for every tool window, the
// memory of the whole process tree (web engine helpers included) after 10 and after 200
// openings, and the growth per opening in between. A bare QDialog with the same number of
// web views, opened and closed in the same run, gives the engine's own share to compare.
// Prints one table; see bench/README.md.

#include "app/QuarnelApplication.h"
#include "tests/support/TestSupport.h"
#include "tests/support/WindowCycles.h"
#include "ui/main/MainWindow.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QTimer>
#include <QWebEngineProfile>
#include <QWebEngineView>

#include <cstdio>
#include <functional>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int kWarmCycles = 10;
constexpr int kCycles = 200;

struct Memory
{
    double treeKiB = 0; // summed Pss of the process and all its descendants
    double mainKiB = 0; // Pss of the process itself
    int processes = 0;
};

double pssKiB(qint64 pid)
{
    QFile rollup(u"/proc/"_s + QString::number(pid) + u"/smaps_rollup"_s);
    if (!rollup.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : rollup.readAll().split('\n'))
        if (line.startsWith("Pss:"))
            return line.simplified().split(' ').value(1).toDouble();
    return 0;
}

Memory processTreeMemory(qint64 root)
{
    QHash<qint64, QList<qint64>> children;
    const QStringList pids = QDir(u"/proc"_s).entryList(QDir::Dirs);
    for (const QString& pid : pids) {
        QFile stat(u"/proc/"_s + pid + u"/stat"_s);
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        const QByteArray line = stat.readAll();
        const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
        if (fields.size() > 1)
            children[fields[1].toLongLong()].append(pid.toLongLong());
    }
    Memory memory;
    memory.mainKiB = pssKiB(root);
    QList<qint64> todo{root};
    while (!todo.isEmpty()) {
        const qint64 pid = todo.takeLast();
        todo += children.value(pid);
        memory.treeKiB += pssKiB(pid);
        ++memory.processes;
    }
    return memory;
}

// Renderers of closed pages exit a moment after the closing: wait until the process tree
// has kept its size for two seconds (at most twenty), then read it.
Memory settledMemory()
{
    const qint64 self = QCoreApplication::applicationPid();
    int processes = -1;
    for (int waited = 0, stable = 0; waited < 40 && stable < 4; ++waited) {
        QEventLoop settle;
        QTimer::singleShot(500, &settle, &QEventLoop::quit);
        settle.exec();
        const int now = processTreeMemory(self).processes;
        stable = now == processes ? stable + 1 : 0;
        processes = now;
    }
    return processTreeMemory(self);
}

struct Row
{
    QString name;
    int panes;
    Memory after10;
    Memory after200;
    double treePerCycle() const
    {
        return (after200.treeKiB - after10.treeKiB) / (kCycles - kWarmCycles);
    }
    double mainPerCycle() const
    {
        return (after200.mainKiB - after10.mainKiB) / (kCycles - kWarmCycles);
    }
};

Row measure(const QString& name, int panes, const std::function<void()>& oneCycle)
{
    Row row{name, panes, {}, {}};
    for (int done = 1; done <= kCycles; ++done) {
        oneCycle();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (done == kWarmCycles)
            row.after10 = settledMemory();
    }
    row.after200 = settledMemory();
    return row;
}

// A bare dialog with `panes` web views loading an address of the same site, nothing else.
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

} // namespace

int main(int argc, char** argv)
{
    Application::prepareQt();
    QApplication qtApp(argc, argv);
    QuarnelApplication app;
    app.setUpFromStartPath(QCoreApplication::applicationFilePath());

    // The same as the soak test: no network, no system browser.
    RequestRecorder requests;
    BrowserRecorder browser;
    QWebEngineProfile bareProfile; // off the record, like the panes' own
    bareProfile.setUrlRequestInterceptor(&requests);

    QList<Row> rows;
    MainWindow mainWindow;
    app.setMainWindow(&mainWindow);
    runModal(mainWindow, [&] {
        for (const ToolWindowVisit& visit : toolWindowVisits())
            rows.append(
                measure(visit.name, visit.panes(), [&] { cycleToolWindow(mainWindow, visit, 1); }));
        for (int panes : {1, 2})
            rows.append(measure(u"bare dialog, %1 pane(s)"_s.arg(panes), panes,
                                [&] { openBareDialog(panes, &bareProfile); }));
    });
    app.setMainWindow(nullptr);

    std::printf("| window | panes | tree Pss after %d / %d, MiB | growth per opening, KiB: "
                "tree | main process | main process vs bare dialog |\n"
                "|---|---|---|---|---|---|\n",
                kWarmCycles, kCycles);
    auto bareFor = [&rows](int panes) {
        for (const Row& r : rows)
            if (r.name.startsWith(u"bare"_s) && r.panes == panes)
                return r.mainPerCycle();
        return 0.0;
    };
    for (const Row& r : rows) {
        const bool compared = r.panes > 0 && !r.name.startsWith(u"bare"_s);
        const double bare = compared ? bareFor(r.panes) : 0;
        const QString ratio =
            compared && bare > 0 ? u"%1x"_s.arg(r.mainPerCycle() / bare, 0, 'f', 2) : u"-"_s;
        std::printf("| %s | %d | %.1f / %.1f | %.1f | %.1f | %s |\n", qPrintable(r.name), r.panes,
                    r.after10.treeKiB / 1024, r.after200.treeKiB / 1024, r.treePerCycle(),
                    r.mainPerCycle(), qPrintable(ratio));
    }
    return 0;
}
