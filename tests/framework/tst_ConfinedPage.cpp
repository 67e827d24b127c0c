/*
 * Tests ConfinedPage through a subclass that makes its protected navigation and console hooks
 * callable. One data-driven test feeds each address to the navigation hook for both main and sub
 * frames and three navigation types, and expects the same answer every time. The other test sets
 * QUARNEL_DIAGNOSTICS, reports a console error while MessageCapture holds Qt's message handler,
 * and checks whether the text reached the handler.
 */
#include "framework/Application.h"
#include "framework/ConfinedPage.h"
#include "framework/WebPane.h"

#include <QTest>
#include <QUrl>

using namespace Qt::Literals::StringLiterals;

// Which addresses a pane's page follows, asked of the page itself: the hostile-page tests
// see the same from outside, where the profile's own refusal of unknown schemes stands
// behind this rule and would hide its loss.

namespace {

// The using-declarations lift the protected hooks to public, so the tests call them directly
// instead of driving a real load.
class PageUnderTest : public ConfinedPage
{
public:
    using ConfinedPage::acceptNavigationRequest;
    using ConfinedPage::ConfinedPage;
    using ConfinedPage::javaScriptConsoleMessage;
};

// Every message that reaches Qt's message handler while it lives.
class MessageCapture
{
public:
    // Clearing is needed because the list is static and would otherwise still hold messages from
    // an earlier capture.
    MessageCapture()
    {
        s_messages.clear();
        // The lambda captures nothing so that it converts to the plain function pointer
        // qInstallMessageHandler takes; that is why it writes to the static list rather than to a
        // member.
        m_previous =
            qInstallMessageHandler([](QtMsgType, const QMessageLogContext&,
                                      const QString& message) { s_messages.append(message); });
    }
    // Putting the saved handler back lets messages after the capture reach the terminal again.
    ~MessageCapture() { qInstallMessageHandler(m_previous); }
    QStringList messages() const { return s_messages; }

private:
    // Static because the capture-less handler has no object to reach; all MessageCapture objects
    // share it.
    static inline QStringList s_messages;
    QtMessageHandler m_previous;
};

} // namespace

class TestConfinedPage : public QObject
{
    Q_OBJECT

public:
    // QTEST_MAIN calls initMain before it builds the application object, so whatever prepareQt
    // sets up is in place before Qt starts.
    static void initMain() { Application::prepareQt(); }

private slots:
    void followsWebAddressesOnly_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("followed");

        QTest::newRow("http") << u"http://www.example.com/a.html"_s << true;
        QTest::newRow("https") << u"https://www.example.com/a.html"_s << true;
        QTest::newRow("the page's own blank frame") << u"about:blank"_s << true;
        QTest::newRow("mail") << u"mailto:someone@example.com"_s << false;
        QTest::newRow("local file") << u"file:///etc/hostname"_s << false;
        QTest::newRow("custom scheme") << u"quarneltest://open"_s << false;
        QTest::newRow("ftp") << u"ftp://ftp.example.com/file.bin"_s << false;
    }

    void followsWebAddressesOnly()
    {
        QFETCH(QString, address);
        QFETCH(bool, followed);

        PageUnderTest page(WebPane::sharedProfile(), nullptr);
        // Trying every frame and navigation type means no single combination can follow an address
        // the row forbids.
        for (const bool mainFrame : {true, false}) {
            for (const auto type :
                 {QWebEnginePage::NavigationTypeLinkClicked, QWebEnginePage::NavigationTypeTyped,
                  QWebEnginePage::NavigationTypeRedirect}) {
                QCOMPARE(page.acceptNavigationRequest(QUrl(address), type, mainFrame), followed);
            }
        }
    }

    // A page's console says nothing on the terminal unless diagnostics are asked for.
    void consoleMessagesOnlyWithDiagnostics_data()
    {
        QTest::addColumn<QByteArray>("diagnostics");
        QTest::addColumn<bool>("shown");
        QTest::newRow("a normal start") << QByteArray() << false;
        QTest::newRow("diagnostics asked for") << QByteArray("1") << true;
    }

    void consoleMessagesOnlyWithDiagnostics()
    {
        QFETCH(QByteArray, diagnostics);
        QFETCH(bool, shown);

        // The old value is saved and put back afterwards, so later rows and tests see the
        // environment as it was. The new value is set before the page is built and before the
        // message is reported.
        const QByteArray before = qgetenv("QUARNEL_DIAGNOSTICS");
        qputenv("QUARNEL_DIAGNOSTICS", diagnostics);
        PageUnderTest page(WebPane::sharedProfile(), nullptr);
        QStringList messages;
        {
            MessageCapture capture;
            page.javaScriptConsoleMessage(QWebEnginePage::ErrorMessageLevel,
                                          u"page-console-error"_s, 1, u"http://a.test/"_s);
            messages = capture.messages();
        }
        qputenv("QUARNEL_DIAGNOSTICS", before);
        // Joining and searching lets the message count even when the handler receives it inside a
        // longer line.
        QCOMPARE(messages.join(u'\n').contains(u"page-console-error"_s), shown);
    }
};

QTEST_MAIN(TestConfinedPage)
#include "tst_ConfinedPage.moc"
