// Opens each tool window by a real click on its main-window button and reports how soon it
// is on screen and how soon its panes show their pages, either in Quarnel itself or in a
// bare Qt program whose dialogs have the same size and the same panes. Between the steps it
// asks the harness on stdin to read the process tree's memory: before the click, with the
// window open, and after it has closed.
//
//   quarnel_toolwindow_bench quarnel|bare

#include "dialogcore/DialogUnits.h"
#include "framework/Application.h"
#include "framework/TemplateBuilder.h"
#include "resources/Resources.h"
#include "resources/templates/ArticleListGeneratorTemplate.h"
#include "resources/templates/ContentPageTagsTemplate.h"
#include "resources/templates/DatabaseStatementsTemplate.h"
#include "resources/templates/HomePageTagsTemplate.h"
#include "resources/templates/HotTagsTemplate.h"
#include "resources/templates/ListPageTagsTemplate.h"
#include "resources/templates/MainWindowTemplate.h"
#include "resources/templates/TutorialOfferTemplate.h"
#include "ui/QuarnelApplication.h"
#include "ui/main/MainWindow.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QHash>
#include <QImage>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <QWebEngineView>
#include <QWindow>

#include <cstdio>
#include <functional>
#include <iostream>
#include <string>

using namespace Qt::Literals::StringLiterals;

namespace {

struct ToolWindow
{
    int button; // on the main window
    int templateNumber;
};

const ToolWindow kToolWindows[] = {
    {MainWindowTemplate::TutorialOfferButton, TutorialOfferTemplate::Number},
    {MainWindowTemplate::HotTagsButton, HotTagsTemplate::Number},
    {MainWindowTemplate::GeneratorButton, ArticleListGeneratorTemplate::Number},
    {MainWindowTemplate::HomePageTagsButton, HomePageTagsTemplate::Number},
    {MainWindowTemplate::ListPageTagsButton, ListPageTagsTemplate::Number},
    {MainWindowTemplate::ContentPageTagsButton, ContentPageTagsTemplate::Number},
    {MainWindowTemplate::DatabaseStatementsButton, DatabaseStatementsTemplate::Number},
};

constexpr int kSettleMs = 1000;
constexpr int kTimeoutMs = 30000;

// Runs the event loop until the condition holds, looking every few milliseconds; unlike
// QTest::qWaitFor it never sleeps, which would hold back the engine's own work on this
// thread. Returns whether the condition came true in time.
bool waitUntil(const std::function<bool()>& condition, int timeoutMs)
{
    QElapsedTimer waited;
    waited.start();
    QEventLoop loop;
    QTimer look;
    QObject::connect(&look, &QTimer::timeout, &loop, [&] {
        if (condition() || waited.elapsed() > timeoutMs)
            loop.quit();
    });
    look.start(2);
    if (!condition())
        loop.exec();
    return condition();
}

// Tells the harness what to read and waits until it has.
void askHarness(const char* what, const QString& caption)
{
    std::printf("measure %s %s\n", what, qPrintable(caption));
    std::fflush(stdout);
    std::string done;
    std::getline(std::cin, done);
}

// Whether the view shows a page: anything but one colour. The view is drawn into an image
// kept for it from one look to the next: a fresh image every look (as `grab()` makes) can
// cost fresh memory pages from the system every time, some 5 ms a look for the largest
// pane here, and that time is taken from the engine, whose browser side runs on this same
// thread, so the measuring itself held the page back by half a second.
bool showsPage(QWebEngineView* view)
{
    static QHash<const QObject*, QImage> canvases;
    auto canvas = canvases.find(view);
    if (canvas == canvases.end()) {
        canvas = canvases.insert(view, QImage());
        QObject::connect(view, &QObject::destroyed, [](QObject* gone) { canvases.remove(gone); });
    }
    if (canvas->size() != view->size())
        *canvas = QImage(view->size(), QImage::Format_RGB32);
    if (canvas->isNull())
        return false;
    view->render(&*canvas);
    const QImage& image = *canvas;
    const QRgb first = image.pixel(0, 0);
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if (line[x] != first)
                return true;
    }
    return false;
}

// The panes of a window template, in pixels of its client area.
QList<QRect> paneRects(int templateNumber)
{
    const DialogTemplate& form = *findDialogTemplate(templateNumber);
    const BaseUnits units = baseUnitsOf(templateFont(form));
    QList<QRect> rects;
    for (const ControlTemplate& control : form.controls)
        if (control.kind == ControlKind::WebPane)
            rects.append(dialogUnitsToPixels(control.rect, units));
    return rects;
}

// Whether every engine view in the window shows its page; false while there is none.
bool allShowPages(QWidget* window)
{
    const auto views = window->findChildren<QWebEngineView*>();
    if (views.isEmpty())
        return false;
    for (QWebEngineView* view : views)
        if (!showsPage(view))
            return false;
    return true;
}

// Notes when a window other than the known one first becomes exposed.
class ExposeWatch : public QObject
{
public:
    ExposeWatch(const QElapsedTimer& clock, QWindow* known) : m_clock(clock), m_known(known)
    {
        qApp->installEventFilter(this);
    }
    qint64 exposedAt() const { return m_exposedAt; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Expose && m_exposedAt < 0) {
            auto* window = qobject_cast<QWindow*>(watched);
            if (window && window != m_known && window->isExposed())
                m_exposedAt = m_clock.elapsed();
        }
        return false;
    }

