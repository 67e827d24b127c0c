#include "dedecms/TemplateChecker.h"
#include "dedecms/TemplateKnowledge.h"

#include <QDir>
#include <QFile>
#include <QStringEncoder>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

// Each diagnostic as "code line:column".
QStringList found(QByteArrayView text, TemplateEncoding encoding = TemplateEncoding::Utf8,
                  const CheckOptions& options = {})
{
    const TextPositions positions(text, encoding);
    QStringList result;
    for (const Diagnostic& diagnostic : checkTemplate(text, encoding, options).diagnostics) {
        const TextPosition at = positions.at(diagnostic.span.begin);
        result.append(
            u"%1 %2:%3"_s.arg(QString::fromUtf8(diagnostic.code)).arg(at.line).arg(at.column));
    }
    return result;
}

QByteArray fixture(const QString& name)
{
    QFile file(QStringLiteral(QUARNEL_FIXTURES) + u'/' + name);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing fixture %s", qPrintable(name));
    return file.readAll();
}

} // namespace

class TestTemplateChecker : public QObject
{
    Q_OBJECT

private slots:
    void rules_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QStringList>("expected");
        const auto row = [](const char* name, const char* text, QStringList expected) {
            QTest::newRow(name) << QByteArray(text) << expected;
        };

        // Nothing for what DedeCMS handles correctly.
        row("plain html", "<html><body><p class=\"a\">文字</p></body></html>", {});
        row("css and script braces",
            "<style>a{color:red}</style><script>var o={a:1};if(x){y()}</script>", {});
        row("other brace text", "{$title} {{ name }} {/foo} [field] {dede} {DEDE:arclist/}", {});
        row("clean tags",
            "{dede:arclist row='5' orderby='click' flag='c,h'}<a href=\"[field:arcurl/]\">"
            "[field:title/]</a>{/dede:arclist}{dede:global.cfg_webname/}",
            {});
        row("sql takes any column",
            "{dede:sql sql='select id,title as t from dede_archives'}[field:t/][field:id/]"
            "{/dede:sql}",
            {});
        row("addfields provides fields",
            "{dede:arclist channelid='3' addfields='softsize,os'}[field:softsize/] [field:os/]"
            "{/dede:arclist}",
            {});
        row("either form self-closed", "{dede:arclist row='5'/}", {});
        row("alias reads the target's attributes",
            "{dede:hotart row='5' titlelen='20'}[field:title/]{/dede:hotart}", {});

        // Errors
        row("missing end tag", "x\n{dede:field.a/} {dede:arclist row=1}<li>[field:title/]</li>",
            {u"missing-end-tag 2:17"_s});
        row("empty tag name", "<p>{dede: arclist/}</p>", {u"empty-tag-name 1:4"_s});
        row("stray end tag", "<ul>\n{/dede:arclist}</ul>", {u"stray-end-tag 2:1"_s});
        row("end tag after a self-closed tag",
            "{dede:arclist row=5/}<li>[field:title/]</li>{/dede:arclist} {dede:field.x/}",
            {u"stray-end-tag 1:45"_s});
        row("missing brace of a single tag",
            "<title>{dede:field.title/</title>{dede:global.cfg_webname/} end",
            {u"missing-brace 1:8"_s});
        row("missing brace of a block opener",
            "{dede:arclist row=5 <li>[field:title/]</li>{/dede:arclist}", {u"missing-brace 1:1"_s});
        row("single tag without slash",
            "<title>{dede:field.title}</title><b>{dede:global.cfg_webname/}</b>",
            {u"unclosed-tag 1:8"_s});
        row("end tag of another name",
            "{dede:arclist row=5}x{/dede:list}<p>{dede:field.title/}</p>", {u"unclosed-tag 1:1"_s});

