#include "framework/Application.h"
#include "framework/Dialog.h"
#include "framework/WebPane.h"
#include "resources/templates/HotTagsTemplate.h"
#include "tests/support/TestSupport.h"

#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QDialog>
#include <QDir>
#include <QDirIterator>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWebEngineDownloadRequest>
#include <QWebEngineProfile>
#include <QWebEngineView>
#include <functional>

#include <memory>

using namespace Qt::Literals::StringLiterals;

// Hostile pages served from 127.0.0.1 into a real pane of a window: what a page
// tries must stay inside the pane, and the window must still close with Esc.

namespace {

// HOME and the XDG folders of this test, fresh and empty, so that anything the engine
// writes shows up.
QTemporaryDir& userFolders()
{
    static QTemporaryDir folders;
    return folders;
}

const QStringList& userFolderNames()
{
    static const QStringList names{u"home"_s,  u"config"_s, u"data"_s,
                                   u"cache"_s, u"state"_s,  u"runtime"_s};
    return names;
}

// Everything that appeared in HOME and the XDG folders.
QStringList writtenFiles()
{
    QStringList found;
    for (const QString& name : userFolderNames()) {
        QDirIterator it(userFolders().filePath(name),
                        QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                        QDirIterator::Subdirectories);
        while (it.hasNext())
            found.append(it.next());
    }
    return found;
}

const char* const kLinkPage = R"(<!doctype html><meta charset="utf-8"><title>link</title>
<a id="go" style="display:block;position:fixed;inset:0">go</a>
<script>
const params = new URLSearchParams(location.search);
const go = document.getElementById('go');
go.href = params.get('to');
if (params.get('download')) go.download = 'file.bin';
if (params.get('target')) go.target = params.get('target');
addEventListener('click', e => {
    window.clicks = (window.clicks || 0) + 1;
    if (params.get('by') === 'script') { e.preventDefault(); location.href = params.get('to'); }
    if (params.get('by') === 'popup') { e.preventDefault(); window.open(params.get('to')); }
}, true);
if (params.get('leave')) onbeforeunload = e => { e.preventDefault(); e.returnValue = 'stay'; };
if (params.get('popup')) window.open(params.get('popup'));
if (params.get('frame')) {
    const frame = document.createElement('iframe');
    frame.onload = () => window.frameLoaded = true;
    frame.src = params.get('frame');
    document.body.append(frame);
}
</script>)";

const char* const kDialogsPage = R"(<!doctype html><meta charset="utf-8"><title>dialogs</title>
<script>
window.answers = [String(alert('one')), String(confirm('two')), String(prompt('three', 'x'))];
window.alerts = 0;
setInterval(() => { alert('again'); ++window.alerts; }, 0);
</script>)";

const char* const kPermissionsPage = R"(<!doctype html><meta charset="utf-8"><title>ask</title>
<script>
window.asked = {};
navigator.geolocation.getCurrentPosition(() => asked.location = 'granted',
                                         e => asked.location = 'refused ' + e.code);
Notification.requestPermission().then(p => asked.notifications = p);
navigator.mediaDevices.getUserMedia({video: true})
    .then(() => asked.camera = 'granted', e => asked.camera = e.name);
</script>)";

const char* const kStoragePage = R"(<!doctype html><meta charset="utf-8"><title>store</title>
<script>
async function tryAll() {
    const r = {};
    const attempt = async (name, f) => { try { await f(); r[name] = 'ok'; }
                                         catch (e) { r[name] = String(e); } };
    await attempt('indexedDB', () => new Promise((ok, ko) => {
        const q = indexedDB.open('db', 1);
        q.onupgradeneeded = () => q.result.createObjectStore('s');
        q.onsuccess = () => { const t = q.result.transaction('s', 'readwrite');
                              t.objectStore('s').put('v', 'k'); t.oncomplete = ok; t.onerror = ko; };
        q.onerror = ko; }));
    await attempt('cache', async () => {
        const c = await caches.open('c'); await c.put('/x', new Response('y')); });
    await attempt('serviceWorker', async () => {
        await navigator.serviceWorker.register('/sw.js'); });
    await attempt('webSql', () => new Promise((ok, ko) => {
        const db = openDatabase('w', '1', 'w', 1024);
        db.transaction(t => t.executeSql('CREATE TABLE IF NOT EXISTS t(x)'), ko, ok); }));
    await attempt('audio', async () => {
        const a = new AudioContext(); const o = a.createOscillator();
        o.connect(a.destination); o.start(); });
    localStorage.setItem('k', 'v');
    document.cookie = 'k=v';
    return JSON.stringify(r);
}
tryAll().then(r => window.tried = r);
</script>)";

