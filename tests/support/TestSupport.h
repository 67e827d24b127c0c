#pragma once

#include <QList>
#include <QMessageBox>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QWebEngineUrlRequestInterceptor>

#include <functional>
#include <optional>

class Dialog;

// Runs `body` inside the modal run of `dialog`, then ends the window with Cancel if the
// body left it open. Returns what doModal() returned.
int runModal(Dialog& dialog, const std::function<void()>& body);

// Runs `action`, which is expected to open a modal window, and runs `body` inside that
// window's modal run (the window is the active modal widget there). If the body leaves the
// window open it is closed with Esc. Returns whether a modal window appeared.
bool withNextModal(const std::function<void()>& action, const std::function<void(QWidget*)>& body);

struct MessageBoxSeen
{
    QString text;
    QString caption;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QStringList buttons;
    QWidget* owner = nullptr;
};

// Runs `action`; reads and dismisses the message box it shows, if any.
std::optional<MessageBoxSeen> captureMessageBox(const std::function<void()>& action);

// Records every request of the shared web profile, in order, and blocks it: no network is
// needed or used.
class RequestRecorder : public QWebEngineUrlRequestInterceptor
{
public:
    RequestRecorder();
    ~RequestRecorder() override;
    void interceptRequest(QWebEngineUrlRequestInfo& info) override;

    // Navigations of main frames, in the order they were asked for.
    QStringList navigations;
};

// Captures every address handed to the system browser.
class BrowserRecorder : public QObject
{
    Q_OBJECT

public:
    BrowserRecorder();
    ~BrowserRecorder() override;

    QList<QUrl> opened;

public slots:
    void openUrl(const QUrl& url) { opened.append(url); }
};

class QAction;
class QMenuBar;

// The item of a window's menu bar with this text, or nullptr.
QAction* menuAction(QMenuBar* bar, const QString& text);

// The id of the control that is or holds `widget` (a pane's view lives in a child widget);
// 0 for none.
int controlIdHolding(const Dialog& dialog, const QWidget* widget);

// Sends a key press and release to the focus of the modal window in front.
void pressKey(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);

// The ids of the radio choices of `dialog` that are marked, in ascending order.
QList<int> markedChoices(const Dialog& dialog);

// Clicks the radio choice `id` with the mouse.
void clickChoice(const Dialog& dialog, int id);

// What `box` shows for a text held in a member: a multi-line box shows lines, not CRLF
// pairs; a single-line box shows the text as it is.
QString shownForm(const QWidget* box, const QString& text);
