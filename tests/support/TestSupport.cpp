/*
 * Helpers that let a test drive Quarnel's widgets from inside modal loops. runModal and
 * withNextModal each start a zero-delay single-shot timer before the modal run begins, so the
 * timer fires from within that run's event loop. The body then works on the open window, and a
 * window it leaves open is closed afterwards; captureMessageBox builds on withNextModal.
 * RequestRecorder and BrowserRecorder install themselves in their constructors and remove
 * themselves in their destructors, so their lifetime bounds the recording.
 */
#include "tests/support/TestSupport.h"

#include "framework/Application.h"
#include "framework/Dialog.h"
#include "framework/WebPane.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDesktopServices>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QWebEngineProfile>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace {

// Key shortcuts go to the focus window only; make the window in front hold the focus as a
// user's click would. A window with an owner counts as active while its owner is, so wait
// for the platform's focus window itself.
void activate(QWidget* window)
{
    window->activateWindow();
    // qWaitFor processes events for up to its default five seconds. A failure only warns, so the
    // test goes on.
    const bool focused = QTest::qWaitFor(
        [window] { return QGuiApplication::focusWindow() == window->windowHandle(); });
    if (!focused)
        qWarning("window %s did not get the focus", qPrintable(window->windowTitle()));
}

} // namespace

int runModal(Dialog& dialog, const std::function<void()>& body)
{
    QTimer inModal;
    inModal.setSingleShot(true);
    // The timer is started before doModal, so it fires inside doModal's event loop. reject runs
    // only if the body has not already ended the dialog.
    QObject::connect(&inModal, &QTimer::timeout, [&dialog, &body] {
        activate(&dialog);
        body();
        if (dialog.isVisible())
            dialog.reject();
    });
    inModal.start(0);
    return dialog.doModal();
}

bool withNextModal(const std::function<void()>& action, const std::function<void(QWidget*)>& body)
{
    // The modal window already in front is remembered, so it is not taken for the new window.
    QWidget* before = QApplication::activeModalWidget();
    bool appeared = false;
    // The timer fires inside the modal run that the action starts; if the action returns
    // without one, the timer dies with this frame and never fires.
    QTimer inModal;
    inModal.setSingleShot(true);
    QObject::connect(&inModal, &QTimer::timeout, [before, &body, &appeared] {
        // A QPointer is used because the body may close and delete the window; it is checked again
        // after the body and after Escape.
        QPointer<QWidget> modal = QApplication::activeModalWidget();
        // If no new modal window is active when the timer fires, appeared stays false.
        if (!modal || modal == before)
            return;
        appeared = true;
        activate(modal);
        body(modal);
        if (modal && modal->isVisible()) {
            // Escape comes first, as from a user; close is used only if the window is still
            // visible after it.
            QTest::keyClick(modal, Qt::Key_Escape);
            if (modal && modal->isVisible())
                modal->close();
        }
    });
    inModal.start(0);
    action();
    return appeared;
}

std::optional<MessageBoxSeen> captureMessageBox(const std::function<void()>& action)
{
    std::optional<MessageBoxSeen> seen;
    withNextModal(action, [&seen](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        // When the modal window is not a message box, `seen` stays empty and withNextModal closes
        // the window with Escape.
        if (!box)
            return;
        MessageBoxSeen record{
            box->text(), box->windowTitle(), box->icon(), {}, box->parentWidget()};
        for (QAbstractButton* button : box->buttons())
            record.buttons.append(button->text());
        seen = record;
        // Accepting closes the box, so withNextModal sends no Escape.
        box->accept();
    });
    return seen;
}

RequestRecorder::RequestRecorder()
{
    // A profile holds one interceptor, so a second recorder replaces the first, and the destructor
    // of either clears it.
    WebPane::sharedProfile()->setUrlRequestInterceptor(this);
}

RequestRecorder::~RequestRecorder()
{
    WebPane::sharedProfile()->setUrlRequestInterceptor(nullptr);
}

void RequestRecorder::interceptRequest(QWebEngineUrlRequestInfo& info)
{
    // Only main-frame requests are recorded, but every request is blocked.
    if (info.resourceType() == QWebEngineUrlRequestInfo::ResourceTypeMainFrame)
        navigations.append(info.requestUrl().toString());
    info.block(true);
}

BrowserRecorder::BrowserRecorder()
{
    // openUrl calls for these schemes go to the openUrl slot, looked up by name.
    QDesktopServices::setUrlHandler(QStringLiteral("http"), this, "openUrl");
    QDesktopServices::setUrlHandler(QStringLiteral("https"), this, "openUrl");
}

BrowserRecorder::~BrowserRecorder()
{
    QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
}

void pressKey(Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    // The focus of the window in front, whether or not the platform has activated it.
    QWidget* window = QApplication::activeModalWidget();
    // The modal window's focus widget is tried first, then the application's focus widget, then
    // the modal window itself.
    QWidget* target = window ? window->focusWidget() : QApplication::focusWidget();
    if (!target)
        target = window;
    QTest::keyClick(target, key, modifiers);
}

QAction* menuAction(QMenuBar* bar, const QString& text)
{
    if (!bar)
        return nullptr;
    // Only one level of submenu is searched, so items of nested submenus are not found.
    for (QAction* entry : bar->actions())
        if (QMenu* popup = entry->menu())
            for (QAction* item : popup->actions())
                if (item->text() == text)
                    return item;
    return nullptr;
}

int controlIdHolding(const Dialog& dialog, const QWidget* widget)
{
    for (const ControlTemplate& control : dialog.dialogTemplate().controls) {
        // Entries with kNoControlId are skipped, and the first control in template order that
        // matches wins.
        QWidget* w = control.id == kNoControlId ? nullptr : dialog.control(control.id);
        if (w && widget && (w == widget || w->isAncestorOf(widget)))
            return control.id;
    }
    // 0 is also returned when `widget` is null.
    return 0;
}

QList<int> markedChoices(const Dialog& dialog)
{
    QList<int> marked;
    for (const ControlTemplate& control : dialog.dialogTemplate().controls) {
        // Controls that are not radio buttons give null and are skipped.
        const auto* choice = qobject_cast<const QRadioButton*>(dialog.control(control.id));
        if (choice && choice->isChecked())
            marked.append(control.id);
    }
    // The result is sorted by id, whatever the template order.
    std::sort(marked.begin(), marked.end());
    return marked;
}

void clickChoice(const Dialog& dialog, int id)
{
    // QTest::mouseClick clicks at the widget's centre by default.
    QTest::mouseClick(dialog.control(id), Qt::LeftButton);
}

QString shownForm(const QWidget* box, const QString& text)
{
    // A QPlainTextEdit turns "a\r\nb" into "a\nb"; the copy is needed because replace changes its
    // string in place.
    return qobject_cast<const QPlainTextEdit*>(box) ? QString(text).replace(u"\r\n"_s, u"\n"_s)
                                                    : text;
}
