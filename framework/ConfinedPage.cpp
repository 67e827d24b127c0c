#include "framework/ConfinedPage.h"

#include "framework/EngineSetup.h"

#include <QCoreApplication>
#include <QWebEngineDownloadRequest>
#include <QWebEngineProfile>
#include <QWebEngineSettings>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString kNoFolder = u"/dev/null/quarnel"_s;

bool isWebAddress(const QUrl& url)
{
    return url.scheme() == u"http"_s || url.scheme() == u"https"_s;
}

// The engine asks this before a page that asked to be confirmed is left. Leaving is what
// the user asked for by following a link, so the page is not allowed to keep them.
bool isLeavePageQuestion(const QString& msg)
{
    return msg == QCoreApplication::translate("QWebEnginePage",
                                              "Are you sure you want to leave this page? "
                                              "Changes that you made may not be saved.");
}

} // namespace

ConfinedPage::ConfinedPage(QWebEngineProfile* profile, QObject* parent)
    : QWebEnginePage(profile, parent)
{
    connect(this, &QWebEnginePage::featurePermissionRequested, this,
            [this](const QUrl& origin, Feature feature) {
                setFeaturePermission(origin, feature, PermissionDeniedByUser);
            });
}

void ConfinedPage::restrictProfile(QWebEngineProfile* profile)
{
    // Off the record, the engine still makes empty folders for some kinds of page storage
    // (IndexedDB, the Cache API, service workers, WebSQL) under its storage path. Pointing
    // the paths below a file makes every such folder impossible, for root too; the storage
    // itself stays in memory.
    profile->setPersistentStoragePath(kNoFolder);
    profile->setCachePath(kNoFolder);
    QWebEngineSettings* settings = profile->settings();
    settings->setUnknownUrlSchemePolicy(QWebEngineSettings::DisallowUnknownUrlSchemes);
    settings->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
    QObject::connect(profile, &QWebEngineProfile::downloadRequested,
                     [](QWebEngineDownloadRequest* download) { download->cancel(); });
}

bool ConfinedPage::acceptNavigationRequest(const QUrl& url, NavigationType, bool)
{
    // about:blank and srcdoc frames are the page's own; every other scheme (mailto:,
    // file:, a custom handler's) would leave the engine.
    if (isWebAddress(url) || url.scheme() == u"about"_s)
        return true;
    if (diagnosticsRequested())
        qInfo("web pane: refused to open %s", qPrintable(url.toDisplayString()));
    return false;
}

void ConfinedPage::javaScriptAlert(const QUrl&, const QString&) {}

bool ConfinedPage::javaScriptConfirm(const QUrl&, const QString& msg)
{
    return isLeavePageQuestion(msg);
}

bool ConfinedPage::javaScriptPrompt(const QUrl&, const QString&, const QString&, QString*)
{
    return false;
}

void ConfinedPage::javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level,
                                            const QString& message, int lineNumber,
                                            const QString& sourceID)
{
    if (diagnosticsRequested())
        QWebEnginePage::javaScriptConsoleMessage(level, message, lineNumber, sourceID);
}