        // Warnings
        row("unknown tag", "{dede:arclsit row=5/}", {u"unknown-tag 1:1"_s});
        row("data-only tag", "{dede:img}x{/dede:img}", {u"unknown-tag 1:1"_s});
        row("unknown attribute",
            "{dede:channel type='son' noself='yes'}[field:typename/]{/dede:channel}",
            {u"unknown-attribute 1:26"_s});
        row("bare words read as one name", "{dede:arclist flag row=5/}",
            {u"unknown-attribute 1:15"_s});
        row("orderby outside its set", "{dede:arclist orderby='date'/}", {u"bad-value 1:24"_s});
        row("orderby ignores case", "{dede:arclist orderby='Click'/}", {});
        row("flag letters", "{dede:arclist flag='c,x'/}", {u"bad-value 1:21"_s});
        row("channel type", "{dede:channel type='sub'/}", {u"bad-value 1:21"_s});
        row("empty row", "{dede:likearticle row=''}[field:title/]{/dede:likearticle}",
            {u"empty-value 1:19"_s});
        row("empty row arclist takes", "{dede:arclist row=''/}", {});
        row("empty orderby falls back", "{dede:arclist orderby=''/}", {});
        row("unknown field", "{dede:arclist}[field:url/]{/dede:arclist}",
            {u"unknown-field 1:15"_s});
        row("global field always there", "{dede:arclist}[field:global.autoindex/]{/dede:arclist}",
            {});
        row("block-only tag self-closed", "{dede:sql sql='select 1'/}",
            {u"self-closed-block 1:1"_s});
        row("slash read into the value",
            "{dede:arclist row=5/}<li>[field:title/]</li>{/dede:arclist}",
            {u"self-closed-block 1:20"_s});
        row("unknown function", "{dede:field.pubdate function=\"MyDat('Y',@me)\"/}",
            {u"unknown-function 1:31"_s});
        row("known functions, any case, strings skipped",
            "{dede:field.title function=\"CN_SUBSTR(str_replace('x(', 'y', @me),10)\"/}", {});
        row("signed function", "{dede:field.pubdate function=\"+MyDate('Y-m-d',@me)\"/}",
            {u"signed-function 1:31"_s});
        row("function in a field",
            "{dede:arclist}[field:pubdate function='Foo(@me)'/]{/dede:arclist}",
            {u"unknown-function 1:40"_s});
        row("unpaired quote", "{dede:arclist titlelen='30 row=5}x{/dede:arclist}",
            {u"unpaired-quote 1:15"_s});
        row("brace inside quotes", "{dede:arclist keyword='a}b' row=2}x{/dede:arclist}",
            {u"unpaired-quote 1:24"_s});
        row("nested page tag in a loop",
            "{dede:arclist}<li>{dede:field.title/}</li>{/dede:arclist}", {u"nested-tag 1:19"_s});
        row("nested tags run in channelartlist",
            "{dede:channelartlist}{dede:field.typename/}{dede:channel type='son' x='1'}"
            "[field:typename/]{/dede:channel}{/dede:channelartlist}",
            {u"unknown-attribute 1:69"_s});
        row("empty tag name dropped", "{dede:.title/}", {u"ignored-tag 1:1"_s});
    }

    void rules()
    {
        QFETCH(QByteArray, text);
        QFETCH(QStringList, expected);
        QCOMPARE(found(text), expected);
    }

    // A rule switched off for a project or for a place in the text.
    void suppression_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QSet<QByteArray>>("disabled");
        QTest::addColumn<QStringList>("expected");
        const QByteArray twoLines = "{dede:arclsit/}x\n{dede:arclist orderby='date'/}";
        QTest::newRow("none") << twoLines << QSet<QByteArray>()
                              << QStringList{u"unknown-tag 1:1"_s, u"bad-value 2:24"_s};
        QTest::newRow("project") << twoLines << QSet<QByteArray>{"unknown-tag"}
                                 << QStringList{u"bad-value 2:24"_s};
        QTest::newRow("region")
            << QByteArray("<!-- quarnel-disable bad-value -->{dede:arclist orderby='x'/}"
                          "{dede:arclsit/}<!-- quarnel-enable bad-value -->"
                          "{dede:arclist orderby='y'/}")
            << QSet<QByteArray>() << QStringList{u"unknown-tag 1:62"_s, u"bad-value 1:133"_s};
        QTest::newRow("region for every rule")
            << QByteArray("<!--quarnel-disable-->{dede:arclsit/}<!-- quarnel-enable -->"
                          "{dede:arclsit/}")
            << QSet<QByteArray>() << QStringList{u"unknown-tag 1:61"_s};
        QTest::newRow("next line")
            << QByteArray("<!-- quarnel-disable-next-line unknown-tag, bad-value -->\n"
                          "{dede:arclsit/}{dede:arclist orderby='x'/}\n{dede:arclsit/}")
            << QSet<QByteArray>() << QStringList{u"unknown-tag 3:1"_s};
        QTest::newRow("next line, other rule")
            << QByteArray("<!-- quarnel-disable-next-line bad-value -->\n{dede:arclsit/}")
            << QSet<QByteArray>() << QStringList{u"unknown-tag 2:1"_s};
    }

    void suppression()
    {
        QFETCH(QByteArray, text);
        QFETCH(QSet<QByteArray>, disabled);
        QFETCH(QStringList, expected);
        QCOMPARE(found(text, TemplateEncoding::Utf8, {.disabledCodes = disabled}), expected);
    }

    void fixes_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QByteArray>("fixed");
        QTest::newRow("space after colon")
            << QByteArray("{dede:  field.title/}") << QByteArray("{dede:field.title/}");
        QTest::newRow("slash before the brace")
            << QByteArray("{dede:arclist row=5/}<li>[field:title/]</li>{/dede:arclist}")
            << QByteArray("{dede:arclist row=5}<li>[field:title/]</li>{/dede:arclist}");
        QTest::newRow("sign of a function")
            << QByteArray("{dede:field.pubdate function=\"+MyDate('Y',@me)\"/}")
            << QByteArray("{dede:field.pubdate function=\"MyDate('Y',@me)\"/}");
    }

    // A fix applied leaves a text the checker finds nothing in.
    void fixes()
    {
        QFETCH(QByteArray, text);
        QFETCH(QByteArray, fixed);
        const QList<Diagnostic> diagnostics = checkTemplate(text, TemplateEncoding::Utf8).diagnostics;
        QVERIFY(!diagnostics.isEmpty());
        QCOMPARE(applyFixes(text, diagnostics), fixed);
        QCOMPARE(found(fixed), QStringList());
    }

    // Columns count characters, and GBK's trail bytes that DedeCMS misreads are reported.
    void gbkTemplates()
    {
        QStringEncoder gbk("GB18030");
        const QByteArray text = gbk.encode(u"<p>标题</p>\n<b>{dede:arclsit/}</b>"_s);
        QCOMPARE(detectEncoding(text), TemplateEncoding::Gb18030);
        QCOMPARE(found(text, TemplateEncoding::Gb18030), QStringList{u"unknown-tag 2:4"_s});

        const QByteArray trail = gbk.encode(u"{dede:arclist keyword='潁' row=2}x{/dede:arclist}"_s);
        QVERIFY(found(trail, TemplateEncoding::Gb18030).contains(u"gbk-byte 1:24"_s));
        QVERIFY(!found(trail, TemplateEncoding::Gb18030).contains(u"gbk-byte 1:1"_s));
        QVERIFY(checkTemplate(trail, TemplateEncoding::Gb18030).diagnostics.first().message.contains(u"潁"_s));
    }

    void unknownEncodingIsNotChecked()
    {
        QVERIFY(checkTemplate("{dede:arclsit/}", TemplateEncoding::Unknown).diagnostics.isEmpty());
    }

    // The tables compiled in, as the rules and an editor read them.
    void knowledge()
    {
        const TemplateKnowledge& knowledge = TemplateKnowledge::instance();
        const TagInfo* hotart = knowledge.tag("hotart");
        QVERIFY(hotart);
        QCOMPARE(hotart->aliasOf, "arclist");
        const TagInfo* arclist = knowledge.attributesOf(hotart);
        QCOMPARE(arclist->name, "arclist");
        QCOMPARE(arclist->form, TagForm::Either);
        const AttributeInfo* row = arclist->attribute("row");
        QVERIFY(row);
        QCOMPARE(row->defaultValue, u"10"_s);
        QVERIFY(arclist->attribute("orderby")->accepts("CLICK"));
        QVERIFY(!arclist->attribute("orderby")->accepts("date"));
        QCOMPARE(knowledge.tag("sql")->form, TagForm::Block);
        QVERIFY(!knowledge.tag("img")->isTemplateTag());
        QVERIFY(!knowledge.tag("arclsit"));

        QCOMPARE(knowledge.fieldContextsOf("artlist"), QStringList{u"arclist"_s});
        QVERIFY(knowledge.fieldNames(u"arclist"_s).contains("arcurl"));
        QVERIFY(knowledge.takesAnyField(u"sql"_s));
        QVERIFY(!knowledge.takesAnyField(u"arclist"_s));
        const QStringList listContexts = knowledge.fieldContextsOf("list");
        QVERIFY(listContexts.contains(u"list"_s) && listContexts.contains(u"list@search"_s));

        const QList<ValueInfo>& orders = knowledge.valueSet(u"arclist_orderby"_s);
        QVERIFY(std::any_of(orders.begin(), orders.end(), [](const ValueInfo& value) {
            return value.value == u"click" && value.meaning.contains(u"点击"_s);
        }));
        QVERIFY(knowledge.isKnownFunction("mydate"));
        QVERIFY(!knowledge.isKnownFunction("mydat"));
    }

    void fixtures_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("expected");
        for (const QString& page :
             {u"index.htm"_s, u"list_article.htm"_s, u"article_article.htm"_s})
            QTest::newRow(qPrintable(u"clean/"_s + page)) << u"clean/"_s + page << QStringList();
        QTest::newRow("mistakes/index.htm")
            << u"mistakes/index.htm"_s
            << QStringList{u"bad-value 28:57"_s, u"unknown-field 36:136"_s, u"unknown-tag 51:3"_s,
                           u"empty-tag-name 53:31"_s};
        QTest::newRow("mistakes/list_article.htm")
            << u"mistakes/list_article.htm"_s
            << QStringList{u"unclosed-tag 5:8"_s, u"unknown-attribute 18:40"_s,
                           u"bad-value 27:32"_s, u"stray-end-tag 34:3"_s};
        QTest::newRow("mistakes/article_article.htm")
            << u"mistakes/article_article.htm"_s
            << QStringList{u"signed-function 15:53"_s, u"unknown-function 17:52"_s,
                           u"unclosed-tag 34:3"_s, u"unknown-attribute 34:44"_s};
    }

    void fixtures()
    {
        QFETCH(QString, name);
        QFETCH(QStringList, expected);
        const QByteArray text = fixture(name);
        QCOMPARE(detectEncoding(text), TemplateEncoding::Utf8);
        QCOMPARE(found(text, TemplateEncoding::Utf8, {.fileName = name}), expected);
    }
};

QTEST_GUILESS_MAIN(TestTemplateChecker)
#include "tst_TemplateChecker.moc"
