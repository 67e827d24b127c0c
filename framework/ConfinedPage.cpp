#include "framework/ConfinedPage.h"

#include "dialogcore/EngineSetup.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QWebEngineDownloadRequest>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestInterceptor>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString kNoFolder = u"/dev/null/quarnel"_s;

bool isWebAddress(const QUrl& url)
{
    return url.scheme() == u"http"_s || url.scheme() == u"https"_s;
}

void noteRefusal(const QUrl& url)
{
    if (diagnosticsRequested())
        qInfo("web pane: refused to open %s", qPrintable(url.toDisplayString()));
}

// The engine asks this before a page that asked to be confirmed is left. Leaving is what
// the user asked for by following a link, so the page is not allowed to keep them.
bool isLeavePageQuestion(const QString& msg)
{
    return msg == QCoreApplication::translate("QWebEnginePage",
                                              "Are you sure you want to leave this page? "
                                              "Changes that you made may not be saved.");
}

// What a page may not do, in every frame, before the page's own scripts run:
// - write the clipboard: neither start a copy or a cut (document.execCommand, the
//   asynchronous Clipboard API) nor handle one (a copy or cut event handler), and a copy
//   the engine runs anyway writes nothing. The user's copies are the program's own (see
//   triggerAction).
// - open the colour chooser of an <input type=color>, by a click, a key or showPicker(), so
//   that no chooser is even made. (The pane's view turns down one that a page gets past
//   this; the file chooser is refused by chooseFiles.)
// It keeps what it uses from the start, so that a page cannot swap it, and leaves nothing a
// page could replace or remove.
constexpr char kPageLimits[] = R"((() => {
    const apply = Reflect.apply;
    const text = String;
    const lowerCase = String.prototype.toLowerCase;
    const stop = Event.prototype.stopImmediatePropagation;
    const preventDefault = Event.prototype.preventDefault;
    const composedPath = Event.prototype.composedPath;
    const inputType = Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'type').get;
    const reject = Promise.reject.bind(Promise);
    const defineProperty = Object.defineProperty;
    const refuse = (prototype, name, value) =>
        defineProperty(prototype, name, { value, writable: false, configurable: false });

    const execCommand = Document.prototype.execCommand;
    refuse(Document.prototype, 'execCommand', function (command, showUi, value) {
        const name = apply(lowerCase, text(command), []);
        if (name === 'copy' || name === 'cut')
            return false;
        return apply(execCommand, this, [name, showUi, value]);
    });
    if (typeof Clipboard !== 'undefined')
        for (const method of ['write', 'writeText'])
            refuse(Clipboard.prototype, method,
                   () => reject(new DOMException('Not allowed', 'NotAllowedError')));
    // The program puts the user's copies on the clipboard itself, so a copy or cut the engine
    // runs in a page finds no selection and writes nothing; a cut still deletes what was
    // selected, which is the user's cut once the program has copied it.
    const selection = getSelection;
    const removeAllRanges = Selection.prototype.removeAllRanges;
    for (const type of ['copy', 'cut'])
        addEventListener(type, event => {
            apply(stop, event, []);
            if (type === 'cut')
                apply(execCommand, document, ['delete', false]);
            apply(removeAllRanges, apply(selection, window, []), []);
        }, true);

    const isColourInput = node => {
        try { return apply(inputType, node, []) === 'color'; } catch (e) { return false; }
    };
    const showPicker = HTMLInputElement.prototype.showPicker;
    refuse(HTMLInputElement.prototype, 'showPicker', function () {
        if (isColourInput(this))
            throw new DOMException('Not allowed', 'NotAllowedError');
        return apply(showPicker, this, []);
    });
    addEventListener('click', event => {
        if (isColourInput(apply(composedPath, event, [])[0]))
            apply(preventDefault, event, []);
    }, true);
})();)";

// A page loads what the web offers and nothing of the program: not its qrc: resources
// (the program's icon, Qt's images), nor files or a custom scheme's handler.
class WebResourcesOnly : public QWebEngineUrlRequestInterceptor
{
public:
    using QWebEngineUrlRequestInterceptor::QWebEngineUrlRequestInterceptor;

    void interceptRequest(QWebEngineUrlRequestInfo& info) override
    {
        static const QStringList web{u"http"_s, u"https"_s, u"ws"_s,
                                     u"wss"_s,  u"data"_s,  u"blob"_s};
        info.block(!web.contains(info.requestUrl().scheme()));
    }
};

} // namespace

ConfinedPage::ConfinedPage(QWebEngineProfile* profile, QObject* parent)
    : QWebEnginePage(profile, parent)
{
    setUrlRequestInterceptor(new WebResourcesOnly(this));
    connect(this, &QWebEnginePage::featurePermissionRequested, this,
            [this](const QUrl& origin, Feature feature) {
                setFeaturePermission(origin, feature, PermissionDeniedByUser);
            });
    // Queued: the engine is still committing the address it reports.
    connect(this, &QWebEnginePage::urlChanged, this, &ConfinedPage::keepToWebPages,
            Qt::QueuedConnection);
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
    QWebEngineScript limits;
    limits.setName(u"pageLimits"_s);
    limits.setSourceCode(QString::fromLatin1(kPageLimits));
    limits.setInjectionPoint(QWebEngineScript::DocumentCreation);
    limits.setWorldId(QWebEngineScript::MainWorld);
    limits.setRunsOnSubFrames(true);
    profile->scripts()->insert(limits);
    QObject::connect(profile, &QWebEngineProfile::downloadRequested,
                     [](QWebEngineDownloadRequest* download) { download->cancel(); });
}

bool ConfinedPage::acceptNavigationRequest(const QUrl& url, NavigationType, bool)
{
    // about:blank and srcdoc frames are the page's own; the engine's other about: pages are
    // not for pages, and every other scheme (mailto:, file:, a custom handler's) would leave
    // the engine.
    if (isWebAddress(url) || url == QUrl(u"about:blank"_s) || url == QUrl(u"about:srcdoc"_s))
        return true;
    noteRefusal(url);
    return false;
}

void ConfinedPage::keepToWebPages(const QUrl& url)
{
    // A page's link or script to one of the engine's own pages (about:version, chrome:) is
    // turned by the engine into about:blank#blocked, which it shows without asking
    // acceptNavigationRequest, as it does any about: address; the pane would stay blank. The
    // pane's main frame only ever shows web pages, so it loads the one it showed again.
    if (isWebAddress(url))
        m_lastWebPage = url;
    else if (url.scheme() == u"about"_s && m_lastWebPage.isValid()) {
        noteRefusal(url);
        setUrl(m_lastWebPage);
    }
}

void ConfinedPage::triggerAction(WebAction action, bool checked)
{
    // The page's renderer never writes the clipboard (the page limits see to that), so the
    // user's copy is made here, from the selection the engine reports, as plain text; the
    // engine's own cut then only deletes the selection.
    if (action == Copy || action == Cut) {
        const QString selection = selectedText();
        if (!selection.isEmpty())
            QGuiApplication::clipboard()->setText(selection);
        if (action == Copy)
            return;
    }
    QWebEnginePage::triggerAction(action, checked);
}

QStringList ConfinedPage::chooseFiles(FileSelectionMode, const QStringList&, const QStringList&)
{
    return {};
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