private:
    const QElapsedTimer& m_clock;
    QWindow* m_known;
    qint64 m_exposedAt = -1;
};

// Clicks the button and, inside the window it opens, waits for its panes' pages, then
// closes it. `panes`: how many panes the window has.
void measureOpening(QWidget* mainWindow, QAbstractButton* button, int panes)
{
    QElapsedTimer clock;
    ExposeWatch watch(clock, mainWindow->windowHandle());
    QString caption;
    qint64 panesAt = -1;
    QTimer inModal;
    inModal.setSingleShot(true);
    QObject::connect(&inModal, &QTimer::timeout, [&] {
        QPointer<QWidget> window = QApplication::activeModalWidget();
        if (!window || window == mainWindow)
            return;
        caption = window->windowTitle();
        if (!waitUntil([&] { return watch.exposedAt() >= 0; }, kTimeoutMs))
            std::fprintf(stderr, "%s never showed\n", qPrintable(caption));
        // The views may come after the first paint: wait for them and for their pages.
        if (panes > 0 && waitUntil([&] { return allShowPages(window); }, kTimeoutMs))
            panesAt = clock.elapsed();
        QTest::qWait(kSettleMs);
        askHarness("opened", caption);
        window->close();
    });
    askHarness("before", button->text());
    inModal.start(0);
    clock.start();
    QTest::mouseClick(button, Qt::LeftButton);
    QTest::qWait(kSettleMs);
    std::printf("window %s viewable %lld panes %lld\n", qPrintable(caption),
                static_cast<long long>(watch.exposedAt()), static_cast<long long>(panesAt));
    askHarness("closed", caption);
}

// Waits for the main window's own panes, then opens every tool window in turn.
void measureAll(QWidget* mainWindow, const std::function<QAbstractButton*(int)>& buttonFor)
{
    if (!waitUntil([&] { return allShowPages(mainWindow); }, kTimeoutMs))
        std::fprintf(stderr, "the main window's panes never showed their pages\n");
    QTest::qWait(kSettleMs);
    for (const ToolWindow& tool : kToolWindows)
        measureOpening(mainWindow, buttonFor(tool.button), paneRects(tool.templateNumber).size());
    mainWindow->close();
}

int runQuarnel(int argc, char** argv)
{
    Application::prepareQt();
    QApplication qtApp(argc, argv);
    QuarnelApplication quarnel;
    quarnel.setUpFromStartPath(QCoreApplication::applicationFilePath());
    MainWindow window;
    quarnel.setMainWindow(&window);
    QTimer::singleShot(0, &window, [&window] {
        measureAll(&window, [&window](int id) {
            return qobject_cast<QAbstractButton*>(window.control(id));
        });
    });
    window.doModal();
    quarnel.setMainWindow(nullptr);
    return 0;
}

// A plain web view placed like a pane, showing a page of the same kind of address.
void addView(QWidget* parent, const QRect& place, int number)
{
    auto* view = new QWebEngineView(parent);
    view->setGeometry(place);
    view->load(QUrl(u"http://www.example.com/bare/page%1.html"_s.arg(number)));
}

// A bare dialog of a template's size with a web view on each of its panes.
void openBareDialog(QWidget* owner, int templateNumber)
{
    const DialogTemplate& form = *findDialogTemplate(templateNumber);
    QDialog dialog(owner);
    dialog.setWindowTitle(form.caption);
    dialog.setFixedSize(
        dialogUnitsToPixels(form.width, form.height, baseUnitsOf(templateFont(form))));
    int number = 0;
    for (const QRect& place : paneRects(templateNumber))
        addView(&dialog, place, ++number);
    dialog.exec();
}

int runBare(int argc, char** argv)
{
    // What Qt WebEngine asks of any program that uses it with OpenGL.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    QDialog window;
    window.setWindowTitle(u"Baseline"_s);
    window.setFixedSize(dialogUnitsToPixels(MainWindowTemplate::data().width,
                                            MainWindowTemplate::data().height,
                                            baseUnitsOf(templateFont(MainWindowTemplate::data()))));
    int number = 0;
    for (const QRect& place : paneRects(MainWindowTemplate::Number))
        addView(&window, place, ++number);
    QHash<int, QAbstractButton*> buttons;
    int column = 0;
    for (const ToolWindow& tool : kToolWindows) {
        auto* button = new QPushButton(QString::number(tool.templateNumber), &window);
        button->setGeometry(11 + 50 * column++, 170, 45, 24);
        QObject::connect(button, &QPushButton::clicked, &window,
                         [&window, tool] { openBareDialog(&window, tool.templateNumber); });
        buttons.insert(tool.button, button);
    }
    QTimer::singleShot(
        0, &window, [&] { measureAll(&window, [&buttons](int id) { return buttons.value(id); }); });
    window.exec();
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    const QByteArray mode = argc > 1 ? QByteArray(argv[1]) : QByteArray();
    if (mode == "quarnel")
        return runQuarnel(argc, argv);
    if (mode == "bare")
        return runBare(argc, argv);
    std::fprintf(stderr, "usage: %s quarnel|bare\n", argv[0]);
    return 2;
}
