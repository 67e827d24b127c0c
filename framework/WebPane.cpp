#include "framework/WebPane.h"

#include "framework/ConfinedPage.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QUrl>
#include <QWebEngineProfile>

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

WebPane::WebPane(QWidget* parent) : QWebEngineView(parent)
{
    setPage(new ConfinedPage(sharedProfile(), this));
}

void WebPane::navigate(const QString& address)
{
    load(QUrl(address));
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
