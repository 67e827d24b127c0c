#pragma once

#include <QString>
#include <QWebEngineView>

class QWebEngineProfile;

// A web pane: an embedded browser view placed by a window template. The program drives it
// with one call, Navigate; everything after that is the engine's own.
class CWebBrowser2 : public QWebEngineView
{
    Q_OBJECT

public:
    // nullptr, with `error` set, when the web engine cannot run here.
    static CWebBrowser2* create(QWidget* parent, QString& error);

    void Navigate(const QString& address);

    // One off-the-record profile for every pane: nothing is written to disk.
    static QWebEngineProfile* sharedProfile();

private:
    explicit CWebBrowser2(QWidget* parent);
};