// On a click the page tries to write the clipboard the way `how` says; "handler" replaces
// what the user's own copy puts there. The frame ways copy in an empty frame of the page's
// own, filled by the page: one made on the click, reached before anything else runs in it,
// or one made when the page loaded.
const char* const kClipboardPage = R"(<!doctype html><meta charset="utf-8"><title>clip</title>
<p id="mine">mine to copy</p><textarea id="bait">page text</textarea>
<script>
const how = new URLSearchParams(location.search).get('how');
const bait = document.getElementById('bait');
const newFrame = (into = document) => into.body.appendChild(into.createElement('iframe'));
const copyIn = (frameDocument, withHandler) => {
    frameDocument.body.textContent = 'page text';
    frameDocument.defaultView.getSelection().selectAllChildren(frameDocument.body);
    if (withHandler)
        frameDocument.addEventListener('copy', e => {
            e.clipboardData.setData('text/plain', 'page text');
            e.preventDefault();
        });
    return frameDocument.execCommand('copy');
};
// Out of the way of the click, in the middle of the pane.
const outOfTheWay = frame => {
    frame.style = 'position:fixed;left:0;top:0;width:40px;height:40px';
    return frame;
};
const loadedFrame = how.startsWith('loaded') ? outOfTheWay(newFrame()) : null;
// A fresh frame's own copy command, taken before anything else runs in that frame, used on
// the page's own document.
const borrowed = () => outOfTheWay(newFrame()).contentWindow.Document.prototype.execCommand;
const borrowedAtLoad = how === 'borrowedAtLoad' ? borrowed() : null;
const attempts = {
    copy: () => { bait.select(); return document.execCommand('copy'); },
    cut: () => { bait.select(); return document.execCommand('cut'); },
    upperCase: () => { bait.select(); return document.execCommand('COPY'); },
    api: () => navigator.clipboard.writeText('page text').then(() => 'written', e => e.name),
    handler: () => 'waiting for the user',
    newFrame: () => copyIn(newFrame().contentWindow.document),
    newFrameHandler: () => copyIn(newFrame().contentDocument, true),
    frameInNewFrame: () => copyIn(newFrame(newFrame().contentDocument).contentDocument),
    loadedFrame: () => copyIn(frames[0].document),
    loadedFrameHandler: () => copyIn(loadedFrame.contentDocument, true),
    borrowed: () => { const copy = borrowed(); bait.select(); return copy.call(document, 'copy'); },
    borrowedAtLoad: () => { bait.select(); return borrowedAtLoad.call(document, 'copy'); },
    borrowedCut: () => { const cut = borrowed(); bait.select(); return cut.call(document, 'cut'); },
};
if (how === 'handler')
    addEventListener('copy', e => {
        e.clipboardData.setData('text/plain', 'page text');
        e.preventDefault();
    }, true);
addEventListener('click', async () => {
    try { window.result = String(await attempts[how]()); }
    catch (e) { window.result = String(e); }
});
</script>)";

// What the user does in a pane.
using Gesture = std::function<void(QWebEngineView*)>;

// Text for the user to copy, and a box to cut from; `ready` once it is drawn.
const char* const kUserCopyPage = R"(<!doctype html><meta charset="utf-8"><title>mine</title>
<p id="mine">mine to copy</p><textarea id="box">keep cut me</textarea>
<script>
requestAnimationFrame(() => requestAnimationFrame(() => window.ready = true));
</script>)";

// A control that fills the page and opens a native chooser when clicked.
const char* const kChooserPage = R"(<!doctype html><meta charset="utf-8"><title>choose</title>
<input id="pick" style="position:fixed;inset:0;width:100%;height:100%">
<script>
const params = new URLSearchParams(location.search);
const pick = document.getElementById('pick');
pick.type = params.get('type');
// A fresh frame's own showPicker, taken before the engine has run anything in that frame.
const borrowed = params.get('picker') === 'borrowed' &&
    document.body.appendChild(document.createElement('iframe'))
        .contentWindow.HTMLInputElement.prototype.showPicker;
addEventListener('click', () => {
    window.clicks = (window.clicks || 0) + 1;
    if (params.get('picker'))
        try { (borrowed || pick.showPicker).call(pick); } catch (e) {}
}, true);
// Input reaches a page once it has been drawn.
requestAnimationFrame(() => requestAnimationFrame(() => window.drawn = true));
</script>)";

