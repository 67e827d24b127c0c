#include "framework/WebPane.h"

#include "framework/ConfinedPage.h"

#include <QApplication>
#include <QChildEvent>
#include <QCoreApplication>
#include <QDialog>
#include <QEvent>
#include <QFileInfo>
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
    const QString configured = qEnvironmentVariable("QTWEBENGINEPROCESS_PATH");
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
    m_view->setPage(page);
    m_view->installEventFilter(this);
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
    // The view opens the colour chooser of an <input type=color> as a dialog of its own, the
    // only dialog it ever makes. The page limits refuse the ways a page asks for it, but a
    // page can borrow an unrefused showPicker from a frame made a moment ago, so the dialog
    // itself is kept off the screen and from being modal, and turned down once it is open;
    // the window it would have taken the keyboard from gets it back.
    if (watched == m_view && event->type() == QEvent::ChildAdded) {
        QObject* child = static_cast<QChildEvent*>(event)->child();
        auto* widget = child->isWidgetType() ? static_cast<QWidget*>(child) : nullptr;
        if (widget && widget->windowType() == Qt::Dialog) {
            widget->setAttribute(Qt::WA_DontShowOnScreen);
            widget->installEventFilter(this);
        }
    } else if (watched != m_view && event->type() == QEvent::Show) {
        // Sent before the window is shown, so that it is never counted as modal.
        auto* widget = static_cast<QWidget*>(watched);
        widget->setWindowModality(Qt::NonModal);
        QTimer::singleShot(0, widget, [widget, owner = QPointer<QWidget>(window())] {
            if (auto* dialog = qobject_cast<QDialog*>(widget))
                dialog->reject();
            if (owner && !QApplication::activeWindow())
                owner->activateWindow();
        });
    }
    return QWidget::eventFilter(watched, event);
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
