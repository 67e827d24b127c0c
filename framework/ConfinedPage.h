#pragma once

#include <QWebEnginePage>

class QWebEngineProfile;

// The page inside a web pane. The panes show promotional pages, which need nothing of a
// browser's reach beyond themselves, so a page cannot raise dialogs (file and colour
// choosers included), open windows, start other programs, download, write the clipboard,
// gain permissions or load the program's own qrc: resources: nothing it does can hold a
// window open or take the keyboard. A pane browses only http(s) pages, links to other sites
// included; only its frames may be about:blank. The system browser is reached only through
// the program's own buttons.
class ConfinedPage : public QWebEnginePage
{
    Q_OBJECT

public:
    ConfinedPage(QWebEngineProfile* profile, QObject* parent);

    // The same rules for the profile that every pane shares: no pop-ups, no downloads, no
    // hand-over of unknown address schemes to the desktop, no clipboard writes or colour
    // chooser.
    static void restrictProfile(QWebEngineProfile* profile);

    // Copy and Cut are the user's: the program puts the selection on the clipboard itself.
    void triggerAction(WebAction action, bool checked = false) override;

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;
    QStringList chooseFiles(FileSelectionMode mode, const QStringList& oldFiles,
                            const QStringList& acceptedMimeTypes) override;
    void javaScriptAlert(const QUrl& securityOrigin, const QString& msg) override;
    bool javaScriptConfirm(const QUrl& securityOrigin, const QString& msg) override;
    bool javaScriptPrompt(const QUrl& securityOrigin, const QString& msg,
                          const QString& defaultValue, QString* result) override;
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString& message,
                                  int lineNumber, const QString& sourceID) override;

private:
    void keepToWebPages(const QUrl& url);

    // The web page the main frame last showed, to return to.
    QUrl m_lastWebPage;
};
