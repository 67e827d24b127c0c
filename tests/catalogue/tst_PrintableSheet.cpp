/*
 * Checks the HTML sheet that the real executable exports, loaded from disk into an off-the-record
 * web page. JavaScript is run in that page to check its contents, its search box and its copy
 * buttons, and that it fetched nothing but itself. initTestCase must run first, because it writes
 * the file, installs the request guard and creates the page that every later slot reaches through
 * evaluate. evaluate spins the event loop until the script's callback fires, so each check reads
 * the page synchronously. Expected values are derived from snippetCatalogue, so the page must
 * agree with the catalogue in content and order.
 */
#include "catalogue/Catalogue.h"
#include "catalogue/CatalogueExport.h"
#include "framework/Application.h"
#include "tests/support/RunQuarnel.h"

#include <QApplication>
#include <QClipboard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestInterceptor>

using namespace Qt::Literals::StringLiterals;

namespace {

// Records every request the page makes and lets only the page's own file through.
class OfflineGuard : public QWebEngineUrlRequestInterceptor
{
public:
    void interceptRequest(QWebEngineUrlRequestInfo& info) override
    {
        // Recorded before blocking, so blocked requests still appear in the list that
        // cleanupTestCase compares.
        requested.append(info.requestUrl());
        // Any non-file URL, such as a remote script or font, is refused.
        info.block(!info.requestUrl().isLocalFile());
    }
    // Compared only in cleanupTestCase, after the page is deleted.
    QList<QUrl> requested;
};

QString lf(const QString& text)
{
    // Normalises CRLF to LF, the form HTML parsing gives element text, so catalogue snippets
    // compare equal with the page's code blocks.
    return QString(text).replace(u"\r\n"_s, u"\n"_s);
}

// What a reader may search for in one choice: its window, its caption, its key and editor
// prefix, and its text.
QString searchableText(const CatalogueWindow& window, const CatalogueChoice& choice)
{
    // Mirrors field by field what the page's search looks in; if the page searched other text,
    // searchFilters would expect the wrong set of choices.
    return window.caption + u'\n' + choice.caption + u'\n' + choice.key + u'\n' +
           vsCodePrefix(window.key, choice.name) + u'\n' + lf(choice.snippet);
}

} // namespace

class TestPrintableSheet : public QObject
{
    Q_OBJECT

public:
    // QTEST_MAIN calls this before creating the application object, so Qt is set up as the
    // application sets it up.
    static void initMain() { Application::prepareQt(); }

private slots:
    // The page as the user gets it: written by the real executable, opened from the file.
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        const QString path = m_dir.filePath(u"quarnel.html"_s);
        // Writes the sheet through the command line; a nonzero exit fails the case before any page
        // exists.
        const QuarnelRun run = runQuarnel({u"--export"_s, u"html"_s, u"-o"_s, path});
        QCOMPARE(run.exitCode, 0);
        m_url = QUrl::fromLocalFile(path);