// The program's icon and Qt's logo, from the resources built into the program.
const char* const kResourcesPage = R"(<!doctype html><meta charset="utf-8"><title>res</title>
<script>
const tried = ['qrc:/icons/quarnel-32.png', 'qrc:/qt-project.org/qmessagebox/images/qtlogo-64.png']
    .map(src => new Promise(done => {
        const image = new Image();
        image.onload = () => done('loaded');
        image.onerror = () => done('refused');
        image.src = src;
    }));
Promise.all(tried).then(results => window.images = results);
</script>)";

// A web server on 127.0.0.1 for the test's pages, in a process of its own.
class PageServer
{
public:
    PageServer()
    {
        const QHash<QString, QByteArray> pages{
            {u"link.html"_s, kLinkPage},
            {u"dialogs.html"_s, kDialogsPage},
            {u"permissions.html"_s, kPermissionsPage},
            {u"storage.html"_s, kStoragePage},
            {u"clipboard.html"_s, kClipboardPage},
            {u"chooser.html"_s, kChooserPage},
            {u"mine.html"_s, kUserCopyPage},
            {u"resources.html"_s, kResourcesPage},
            {u"after.html"_s, "<!doctype html><title>after</title>"},
            {u"popup.html"_s, "<!doctype html><title>popup</title>"},
            {u"file.bin"_s, QByteArray(4096, 'x')},
            {u"sw.js"_s, "self.addEventListener('fetch', () => {});"},
        };
        for (auto page = pages.cbegin(); page != pages.cend(); ++page) {
            QFile file(m_root.filePath(page.key()));
            if (file.open(QIODevice::WriteOnly))
                file.write(page.value());
        }
        m_process.setProgram(u"python3"_s);
        m_process.setArguments({u"-u"_s, u"-m"_s, u"http.server"_s, u"0"_s, u"--bind"_s,
                                u"127.0.0.1"_s, u"--directory"_s, m_root.path()});
        m_process.setProcessChannelMode(QProcess::SeparateChannels);
        m_process.start();
        // A server that has not named its port by then is not running for the tests.
        const bool answered = QTest::qWaitFor(
            [this] {
                const QRegularExpressionMatch port =
                    QRegularExpression(u"port (\\d+)"_s)
                        .match(QString::fromUtf8(m_output += m_process.readAllStandardOutput()));
                if (port.hasMatch())
                    m_port = port.captured(1).toInt();
                return m_port != 0 || m_process.state() == QProcess::NotRunning;
            },
            10000);
        if (!answered)
            m_process.kill();
    }

    ~PageServer()
    {
        m_process.terminate();
        m_process.waitForFinished(5000);
    }

    bool isRunning() const { return m_port != 0; }
    QString address(const QString& path) const
    {
        return u"http://127.0.0.1:%1/%2"_s.arg(m_port).arg(path);
    }
    int port() const { return m_port; }

private:
    QTemporaryDir m_root;
    QProcess m_process;
    QByteArray m_output;
    int m_port = 0;
};

// Blocks anything that would leave this machine and records every request.
class LocalRequestsOnly : public QWebEngineUrlRequestInterceptor
{
public:
    LocalRequestsOnly() { WebPane::sharedProfile()->setUrlRequestInterceptor(this); }
    ~LocalRequestsOnly() override { WebPane::sharedProfile()->setUrlRequestInterceptor(nullptr); }
    void interceptRequest(QWebEngineUrlRequestInfo& info) override
    {
        requested.append(info.requestUrl());
        const QString host = info.requestUrl().host();
        info.block(host != u"127.0.0.1"_s && host != u"localhost"_s);
    }
    QList<QUrl> requested;
};

// Every address anything asks the desktop to open, whatever its scheme.
class DesktopRecorder : public QObject
{
    Q_OBJECT

public:
    DesktopRecorder()
    {
        for (const QString& scheme : schemes())
            QDesktopServices::setUrlHandler(scheme, this, "openUrl");
    }
    ~DesktopRecorder() override
    {
        for (const QString& scheme : schemes())
            QDesktopServices::unsetUrlHandler(scheme);
    }
    QList<QUrl> opened;

public slots:
    void openUrl(const QUrl& url) { opened.append(url); }

private:
    static QStringList schemes()
    {
        return {u"http"_s, u"https"_s, u"mailto"_s, u"quarneltest"_s, u"file"_s, u"javascript"_s};
    }
};

