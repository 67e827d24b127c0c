#pragma once

#include <QString>
#include <QWebEnginePage>
#include <QWidget>

class QWebEngineProfile;
class QWebEngineView;

// A web pane: the place a window template gives an embedded browser view. The program
// drives it with one call, navigate(); everything after that is the engine's own.
//
// The engine's view is made on the first navigation, after the window's first paint: a
// pane that is never navigated costs nothing, and a window shows its controls before the
// engine starts. Until then the pane is blank.
class WebPane : public QWidget
{
    Q_OBJECT

public:
    // nullptr, with `error` set, when the web engine cannot run here.
    static WebPane* create(QWidget* parent, QString& error);

    void navigate(const QString& address);
    // Empty while the pane was never navigated: it then makes no view.
    const QString& address() const { return m_address; }

    // The engine's view showing the page; nullptr while there is none yet.
    QWebEngineView* view() const { return m_view; }

    // One off-the-record profile for every pane: nothing is written to disk.
    static QWebEngineProfile* sharedProfile();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit WebPane(QWidget* parent);

    // Makes the view and loads the address into it.
    void showPage();

    // Watches a widget the view makes: its colour chooser, or the part taking the keyboard.
    void watchViewPart(QWidget* part);
    void turnDownChooser(QWidget* chooser);

    // Puts the page back once when its render process died, so that the pane does not stay
    // blank and silent.
    void reloadAfterCrash(QWebEnginePage::RenderProcessTerminationStatus status);

    QString m_address;
    QWebEngineView* m_view = nullptr;
    bool m_reloadedAfterCrash = false;
};
