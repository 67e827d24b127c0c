#pragma once

#include <QString>
#include <QWebEngineView>

class QWebEngineProfile;

// A web pane: an embedded browser view placed by a window template. The program drives it
// with one call, navigate(); everything after that is the engine's own.
class WebPane : public QWebEngineView
{
    Q_OBJECT

public:
    // nullptr, with `error` set, when the web engine cannot run here.
    static WebPane* create(QWidget* parent, QString& error);

    void navigate(const QString& address);

    // One off-the-record profile for every pane: nothing is written to disk.
    static QWebEngineProfile* sharedProfile();

private:
    explicit WebPane(QWidget* parent);
};