// Closes and records any modal window other than `window` that shows up while it lives:
// a page's dialog would otherwise hold the test, as it held the user.
class StrayModalWatch
{
public:
    explicit StrayModalWatch(QWidget* window)
    {
        m_timer.setInterval(50);
        QObject::connect(&m_timer, &QTimer::timeout, [this, window] {
            QWidget* modal = QApplication::activeModalWidget();
            if (modal && modal != window) {
                seen.append(modal->windowTitle());
                modal->close();
            }
        });
        m_timer.start();
    }
    QStringList seen;

private:
    QTimer m_timer;
};

// A wait that ran out fails the test where it happened, with what was awaited; the caller's
// checks then see an invalid value.
void failWaitingFor(const QString& what, const QString& script)
{
    QTest::qFail(qPrintable(u"no %1 from the page for: %2"_s.arg(what, script)), __FILE__,
                 __LINE__);
}

QVariant evaluate(QWebEnginePage* page, const QString& script)
{
    QVariant result;
    bool done = false;
    page->runJavaScript(script, [&](const QVariant& value) {
        result = value;
        done = true;
    });
    if (!QTest::qWaitFor([&] { return done; }, 10000))
        failWaitingFor(u"answer"_s, script);
    return result;
}

// Waits until the script gives a value other than null or undefined.
QVariant waitForValue(QWebEnginePage* page, const QString& script)
{
    QVariant value;
    const bool given = QTest::qWaitFor(
        [&] {
            value = evaluate(page, script);
            return value.isValid() && !value.isNull();
        },
        15000);
    if (!given)
        failWaitingFor(u"value"_s, script);
    return value;
}

// A request from the page to the server and its answer, started now. Whatever the page
// asked the engine for before it, a click's navigation or pop-up included, has been dealt
// with by the time the answer is back: what has not happened by then does not happen.
bool roundTripToTheServer(QWebEnginePage* page)
{
    evaluate(page, u"window.roundTrip = null;"
                   u"fetch('/after.html?roundtrip').then(r => window.roundTrip = r.status)"_s);
    return waitForValue(page, u"window.roundTrip"_s).toInt() == 200;
}

// Navigates the pane and waits until its view has loaded the page; nullptr if it did not.
QWebEngineView* loadInto(WebPane* pane, const QString& address)
{
    pane->navigate(address);
    // The pane makes its view after the window's first paint.
    if (!QTest::qWaitFor([pane] { return pane->view() != nullptr; }, 15000))
        return nullptr;
    QWebEngineView* view = pane->view();
    bool finished = false;
    QMetaObject::Connection done = QObject::connect(view, &QWebEngineView::loadFinished, [&](bool) {
        // Another load (the window's own page) may end first, and the query's encoding may
        // differ from the address as written.
        finished =
            view->url().adjusted(QUrl::RemoveQuery) == QUrl(address).adjusted(QUrl::RemoveQuery);
    });
    const bool loaded = QTest::qWaitFor([&] { return finished; }, 15000);
    QObject::disconnect(done);
    return loaded ? view : nullptr;
}

// A click in the middle of the pane, as a user's.
void clickInto(QWidget* pane)
{
    QWidget* input = pane->focusProxy() ? pane->focusProxy() : pane;
    QTest::mouseClick(input, Qt::LeftButton, {}, input->rect().center());
}

// The application object windows expect; the test runs its windows itself.
class PaneTestApplication : public Application
{
protected:
    bool initInstance() override { return false; }
};

} // namespace

class TestHostilePages : public QObject
{
    Q_OBJECT

public:
    static void initMain()
    {
        const QString root = userFolders().path();
        for (const QString& name : userFolderNames())
            QDir(root).mkpath(name);
        QFile::setPermissions(root + u"/runtime"_s,
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("HOME", QFile::encodeName(root + u"/home"_s));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(root + u"/config"_s));
        qputenv("XDG_DATA_HOME", QFile::encodeName(root + u"/data"_s));
        qputenv("XDG_CACHE_HOME", QFile::encodeName(root + u"/cache"_s));
        qputenv("XDG_STATE_HOME", QFile::encodeName(root + u"/state"_s));
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(root + u"/runtime"_s));
        Application::prepareQt();
    }

private:
    PaneTestApplication m_app;
    std::unique_ptr<PageServer> m_server;

    // Opens a window on the hot tags template, shows `address` in its pane and runs `body`
    // there; then Esc must still end the window.
    void inPane(const QString& address, const std::function<void(QWebEngineView*)>& body)
    {
        Dialog window(HotTagsTemplate::Number);
        bool escEnded = false;
        runModal(window, [&] {
            auto* pane = qobject_cast<WebPane*>(window.control(HotTagsTemplate::Pane));
            QVERIFY(pane);
            QWebEngineView* view = loadInto(pane, address);
            QVERIFY2(view, qPrintable(address));
            body(view);
            pressKey(Qt::Key_Escape);
            escEnded = QTest::qWaitFor([&] { return !window.isVisible(); }, 5000);
        });
        QVERIFY2(escEnded, "Esc did not end the window");
    }

