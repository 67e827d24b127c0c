#include "framework/WebPane.h"

#include "framework/ConfinedPage.h"

#include <QApplication>
#include <QChildEvent>
#include <QCoreApplication>
#include <QDialog>
#include <QEvent>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLibraryInfo>
#include <QPointer>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>
#include <QWebEngineProfile>
#include <QWebEngineView>

#include <functional>

using namespace Qt::Literals::StringLiterals;

namespace {

// The engine renders in a helper process; without it Qt would abort the whole program, so
// a pane is refused instead.
QString helperProcessPath()
{
    QString configured = qEnvironmentVariable("QTWEBENGINEPROCESS_PATH");
    if (!configured.isEmpty())
        return configured;
    return QLibraryInfo::path(QLibraryInfo::LibraryExecutablesPath) + u"/QtWebEngineProcess"_s;
}

// Runs work queued for a window once its first frame is on screen, in the order it was
// queued: the engine's start-up then waits for the window's controls instead of the other
// way round.
class AfterFirstPaint : public QObject
{
    static inline const QString kName = u"AfterFirstPaint"_s;

public:
    static void queue(QWidget* window, QWidget* requester, std::function<void()> work)
    {
        auto* waiting = static_cast<AfterFirstPaint*>(
            window->findChild<QObject*>(kName, Qt::FindDirectChildrenOnly));
        if (!waiting)
            waiting = new AfterFirstPaint(window);
        waiting->m_work.append({requester, std::move(work)});
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            // Posted, so that it runs once this paint has been flushed to the screen.
            QTimer::singleShot(0, this, &AfterFirstPaint::runAll);
        }
        return false;
    }

private:
    explicit AfterFirstPaint(QWidget* window) : QObject(window)
    {
        setObjectName(kName);
        window->installEventFilter(this);
    }

    void runAll()
    {
        setObjectName(QString()); // what is queued from now on waits for a paint of its own
        for (const auto& [requester, work] : std::as_const(m_work))
            if (requester)
                work();
        deleteLater();
    }

    QList<std::pair<QPointer<QWidget>, std::function<void()>>> m_work;
};

// The one dialog an engine view makes: the colour chooser of an <input type=color>.
bool isChooser(const QObject* viewPart)
{
    return viewPart->isWidgetType() &&
           static_cast<const QWidget*>(viewPart)->windowType() == Qt::Dialog;
}

} // namespace

WebPane* WebPane::create(QWidget* parent, QString& error)
{
    const QString helper = helperProcessPath();
    if (!QFileInfo(helper).isExecutable()) {
        error = u"the web engine cannot start: %1 is missing"_s.arg(helper);
        return nullptr;
    }
    return new WebPane(parent);
}

WebPane::WebPane(QWidget* parent) : QWidget(parent)
{
    // The engine's own colour for a page not yet drawn, so the view's arrival does not flash.
    setAutoFillBackground(true);
    QPalette blank = palette();
    blank.setColor(QPalette::Window, Qt::white);
    setPalette(blank);
}

void WebPane::navigate(const QString& address)
{
    m_address = address;
    if (m_view)
        m_view->load(QUrl(m_address));
    else if (window()->isVisible())
        showPage();
    else
        AfterFirstPaint::queue(window(), this, [this] {
            if (!m_view)
                showPage();
        });
}

void WebPane::showPage()
{
    m_view = new QWebEngineView(this);
    auto* page = new ConfinedPage(sharedProfile(), m_view);
    connect(page, &QWebEnginePage::renderProcessTerminated, this, &WebPane::reloadAfterCrash);
    m_view->installEventFilter(this);
    m_view->setPage(page);
    m_view->setFocusPolicy(focusPolicy());
    auto* fill = new QVBoxLayout(this);
    fill->setContentsMargins(QMargins());
    fill->addWidget(m_view);
    m_view->load(QUrl(m_address));
    // Keyboard focus given to the pane goes into the page from now on.
    setFocusProxy(m_view);
}

bool WebPane::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_view && event->type() == QEvent::ChildAdded) {
        QObject* child = static_cast<QChildEvent*>(event)->child();
        if (child->isWidgetType())
            watchViewPart(static_cast<QWidget*>(child));
    } else if (event->type() == QEvent::Show && isChooser(watched)) {
        turnDownChooser(static_cast<QWidget*>(watched));
    } else if (watched != m_view && !isChooser(watched) &&
               (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress)) {
        // The user's copy and cut are the program's own (see ConfinedPage::triggerAction),
        // never the engine's.
        auto* key = static_cast<QKeyEvent*>(event);
        const bool copy = key->matches(QKeySequence::Copy);
        if (copy || key->matches(QKeySequence::Cut)) {
            if (event->type() == QEvent::KeyPress)
                m_view->page()->triggerAction(copy ? QWebEnginePage::Copy : QWebEnginePage::Cut);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void WebPane::watchViewPart(QWidget* part)
{
    // The view opens the colour chooser of an <input type=color> as a dialog of its own, the
    // only dialog it ever makes. The page limits refuse the ways a page asks for it, but a
    // page can borrow an unrefused showPicker from a frame made a moment ago, so the dialog
    // itself is kept off the screen and from being modal, and turned down once it is open.
    // Any other part is where the view takes the keyboard.
    if (isChooser(part))
        part->setAttribute(Qt::WA_DontShowOnScreen);
    else if (part->isWindow())
        return;
    part->installEventFilter(this);
}

void WebPane::turnDownChooser(QWidget* chooser)
{
    // On its way to the screen, so that it is never counted as modal.
    chooser->setWindowModality(Qt::NonModal);
    QTimer::singleShot(0, chooser, [chooser, owner = QPointer<QWidget>(window())] {
        if (auto* dialog = qobject_cast<QDialog*>(chooser))
            dialog->reject();
        // The window it would have taken the keyboard from gets it back.
        if (owner && !QApplication::activeWindow())
            owner->activateWindow();
    });
}

void WebPane::reloadAfterCrash(QWebEnginePage::RenderProcessTerminationStatus status)
{
    // Only once: a page that brings its renderer down every time would otherwise reload
    // for ever.
    if (status == QWebEnginePage::NormalTerminationStatus || m_reloadedAfterCrash)
        return;
    m_reloadedAfterCrash = true;
    // After the engine has finished with the dead process, not from inside its notice.
    QTimer::singleShot(0, m_view, [this] { m_view->load(QUrl(m_address)); });
}

QWebEngineProfile* WebPane::sharedProfile()
{
    // A profile without a storage name is off the record.
    static QWebEngineProfile* profile = [] {
        auto* created = new QWebEngineProfile(QCoreApplication::instance());
        ConfinedPage::restrictProfile(created);
        return created;
    }();
    return profile;
}
