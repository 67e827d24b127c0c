/*
 * Table-driven test of generateArclist. Each row gives five typed or chosen fields and the order
 * kept from the previous press. It expects the order value the next press starts from and the
 * first line of the generated tag block. The rows show that channel and attribute texts map to a
 * channelid and a flag only on an exact match, with 4 and 'j' as fallbacks. A sort entry either
 * sets an orderby key, clears it, or keeps the previous one. Row count and title length go into
 * the tag unchanged, and idlist stays empty in every row.
 */
#include "generator/ArclistGenerator.h"

#include <QTest>

using namespace Qt::Literals::StringLiterals;

class TestArclistGenerator : public QObject
{
    Q_OBJECT

private slots:
    void press_data();
    void press();
};

// Every column is a string; a null QString stands for a field left empty.
void TestArclistGenerator::press_data()
{
    QTest::addColumn<QString>("channel");
    QTest::addColumn<QString>("attribute");
    QTest::addColumn<QString>("order");
    QTest::addColumn<QString>("rowCount");
    QTest::addColumn<QString>("titleLength");
    QTest::addColumn<QString>("previousOrder");
    QTest::addColumn<QString>("expectedOrder"); // what the next press starts from
    QTest::addColumn<QString>("expectedFirstLine");

    // With everything empty only the fallbacks show: channelid 4 and flag 'j', with orderby and
    // the carried order both empty.
    QTest::newRow("nothing chosen or typed")
        << QString() << QString() << QString() << QString() << QString() << QString() << QString()
        << u"{dede:arclist row='' titlelen='' orderby='' idlist='' channelid='4' flag='j'}"_s;
    // A sort entry with a key of its own fills orderby and also becomes the order value handed to
    // the next press.
    QTest::newRow("software headlines by clicks")
        << u"软件"_s << u"头条"_s << u"点击量"_s << u"10"_s << u"30"_s << QString() << u"click"_s
        << u"{dede:arclist row='10' titlelen='30' orderby='click' idlist='' channelid='3' "
           u"flag='h'}"_s;
    QTest::newRow("articles, scrolling, by publish time")
        << u"普通文章"_s << u"滚动"_s << u"发布时间"_s << u"8"_s << u"24"_s << QString()
        << u"pubdate"_s
        << u"{dede:arclist row='8' titlelen='24' orderby='pubdate' idlist='' channelid='1' "
           u"flag='s'}"_s;
    // No sort entry and no previous order leave orderby empty, and nothing is carried forward.
    QTest::newRow("pictures, slideshow")
        << u"图片采集"_s << u"幻灯"_s << QString() << u"4"_s << u"12"_s << QString() << QString()
        << u"{dede:arclist row='4' titlelen='12' orderby='' idlist='' channelid='2' "
           u"flag='f'}"_s;
    // The list holds "推荐" twice; both entries carry the same text.
    QTest::newRow("recommended, first entry")
        << u"软件"_s << u"推荐"_s << QString() << u"5"_s << u"20"_s << QString() << QString()
        << u"{dede:arclist row='5' titlelen='20' orderby='' idlist='' channelid='3' "
           u"flag='c'}"_s;
    // The same attribute text with a different channel still gives flag 'c'; only the channelid
    // changes.
    QTest::newRow("recommended, second entry")
        << u"商品"_s << u"推荐"_s << u"点击量"_s << u"6"_s << u"18"_s << QString() << u"click"_s
        << u"{dede:arclist row='6' titlelen='18' orderby='click' idlist='' channelid='4' "
           u"flag='c'}"_s;
    QTest::newRow("special")
        << u"软件"_s << u"特荐"_s << QString() << u"1"_s << u"2"_s << QString() << QString()
        << u"{dede:arclist row='1' titlelen='2' orderby='' idlist='' channelid='3' "
           u"flag='a'}"_s;
    QTest::newRow("bold") << u"软件"_s << u"加粗"_s << QString() << u"1"_s << u"2"_s << QString()
                          << QString()
                          << u"{dede:arclist row='1' titlelen='2' orderby='' idlist='' "
                             u"channelid='3' flag='b'}"_s;
    QTest::newRow("picture") << u"软件"_s << u"图片"_s << QString() << u"1"_s << u"2"_s << QString()
                             << QString()
                             << u"{dede:arclist row='1' titlelen='2' orderby='' idlist='' "
                                u"channelid='3' flag='p'}"_s;
    QTest::newRow("jump gives j")
        << u"普通文章"_s << u"跳转"_s << QString() << u"3"_s << u"9"_s << QString() << QString()
        << u"{dede:arclist row='3' titlelen='9' orderby='' idlist='' channelid='1' "
           u"flag='j'}"_s;
    // Matching is on the whole text: a typed beginning of an entry is no match.
    QTest::newRow("typed prefixes take the fallbacks")
        << u"软"_s << u"图"_s << u"点击"_s << u"3"_s << u"9"_s << u"pubdate"_s << u"pubdate"_s
        << u"{dede:arclist row='3' titlelen='9' orderby='pubdate' idlist='' channelid='4' "
           u"flag='j'}"_s;
    // The full text of this channel maps to 4, the same value the fallback gives.
    QTest::newRow("goods gives 4")
        << u"商品"_s << u"头条"_s << QString() << u"10"_s << u"30"_s << QString() << QString()
        << u"{dede:arclist row='10' titlelen='30' orderby='' idlist='' channelid='4' "
           u"flag='h'}"_s;
    // An empty channel falls back to 4 like an unmatched one, while the attribute still maps to
    // its flag on its own.
    QTest::newRow("empty channel gives 4")
        << QString() << u"头条"_s << QString() << u"10"_s << u"30"_s << QString() << QString()
        << u"{dede:arclist row='10' titlelen='30' orderby='' idlist='' channelid='4' "
           u"flag='h'}"_s;

    // The four sort entries with keys of their own replace whatever came before.
    QTest::newRow("document id")
        << u"软件"_s << u"头条"_s << u"文档ID"_s << u"10"_s << u"30"_s << u"click"_s << u"id"_s
        << u"{dede:arclist row='10' titlelen='30' orderby='id' idlist='' channelid='3' "
           u"flag='h'}"_s;
    // A previous click is replaced, not combined: the tag and the carried value both become
    // lastpost.
    QTest::newRow("last comment time")
        << u"软件"_s << u"头条"_s << u"最后评论时间"_s << u"10"_s << u"30"_s << u"click"_s
        << u"lastpost"_s
        << u"{dede:arclist row='10' titlelen='30' orderby='lastpost' idlist='' channelid='3' "
           u"flag='h'}"_s;
    QTest::newRow("comment score")
        << u"软件"_s << u"头条"_s << u"评论积分"_s << u"10"_s << u"30"_s << u"click"_s
        << u"scores"_s
        << u"{dede:arclist row='10' titlelen='30' orderby='scores' idlist='' channelid='3' "
           u"flag='h'}"_s;
    // Random replaces a previous click, and rand is what the next press starts from.
    QTest::newRow("random after clicks")
        << u"软件"_s << u"头条"_s << u"随机获取"_s << u"10"_s << u"30"_s << u"click"_s << u"rand"_s
        << u"{dede:arclist row='10' titlelen='30' orderby='rand' idlist='' channelid='3' "
           u"flag='h'}"_s;

    // An order text that matches no entry neither sets nor clears: the previous click is used in
    // the tag and carried on.
    QTest::newRow("typed order keeps the previous value")
        << u"软件"_s << u"头条"_s << u"按热度"_s << u"10"_s << u"30"_s << u"click"_s << u"click"_s
        << u"{dede:arclist row='10' titlelen='30' orderby='click' idlist='' channelid='3' "
           u"flag='h'}"_s;
    // An empty order behaves like an unmatched one and reuses the previous value, here rand.
    QTest::newRow("empty order keeps the previous value")
        << u"软件"_s << u"头条"_s << QString() << u"10"_s << u"30"_s << u"rand"_s << u"rand"_s
        << u"{dede:arclist row='10' titlelen='30' orderby='rand' idlist='' channelid='3' "
           u"flag='h'}"_s;
    // Entry time clears the order: orderby and the carried value both become empty even though
    // click came before.
    QTest::newRow("entry time clears a previous value")
        << u"软件"_s << u"头条"_s << u"录入时间"_s << u"10"_s << u"30"_s << u"click"_s << QString()
        << u"{dede:arclist row='10' titlelen='30' orderby='' idlist='' channelid='3' "
           u"flag='h'}"_s;

    // Quotes, a CRLF and surrounding spaces in row count and title length appear verbatim inside
    // the single-quoted attributes.
    QTest::newRow("odd row count and title length pass through")
        << u"软件"_s << u"头条"_s << QString() << u"1' x=\"y\"\r\n2"_s << u" ten "_s << QString()
        << QString()
        << u"{dede:arclist row='1' x=\"y\"\r\n2' titlelen=' ten ' orderby='' idlist='' "
           u"channelid='3' flag='h'}"_s;
}

// Runs once for each row of press_data.
void TestArclistGenerator::press()
{
    QFETCH(QString, channel);
    QFETCH(QString, attribute);
    QFETCH(QString, order);
    QFETCH(QString, rowCount);
    QFETCH(QString, titleLength);
    QFETCH(QString, previousOrder);
    QFETCH(QString, expectedOrder);
    QFETCH(QString, expectedFirstLine);

    // The brace list fills the input in column order; previousOrder is passed separately as the
    // second argument.
    const ArclistResult r =
        generateArclist({channel, attribute, order, rowCount, titleLength}, previousOrder);

    // The order value is checked apart from the block, since it is what the caller keeps for the
    // next press.
    QCOMPARE(r.orderValue, expectedOrder);
    // Exact equality also rules out a break after the last line.
    QCOMPARE(r.block,
             expectedFirstLine +
                 u"\r\n<li><span>[field:pubdate function=\"MyDate('m-d',@me)\"/]</span>"
                 u"<a href=\"[field:arcurl/]\">[field:title/]</a></li>\r\n{/dede:arclist}"_s);
}

// No widgets are needed, so the test runs under QCoreApplication.
QTEST_GUILESS_MAIN(TestArclistGenerator)
#include "tst_ArclistGenerator.moc"