        // Installed before the page is created and loaded, so the very first request is recorded
        // too.
        m_profile.setUrlRequestInterceptor(&m_guard);
        m_page = new QWebEnginePage(&m_profile, this);
        // Lets the copy button's script write to the clipboard, which copyButtonCopiesTheSnippet
        // reads back.
        m_page->settings()->setAttribute(QWebEngineSettings::JavascriptCanAccessClipboard, true);
        QSignalSpy loaded(m_page, &QWebEnginePage::loadFinished);
        m_page->load(m_url);
        // loadFinished carries a success flag; the load gets up to 30 seconds, and the flag must
        // then be true.
        QVERIFY(loaded.wait(30000));
        QCOMPARE(loaded.first().first().toBool(), true);
    }

    void everySnippetInItsCodeBlock()
    {
        QStringList windows;
        QStringList captions;
        QStringList texts;
        for (const CatalogueWindow& window : snippetCatalogue()) {
            windows.append(window.caption);
            for (const CatalogueChoice& choice : window.choices) {
                captions.append(choice.caption);
                texts.append(lf(choice.snippet));
            }
        }
        // Section headings, choice headings and code texts must each equal the catalogue's, in the
        // same order and count.
        QCOMPARE(strings(u"[...document.querySelectorAll('section h2')].map(e => e.textContent)"_s),
                 windows);
        QCOMPARE(strings(u"[...document.querySelectorAll('.choice h3')].map(e => e.textContent)"_s),
                 captions);
        QCOMPARE(strings(u"[...document.querySelectorAll('pre code')].map(e => e.textContent)"_s),
                 texts);
        // One copy button beside each code block.
        QCOMPARE(strings(u"[...document.querySelectorAll('.choice')].map(c => "
                         u"String(c.querySelectorAll('button.copy').length))"_s),
                 QStringList(texts.size(), u"1"_s));
    }

    void searchFilters_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::newRow("nothing typed") << QString();
        QTest::newRow("a field in the texts") << u"arcurl"_s;
        QTest::newRow("a caption and a text") << u"购物车"_s;
        QTest::newRow("a window") << u"数据库调用标签"_s;
        QTest::newRow("an editor prefix") << u"dede-content-title"_s;
        QTest::newRow("two words, any case") << u"FIELD.pubdate  mydate"_s;
        QTest::newRow("no match") << u"zzzz"_s;
    }

    void searchFilters()
    {
        QFETCH(QString, typed);
        // Lowercased and split on spaces with empty parts dropped, so a double space is one
        // separator; a choice is expected when it contains every word, in any order.
        const QStringList words = typed.toLower().split(u' ', Qt::SkipEmptyParts);
        QStringList expected;
        for (const CatalogueWindow& window : snippetCatalogue()) {
            for (const CatalogueChoice& choice : window.choices) {
                const QString text = searchableText(window, choice).toLower();
                if (std::all_of(words.begin(), words.end(),
                                [&](const QString& word) { return text.contains(word); }))
                    expected.append(window.key + u'-' + choice.name);
            }
        }

        typeIntoSearch(typed);
        // Shown is what takes room on the page.
        QCOMPARE(strings(u"[...document.querySelectorAll('.choice')]"
                         u".filter(c => c.getClientRects().length > 0).map(c => c.id)"_s),
                 expected);
        // The "nothing" message must show exactly when no choice matches.
        QCOMPARE(
            evaluate(u"document.getElementById('nothing').getClientRects().length > 0"_s).toBool(),
            expected.isEmpty());
    }

    void copyButtonCopiesTheSnippet()
    {
        const CatalogueWindow& window = snippetCatalogue().first();
        const CatalogueChoice& choice = window.choices.first();
        // Cleared first so that leftover clipboard text cannot satisfy the comparison.
        QGuiApplication::clipboard()->clear();
        // An empty search shows every choice again after earlier filtered rows, so the first
        // choice's button can be clicked.
        typeIntoSearch(QString());
        evaluate(u"document.querySelector('#%1 button.copy').click();"_s.arg(window.key + u'-' +
                                                                             choice.name));
        // The clipboard write completes asynchronously, so the text is polled for up to 10
        // seconds.
        QTRY_COMPARE_WITH_TIMEOUT(QGuiApplication::clipboard()->text(), lf(choice.snippet), 10000);
    }

    // Loaded offline: the page asked for nothing but itself.
    void cleanupTestCase()
    {
        // Deleting the page also stops any further requests before the record is compared.
        delete m_page; // before its profile
        // Exactly one request, for the sheet itself.
        QCOMPARE(m_guard.requested, QList<QUrl>{m_url});
    }

private:
    static QString jsString(const QString& text)
    {
        QString quoted = text;
        // Backslashes are doubled before quotes are escaped, so the backslash added for a quote is
        // not doubled again: a'b becomes 'a\'b'.
        quoted.replace(u"\\"_s, u"\\\\"_s).replace(u"'"_s, u"\\'"_s);
        return u"'"_s + quoted + u"'"_s;
    }

    // As typing does it: the box's text changes, then an input event.
    void typeIntoSearch(const QString& text)
    {
        // The braces give box block scope, so repeated calls do not redeclare a const in the
        // page's global scope.
        evaluate(u"{ const box = document.getElementById('search'); box.value = %1; "
                 u"box.dispatchEvent(new Event('input')); }"_s.arg(jsString(text)));
    }

    QVariant evaluate(const QString& script)
    {
        QVariant result;
        bool done = false;
        m_page->runJavaScript(script, [&](const QVariant& value) {
            result = value;
            done = true;
        });
        // On timeout only a warning is logged and an invalid QVariant is returned, so the caller's
        // comparison fails.
        if (!QTest::qWaitFor([&] { return done; }, 10000))
            qWarning("script did not finish: %s", qPrintable(script));
        return result;
    }

    QStringList strings(const QString& script) { return evaluate(script).toStringList(); }

    QTemporaryDir m_dir;
    QUrl m_url;
    OfflineGuard m_guard;
    QWebEngineProfile m_profile; // off the record
    QWebEnginePage* m_page = nullptr;
};

// A full application object, since the web page and the clipboard need one.
QTEST_MAIN(TestPrintableSheet)
#include "tst_PrintableSheet.moc"