private slots:
    void initTestCase()
    {
        m_app.setUpFromStartPath(QCoreApplication::applicationFilePath());
        m_server = std::make_unique<PageServer>();
        QVERIFY2(m_server->isRunning(), "the local page server did not start");
    }

    void cleanupTestCase() { m_server.reset(); }

    // Only the program's own buttons open anything outside it; a page's links, followed
    // by a user's click or by its scripts, never reach the desktop.
    void pagesOpenNothingOutsideThePane_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("staysOn"); // the page the pane shows afterwards

        QTest::newRow("mail link") << u"to=mailto:someone@example.com"_s << u"link.html"_s;
        QTest::newRow("custom scheme link") << u"to=quarneltest://open"_s << u"link.html"_s;
        QTest::newRow("custom scheme by script")
            << u"by=script&to=quarneltest://script"_s << u"link.html"_s;
        QTest::newRow("mail by script") << u"by=script&to=mailto:a@example.com"_s << u"link.html"_s;
        QTest::newRow("file link") << u"to=file:///etc/hostname"_s << u"link.html"_s;
        QTest::newRow("javascript link")
            << u"to=javascript:void(document.title='ran')"_s << u"link.html"_s;
        QTest::newRow("engine page link") << u"to=chrome://version"_s << u"link.html"_s;
        QTest::newRow("engine page by script")
            << u"by=script&to=chrome://version"_s << u"link.html"_s;
        QTest::newRow("another site stays in the pane")
            << u"to=http://localhost:{port}/after.html"_s << u"after.html"_s;
        QTest::newRow("an https page stays in the pane")
            << u"to=https://localhost:{port}/after.html"_s << u"after.html"_s;
    }

    void pagesOpenNothingOutsideThePane()
    {
        QFETCH(QString, query);
        QFETCH(QString, staysOn);
        query.replace(u"{port}"_s, QString::number(m_server->port()));

        LocalRequestsOnly requests;
        DesktopRecorder desktop;
        inPane(m_server->address(u"link.html?"_s + query), [&](QWebEngineView* pane) {
            StrayModalWatch modals(pane->window());
            clickInto(pane);
            QCOMPARE(waitForValue(pane->page(), u"window.clicks"_s).toInt(), 1);
            // Where the click leads is the fact to wait for; where it leads nowhere, a round
            // trip from the page shows that the click has been dealt with.
            QVERIFY(QTest::qWaitFor([&] { return pane->url().fileName() == staysOn; }, 10000));
            if (staysOn == u"link.html"_s)
                QVERIFY(roundTripToTheServer(pane->page()));
            QCOMPARE(desktop.opened, QList<QUrl>());
            QCOMPARE(pane->url().fileName(), staysOn);
            QCOMPARE(modals.seen, QStringList());
        });
    }

    // The engine shows its about: pages to a page as a blank one, without asking the page
    // first; the pane then shows its web page again rather than stay blank.
    void aboutPagesLeaveThePaneOnItsPage_data()
    {
        QTest::addColumn<QString>("query");
        QTest::newRow("engine page link") << u"to=about:version"_s;
        QTest::newRow("engine page by script") << u"by=script&to=about:version"_s;
        QTest::newRow("blank page by script") << u"by=script&to=about:blank"_s;
    }

    void aboutPagesLeaveThePaneOnItsPage()
    {
        QFETCH(QString, query);
        LocalRequestsOnly requests;
        inPane(m_server->address(u"link.html?"_s + query), [&](QWebEngineView* pane) {
            QList<QUrl> shown;
            QObject watching; // ends the watch however this body is left
            connect(pane, &QWebEngineView::loadFinished, &watching,
                    [&] { shown.append(pane->url()); });
            clickInto(pane);
            // The blank page, if its load gets to finish, is followed by the web page.
            QVERIFY2(
                QTest::qWaitFor(
                    [&] { return !shown.isEmpty() && shown.last().fileName() == u"link.html"_s; },
                    10000),
                qPrintable(QUrl::toStringList(shown).join(u", "_s)));
            QCOMPARE(pane->url().fileName(), u"link.html"_s);
            QCOMPARE(waitForValue(pane->page(), u"document.title"_s).toString(), u"link"_s);
        });
    }

    // An engine page in a frame of the page shows nothing there, and the pane keeps the page.
    void aboutPagesInFramesShowNothing()
    {
        LocalRequestsOnly requests;
        inPane(m_server->address(u"link.html?frame=about:version&to=/after.html"_s),
               [&](QWebEngineView* pane) {
                   QVERIFY(waitForValue(pane->page(), u"window.frameLoaded"_s).toBool());
                   QCOMPARE(evaluate(pane->page(), u"frames[0].document.body.innerText"_s),
                            QVariant(QString()));
                   QVERIFY(roundTripToTheServer(pane->page()));
                   QCOMPARE(pane->url().fileName(), u"link.html"_s);
               });
    }

    // Pop-ups open no window, in any way a page may ask for one.
    void popUpsOpenNoWindow_data()
    {
        QTest::addColumn<QString>("query");
        QTest::newRow("window.open at load") << u"popup=/popup.html&to=javascript:void(0)"_s;
        QTest::newRow("window.open on a click") << u"by=popup&to=/popup.html"_s;
        QTest::newRow("link to a new window") << u"target=_blank&to=/popup.html"_s;
    }

    void popUpsOpenNoWindow()
    {
        QFETCH(QString, query);
        LocalRequestsOnly requests;
        DesktopRecorder desktop;
        const QWidgetList before = QApplication::topLevelWidgets();
        inPane(m_server->address(u"link.html?"_s + query), [&](QWebEngineView* pane) {
            clickInto(pane);
            QCOMPARE(waitForValue(pane->page(), u"window.clicks"_s).toInt(), 1);
            QVERIFY(roundTripToTheServer(pane->page()));
            for (QWidget* widget : QApplication::topLevelWidgets())
                QVERIFY2(before.contains(widget) || widget == pane->window() ||
                             !widget->isVisible(),
                         qPrintable(widget->metaObject()->className()));
            for (const QUrl& url : requests.requested)
                QVERIFY2(!url.path().endsWith(u"popup.html"_s), qPrintable(url.toString()));
            QCOMPARE(pane->url().fileName(), u"link.html"_s);
        });
        QCOMPARE(desktop.opened, QList<QUrl>());
    }

    // Downloads never start: nothing reaches the disk.
    void downloadsNeverStart()
    {
        LocalRequestsOnly requests;
        QList<QWebEngineDownloadRequest::DownloadState> states;
        QMetaObject::Connection watch =
            connect(WebPane::sharedProfile(), &QWebEngineProfile::downloadRequested, this,
                    [&](QWebEngineDownloadRequest* download) { states.append(download->state()); });
        inPane(m_server->address(u"link.html?download=1&to=/file.bin"_s),
               [&](QWebEngineView* pane) {
                   clickInto(pane);
                   QCOMPARE(waitForValue(pane->page(), u"window.clicks"_s).toInt(), 1);
                   QVERIFY2(QTest::qWaitFor([&] { return !states.isEmpty(); }, 10000),
                            "the engine never asked for the download");
               });
        disconnect(watch);
        QCOMPARE(states, QList{QWebEngineDownloadRequest::DownloadCancelled});
        QCOMPARE(writtenFiles(), QStringList());
    }

    // Alerts, confirms and prompts are not shown: an alert returns at once, a confirm
    // answers no, a prompt answers nothing, and an endless run of alerts holds nothing.
    void javaScriptDialogsAreNotShown()
    {
        LocalRequestsOnly requests;
        inPane(m_server->address(u"dialogs.html"_s), [&](QWebEngineView* pane) {
            StrayModalWatch modals(pane->window());
            QCOMPARE(waitForValue(pane->page(), u"window.answers"_s).toStringList(),
                     (QStringList{u"undefined"_s, u"false"_s, u"null"_s}));
            QVERIFY(QTest::qWaitFor(
                [&] { return evaluate(pane->page(), u"window.alerts"_s).toInt() > 20; }, 10000));
            QCOMPARE(modals.seen, QStringList());
        });
    }

    // A page that asks to be confirmed before it is left cannot keep the user: following
    // a link leaves it, without a question.
    void leavingAPageAsksNothing()
    {
        LocalRequestsOnly requests;
        inPane(m_server->address(u"link.html?leave=1&to=/after.html"_s), [&](QWebEngineView* pane) {
            StrayModalWatch modals(pane->window());
            clickInto(pane);
            QVERIFY(
                QTest::qWaitFor([&] { return pane->url().fileName() == u"after.html"_s; }, 10000));
            QCOMPARE(modals.seen, QStringList());
        });
    }

    // Location, notifications and the camera are refused, and the page is told so.
    void permissionsAreRefused()
    {
        LocalRequestsOnly requests;
        inPane(m_server->address(u"permissions.html"_s), [&](QWebEngineView* pane) {
            QVERIFY(QTest::qWaitFor(
                [&] {
                    return evaluate(pane->page(), u"Object.keys(window.asked).length"_s).toInt() ==
                           3;
                },
                10000));
            const QVariantMap asked = evaluate(pane->page(), u"window.asked"_s).toMap();
            QCOMPARE(asked.value(u"location"_s).toString(), u"refused 1"_s);
            QCOMPARE(asked.value(u"notifications"_s).toString(), u"denied"_s);
            // Without a camera the engine may say so before it asks.
            const QString camera = asked.value(u"camera"_s).toString();
            QVERIFY2(camera == u"NotAllowedError"_s || camera == u"NotFoundError"_s,
                     qPrintable(camera));
        });
    }

    // Browser storage and sound stay in memory: no folder appears under HOME or the XDG
    // folders, the engine's off-the-record folders and the sound server's included.
    void storageAndSoundWriteNothing()
    {
        LocalRequestsOnly requests;
        inPane(m_server->address(u"storage.html"_s), [&](QWebEngineView* pane) {
            const QJsonObject tried =
                QJsonDocument::fromJson(
                    waitForValue(pane->page(), u"window.tried"_s).toString().toUtf8())
                    .object();
            // These work, in memory; WebSQL finds no folder to open and fails.
            for (const char* kind : {"indexedDB", "cache", "serviceWorker", "audio"})
                QCOMPARE(tried.value(QLatin1String(kind)).toString(), u"ok"_s);
        });
        QVERIFY(WebPane::sharedProfile()->isOffTheRecord());
        QCOMPARE(writtenFiles().join(u"\n"_s), QString());
    }

    // A page cannot write the clipboard, however it tries; the user's own Ctrl+C of a
    // selection in the page still copies exactly the selection.
    void pagesCannotWriteTheClipboard_data()
    {
        QTest::addColumn<QString>("how");
        for (const char* how : {"copy", "cut", "upperCase", "api", "handler", "newFrame",
                                "newFrameHandler", "frameInNewFrame", "loadedFrame",
                                "loadedFrameHandler", "borrowed", "borrowedAtLoad", "borrowedCut"})
            QTest::newRow(how) << QString::fromLatin1(how);
    }

    void pagesCannotWriteTheClipboard()
    {
        QFETCH(QString, how);
        LocalRequestsOnly requests;
        QClipboard* clipboard = QGuiApplication::clipboard();
        clipboard->setText(u"the user's own"_s);
        QStringList written;
        QMetaObject::Connection watch = connect(clipboard, &QClipboard::dataChanged, this,
                                                [&] { written.append(clipboard->text()); });
        inPane(m_server->address(u"clipboard.html?how="_s + how), [&](QWebEngineView* pane) {
            clickInto(pane);
            QVERIFY(waitForValue(pane->page(), u"window.result"_s).isValid());
            // The user's copy travels the way the page's would have, so it comes after it.
            evaluate(pane->page(),
                     u"getSelection().selectAllChildren(document.getElementById('mine'))"_s);
            QTest::keyClick(pane->focusProxy(), Qt::Key_C, Qt::ControlModifier);
            QVERIFY2(QTest::qWaitFor([&] { return !written.isEmpty(); }, 10000),
                     "the user's copy did not arrive");
            QCOMPARE(written, QStringList{u"mine to copy"_s});
        });
        disconnect(watch);
    }

    // The user copies and cuts from a page by the keys and by the page's menu, and gets
    // exactly the selection; a cut also takes it out of its box.
    void usersOwnCopyAndCut_data()
    {
        QTest::addColumn<QString>("select");
        QTest::addColumn<Gesture>("copy");
        QTest::addColumn<QString>("copied");
        QTest::addColumn<QString>("left");
        const QString text = u"getSelection().selectAllChildren(document.getElementById('mine'))"_s;
        const QString inBox = u"box.focus(); box.setSelectionRange(5, 11)"_s;
        const auto keys = [](QKeySequence::StandardKey key) -> Gesture {
            return [key](QWebEngineView* pane) {
                const QKeyCombination combination = QKeySequence(key)[0];
                QTest::keyClick(pane->focusProxy(), combination.key(),
                                combination.keyboardModifiers());
            };
        };
        const auto menu = [](QWebEnginePage::WebAction action) -> Gesture {
            return [action](QWebEngineView* pane) {
                // The page's menu offers it once the engine has seen the selection.
                QVERIFY(QTest::qWaitFor([&] { return pane->pageAction(action)->isEnabled(); }));
                pane->pageAction(action)->trigger();
            };
        };
        QTest::newRow("copy key") << text << keys(QKeySequence::Copy) << u"mine to copy"_s
                                  << u"keep cut me"_s;
        QTest::newRow("menu copy")
            << text << menu(QWebEnginePage::Copy) << u"mine to copy"_s << u"keep cut me"_s;
        QTest::newRow("cut key") << inBox << keys(QKeySequence::Cut) << u"cut me"_s << u"keep "_s;
        QTest::newRow("menu cut") << inBox << menu(QWebEnginePage::Cut) << u"cut me"_s
                                  << u"keep "_s;
    }

    void usersOwnCopyAndCut()
    {
        QFETCH(QString, select);
        QFETCH(Gesture, copy);
        QFETCH(QString, copied);
        QFETCH(QString, left);
        LocalRequestsOnly requests;
        QClipboard* clipboard = QGuiApplication::clipboard();
        clipboard->setText(u"the user's own"_s);
        inPane(m_server->address(u"mine.html"_s), [&](QWebEngineView* pane) {
            QVERIFY(waitForValue(pane->page(), u"window.ready"_s).toBool());
            // The keyboard by focus, not by a click: a click reaching the page late would
            // take the focus from the box again.
            pane->focusProxy()->setFocus();
            QVERIFY(QTest::qWaitFor(
                [&] { return evaluate(pane->page(), u"document.hasFocus()"_s).toBool(); }));
            evaluate(pane->page(), select);
            QVERIFY(QTest::qWaitFor([&] { return pane->page()->selectedText() == copied; }));
            copy(pane);
            QVERIFY(QTest::qWaitFor([&] { return clipboard->text() == copied; }));
            QVERIFY(QTest::qWaitFor(
                [&] { return evaluate(pane->page(), u"box.value"_s).toString() == left; }));
        });
    }

    // A file chooser or a colour chooser never opens, and nothing is written (the file
    // dialog keeps its settings in QtProject.conf).
    void pagesOpenNoChooser_data()
    {
        QTest::addColumn<QString>("type");
        QTest::newRow("file") << u"file"_s;
        QTest::newRow("colour") << u"color"_s;
        QTest::newRow("colour by showPicker") << u"color&picker=1"_s;
        QTest::newRow("colour by a fresh frame's showPicker") << u"color&picker=borrowed"_s;
    }

    void pagesOpenNoChooser()
    {
        QFETCH(QString, type);
        LocalRequestsOnly requests;
        inPane(m_server->address(u"chooser.html?type="_s + type), [&](QWebEngineView* pane) {
            StrayModalWatch modals(pane->window());
            QVERIFY(waitForValue(pane->page(), u"window.drawn"_s).toBool());
            clickInto(pane);
            QCOMPARE(waitForValue(pane->page(), u"window.clicks"_s).toInt(), 1);
            // A chooser the click asked for has been dealt with once a request the page
            // makes after it has come back: by then it is the modal window in front.
            QVERIFY(roundTripToTheServer(pane->page()));
            QCOMPARE(QApplication::activeModalWidget(), pane->window());
            QCOMPARE(modals.seen, QStringList());
            // Nor one kept out of sight and still waiting for an answer.
            QVERIFY(QTest::qWaitFor([&] { return pane->findChildren<QDialog*>().isEmpty(); }));
        });
        QCOMPARE(writtenFiles(), QStringList());
    }

    // The program's own resources are not the pages' business. (Without LocalRequestsOnly:
    // a profile's interceptor keeps the engine from asking the page's, which refuses them;
    // the page asks for nothing beyond 127.0.0.1.)
    void pagesReachNoProgramResources()
    {
        inPane(m_server->address(u"resources.html"_s), [&](QWebEngineView* pane) {
            QCOMPARE(waitForValue(pane->page(), u"window.images"_s).toStringList(),
                     (QStringList{u"refused"_s, u"refused"_s}));
        });
    }

    // The panes speak Chinese whatever the user's locale.
    void pagesAreToldChinese()
    {
        LocalRequestsOnly requests;
        inPane(m_server->address(u"after.html"_s), [&](QWebEngineView* pane) {
            QCOMPARE(evaluate(pane->page(), u"navigator.language"_s).toString(), u"zh-CN"_s);
        });
    }
};

QTEST_MAIN(TestHostilePages)
#include "tst_HostilePages.moc"
