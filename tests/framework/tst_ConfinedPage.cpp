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

class PageUnderTest : public ConfinedPage
{
public:
    using ConfinedPage::acceptNavigationRequest;
    using ConfinedPage::ConfinedPage;
};

} // namespace

class TestConfinedPage : public QObject
{
    Q_OBJECT

public:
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
        for (const bool mainFrame : {true, false}) {
            for (const auto type :
                 {QWebEnginePage::NavigationTypeLinkClicked, QWebEnginePage::NavigationTypeTyped,
                  QWebEnginePage::NavigationTypeRedirect}) {
                QCOMPARE(page.acceptNavigationRequest(QUrl(address), type, mainFrame), followed);
            }
        }
    }
};

QTEST_MAIN(TestConfinedPage)
#include "tst_ConfinedPage.moc"
