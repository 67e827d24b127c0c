/*
 * Checks the snippet catalogue: every window and choice must be distinguishable by key, by name
 * and by caption path. findCatalogueEntries must resolve each kind of query to exactly one choice
 * or to none. closestCatalogueEntries must put the matching choice first, and arclistEntries must
 * give the generator's option lists. keyOf rebuilds expected choice keys from a window key and a
 * template id, so the data rows hold no literal keys.
 */
#include "catalogue/Catalogue.h"
#include "resources/templates/ArticleListGeneratorTemplate.h"
#include "resources/templates/ContentPageTagsTemplate.h"
#include "resources/templates/DatabaseStatementsTemplate.h"
#include "resources/templates/HomePageTagsTemplate.h"
#include "resources/templates/ListPageTagsTemplate.h"

#include <QRegularExpression>
#include <QSet>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

// Builds the key that find compares with choice->key, e.g. window "content" and id 3 give
// "content/3".
QString keyOf(const QString& window, int choiceId)
{
    return window + u'/' + QString::number(choiceId);
}

} // namespace

class TestCatalogue : public QObject
{
    Q_OBJECT

private slots:
    // Each way of naming a choice must name one choice only, or a choice becomes unreachable.
    void namesAreUnique()
    {
        // Window keys and choice names must be lowercase ASCII words joined by single hyphens:
        // "delete-articles" passes, while "Title", "-a" or "a--b" fail.
        static const QRegularExpression ascii(u"^[a-z0-9]+(-[a-z0-9]+)*$"_s);
        QSet<QString> keys;
        QSet<QString> names;
        QSet<QString> captionPaths;
        for (const CatalogueWindow& window : snippetCatalogue()) {
            QVERIFY2(ascii.match(window.key).hasMatch(), qPrintable(window.key));
            QVERIFY(!window.caption.isEmpty());
            for (const CatalogueChoice& choice : window.choices) {
                // Built only to get the caption path that searches by caption match against.
                const CatalogueEntry entry{&window, &choice};
                QVERIFY2(ascii.match(choice.name).hasMatch(), qPrintable(choice.name));
                QVERIFY2(!choice.caption.isEmpty(), qPrintable(choice.key));
                // The slash separates window caption from choice caption in a caption path, so a
                // slash inside a caption would make that path ambiguous.
                QVERIFY2(!choice.caption.contains(u'/'), qPrintable(choice.caption));
                QVERIFY2(!keys.contains(choice.key), qPrintable(choice.key));
                // Names need only be unique within their window, so the window key is prefixed;
                // the same name may recur in another window.
                QVERIFY2(!names.contains(window.key + u'/' + choice.name), qPrintable(choice.name));
                QVERIFY2(!captionPaths.contains(entry.captionPath()),
                         qPrintable(entry.captionPath()));
                keys.insert(choice.key);
                names.insert(window.key + u'/' + choice.name);
                captionPaths.insert(entry.captionPath());
            }
        }
    }

    void find_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("key"); // empty: no choice
        const QString title = keyOf(u"content"_s, ContentPageTagsTemplate::Title);
        QTest::newRow("key") << title << title;
        // Key matching ignores case, so the upper-cased key still finds the choice.
        QTest::newRow("key, any case") << title.toUpper() << title;
        QTest::newRow("name, any case")
            << u"SQL/Delete-Articles"_s
            << keyOf(u"sql"_s, DatabaseStatementsTemplate::DeleteArticles);
        // Window caption and choice caption joined by a slash, the form captionPath produces.
        QTest::newRow("captions") << u"内容页标签/文章标题"_s << title;
        QTest::newRow("the list window's caption")
            << u"对话/上传日期"_s << keyOf(u"list"_s, ListPageTagsTemplate::UploadDate);
        QTest::newRow("same name, other window")
            << u"list/title"_s << keyOf(u"list"_s, ListPageTagsTemplate::ListTitle);
        // The two halves may mix, here a window key with a choice caption.
        QTest::newRow("window key and choice caption") << u"Content/文章标题"_s << title;
        QTest::newRow("choice caption alone")
            << u"网站备案"_s << keyOf(u"home"_s, HomePageTagsTemplate::IcpRecord);
        // A bare window, or the key of an element that is not a choice, must find nothing.
        QTest::newRow("window alone") << u"content"_s << QString();
        QTest::newRow("the code box is no choice")
            << keyOf(u"content"_s, ContentPageTagsTemplate::CodeBox) << QString();
        QTest::newRow("nothing") << QString() << QString();
    }

    void find()
    {
        QFETCH(QString, query);
        QFETCH(QString, key);
        const QVector<CatalogueEntry> found = findCatalogueEntries(query);
        // An empty expected key means no match at all; otherwise exactly one entry, and it must
        // carry that key.
        QCOMPARE(found.size(), key.isEmpty() ? 0 : 1);
        if (!key.isEmpty())
            QCOMPARE(found.first().choice->key, key);
    }

    void closestContainQueryFirst()
    {
        // Asks for the three nearest entries; the cart choice must lead them.
        const QVector<CatalogueEntry> closest = closestCatalogueEntries(u"购物"_s, 3);
        QCOMPARE(closest.size(), 3);
        QCOMPARE(closest.first().choice->key, keyOf(u"content"_s, ContentPageTagsTemplate::Cart));
    }

    // The generator's lists as the window offers them; "推荐" is added twice there.
    void arclistEntries()
    {
        using namespace ArticleListGeneratorTemplate;
        // The leading :: reaches the free function, which this slot of the same name would
        // otherwise hide; each label appears once in the expected list.
        QCOMPARE(::arclistEntries(AttributeBox),
                 (QStringList{u"滚动"_s, u"头条"_s, u"推荐"_s, u"幻灯"_s, u"图片"_s, u"跳转"_s,
                              u"特荐"_s, u"加粗"_s}));
        QCOMPARE(::arclistEntries(ChannelBox),
                 (QStringList{u"普通文章"_s, u"图片采集"_s, u"软件"_s, u"商品"_s}));
    }
};

// Runs without a GUI application object, since these checks touch only catalogue data.
QTEST_GUILESS_MAIN(TestCatalogue)
#include "tst_Catalogue.moc"
