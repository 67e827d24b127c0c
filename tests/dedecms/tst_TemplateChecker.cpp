/*
 * Exercises checkTemplate, applyFixes, parseTemplate and TemplateKnowledge on template bytes held
 * in memory or read from the fixture folder. Most data rows list the expected diagnostics as "code
 * line:column" strings made by found, which turns each diagnostic's first byte into a 1-based line
 * and character column with TextPositions. CheckOptions fields select disabled codes, the file
 * name that decides page kinds and tag engine, whether inline disable comments count, and a cap on
 * diagnostics. Other slots apply a diagnostic's fix or suggestion and check again, measure work
 * through templateWork, and compare the tags checkTemplate hands back with those of parseTemplate.
 */
#include "dedecms/TemplateChecker.h"
#include "dedecms/TemplateKnowledge.h"
#include "dedecms/WorkCount.h"

#include <QDir>
#include <QFile>
#include <QStringEncoder>
#include <QTest>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace {

// Each diagnostic as "code line:column".
QStringList found(QByteArrayView text, TemplateEncoding encoding = TemplateEncoding::Utf8,
                  const CheckOptions& options = {})
{
    // Positions come from the same bytes and encoding the checker saw, so in a GB18030 row a
    // column counts characters as GB18030 reads them.
    const TextPositions positions(text, encoding);
    QStringList result;
    for (const Diagnostic& diagnostic : checkTemplate(text, encoding, options).diagnostics) {
        // Only the start of the span is shown. For example, in "<p>{dede: arclist/}</p>" the
        // diagnostic starts at byte 3, which reads as 1:4.
        const TextPosition at = positions.at(diagnostic.span.begin);
        result.append(
            u"%1 %2:%3"_s.arg(QString::fromUtf8(diagnostic.code)).arg(at.line).arg(at.column));
    }
    return result;
}

QByteArray fixture(const QString& name)
{
    QFile file(QStringLiteral(QUARNEL_FIXTURES) + u'/' + name);
    // A missing fixture ends the whole test binary through qFatal, not just one row.
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing fixture %s", qPrintable(name));
    return file.readAll();
}

} // namespace

Q_DECLARE_METATYPE(TemplateEncoding)

class TestTemplateChecker : public QObject
{
    Q_OBJECT

private slots:
    void rules_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QStringList>("expected");
        // Each row names a case, holds a UTF-8 template, and lists its diagnostics in the order
        // checkTemplate returns them.
        const auto row = [](const char* name, const char* text, const QStringList& expected) {
            QTest::newRow(name) << QByteArray(text) << expected;
        };

        // Nothing for what DedeCMS handles correctly.
        row("plain html", "<html><body><p class=\"a\">文字</p></body></html>", {});
        row("css and script braces",
            "<style>a{color:red}</style><script>var o={a:1};if(x){y()}</script>", {});
        // Brace text that is not a lower-case "{dede:" opener is other text; even {DEDE:arclist/}
        // draws nothing.
        row("other brace text", "{$title} {{ name }} {/foo} [field] {dede} {DEDE:arclist/}", {});
        row("clean tags",
            "{dede:arclist row='5' orderby='click' flag='c,h'}<a href=\"[field:arcurl/]\">"
            "[field:title/]</a>{/dede:arclist}{dede:global.cfg_webname/}",
            {});
        // Fields inside a sql block are never unknown; knowledge() checks takesAnyField for sql.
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
        // The space after the colon leaves the name empty; the report falls on the brace at byte
        // 3.
        row("empty tag name", "<p>{dede: arclist/}</p>", {u"empty-tag-name 1:4"_s});
        row("stray end tag", "<ul>\n{/dede:arclist}</ul>", {u"stray-end-tag 2:1"_s});
        // This row starts like "slash read into the value" below but adds a tag after the end tag,
        // and expects stray-end-tag instead. The 21 characters of the opener and 23 of the loop
        // put the end tag at column 45.
        row("end tag after a self-closed tag",
            "{dede:arclist row=5/}<li>[field:title/]</li>{/dede:arclist} {dede:field.x/}",
            {u"stray-end-tag 1:45"_s});
        // The tag without its "}" is reported at its brace, column 8, and the tag after it still
        // reads without complaint.
        row("missing brace of a single tag",
            "<title>{dede:field.title/</title>{dede:global.cfg_webname/} end",
            {u"missing-brace 1:8"_s});
        row("missing brace of a block opener",
            "{dede:arclist row=5 <li>[field:title/]</li>{/dede:arclist}", {u"missing-brace 1:1"_s});
        // Without the "/" the single tag is reported as unclosed-tag at its own brace.
        row("single tag without slash",
            "<title>{dede:field.title}</title><b>{dede:global.cfg_webname/}</b>",
            {u"unclosed-tag 1:8"_s});
        // An end tag of another name leaves the opener unclosed; the report falls on the opener at
        // 1:1, not on {/dede:list}.
        row("end tag of another name",
            "{dede:arclist row=5}x{/dede:list}<p>{dede:field.title/}</p>", {u"unclosed-tag 1:1"_s});

        // Warnings
        row("unknown tag", "{dede:arclsit row=5/}", {u"unknown-tag 1:1"_s});
        // img is in the tables, but isTemplateTag is false for it (see knowledge()), so it counts
        // as an unknown tag here.
        row("data-only tag", "{dede:img}x{/dede:img}", {u"unknown-tag 1:1"_s});
        row("unknown attribute",
            "{dede:channel type='son' noself='yes'}[field:typename/]{/dede:channel}",
            {u"unknown-attribute 1:26"_s});
        // "flag row=5" with no value after flag is read as one attribute name starting at column
        // 15.
        row("bare words read as one name", "{dede:arclist flag row=5/}",
            {u"unknown-attribute 1:15"_s});
        // Column 24 is the value inside the quotes, not the attribute name: "{dede:arclist
        // orderby='" is 23 characters.
        row("orderby outside its set", "{dede:arclist orderby='date'/}", {u"bad-value 1:24"_s});
        // orderby values compare without regard to case, as accepts("CLICK") in knowledge() shows.
        row("orderby ignores case", "{dede:arclist orderby='Click'/}", {});
        row("flag letters", "{dede:arclist flag='c,x'/}", {u"bad-value 1:21"_s});
        row("channel type", "{dede:channel type='sub'/}", {u"bad-value 1:21"_s});
        // An empty row is reported for likearticle but not for arclist on the next row; an empty
        // orderby is accepted too.
        row("empty row", "{dede:likearticle row=''}[field:title/]{/dede:likearticle}",
            {u"empty-value 1:19"_s});
        row("empty row arclist takes", "{dede:arclist row=''/}", {});
        row("empty orderby falls back", "{dede:arclist orderby=''/}", {});
        // url is no field of arclist rows. The report falls on the "[" at column 15, just after
        // "{dede:arclist}".
        row("unknown field", "{dede:arclist}[field:url/]{/dede:arclist}",
            {u"unknown-field 1:15"_s});
        row("global field always there", "{dede:arclist}[field:global.autoindex/]{/dede:arclist}",
            {});
        row("block-only tag self-closed", "{dede:sql sql='select 1'/}",
            {u"self-closed-block 1:1"_s});
        // self-closed-block is reported at the slash, column 20, right after "{dede:arclist
        // row=5".
        row("slash read into the value",
            "{dede:arclist row=5/}<li>[field:title/]</li>{/dede:arclist}",
            {u"self-closed-block 1:20"_s});
        // Names called in the value are looked up among known functions, and MyDat is not one of
        // them; knowledge() checks mydate against mydat.
        row("unknown function", "{dede:field.pubdate function=\"MyDat('Y',@me)\"/}",
            {u"unknown-function 1:31"_s});
        // Case is ignored, and quoted strings are skipped, so the "(" inside 'x(' is not taken as
        // a call.
        row("known functions, any case, strings skipped",
            "{dede:field.title function=\"CN_SUBSTR(str_replace('x(', 'y', @me),10)\"/}", {});
        // A leading "+" before the function has its own rule, reported at column 31, the first
        // character of the value.
        row("signed function", "{dede:field.pubdate function=\"+MyDate('Y-m-d',@me)\"/}",
            {u"signed-function 1:31"_s});
        row("function in a field",
            "{dede:arclist}[field:pubdate function='Foo(@me)'/]{/dede:arclist}",
            {u"unknown-function 1:40"_s});
        // This report falls on the attribute name titlelen at column 15; in the next row, on the
        // value a}b at column 24.
        row("unpaired quote", "{dede:arclist titlelen='30 row=5}x{/dede:arclist}",
            {u"unpaired-quote 1:15"_s});
        row("brace inside quotes", "{dede:arclist keyword='a}b' row=2}x{/dede:arclist}",
            {u"unpaired-quote 1:24"_s});
        // A page-level field tag inside arclist is reported at 1:19, just after
        // "{dede:arclist}<li>".
        row("nested page tag in a loop",
            "{dede:arclist}<li>{dede:field.title/}</li>{/dede:arclist}", {u"nested-tag 1:19"_s});
        // Tags nested in channelartlist are read, so the channel tag's attributes are checked and
        // only x='1' is reported, at column 69.
        row("nested tags run in channelartlist",
            "{dede:channelartlist}{dede:field.typename/}{dede:channel type='son' x='1'}"
            "[field:typename/]{/dede:channel}{/dede:channelartlist}",
            {u"unknown-attribute 1:69"_s});
        // "{dede:.title/}" has nothing before the dot, and the tag is reported as ignored-tag.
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
        // The disable comment is 34 characters and the next tag 27, which puts the misspelt tag at
        // 62. Only bad-value is silenced there, and after the enable comment bad-value is reported
        // again at 133.
        QTest::newRow("region")
            << QByteArray("<!-- quarnel-disable bad-value -->{dede:arclist orderby='x'/}"
                          "{dede:arclsit/}<!-- quarnel-enable bad-value -->"
                          "{dede:arclist orderby='y'/}")
            << QSet<QByteArray>() << QStringList{u"unknown-tag 1:62"_s, u"bad-value 1:133"_s};
        // With no code named, the region silences every rule. The misspelt tag after the enable
        // comment sits at column 61, after 22 + 15 + 23 characters.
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
        // disabledCodes has the same effect as a disable list in a project configuration file.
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
        const QList<Diagnostic> diagnostics =
            checkTemplate(text, TemplateEncoding::Utf8).diagnostics;
        QVERIFY(!diagnostics.isEmpty());
        QCOMPARE(applyFixes(text, diagnostics), fixed);
        // The rewritten text draws no diagnostic at all, not merely none of the kind that was
        // rewritten.
        QCOMPARE(found(fixed), QStringList());
    }

    // One template judged as each page its file name may be: a warning only where no such
    // page reads what is written.
    void pageKinds_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QStringList>("expected");
        const auto row = [](const char* name, const QString& file, const char* text,
                            const QStringList& expected) {
            QTest::newRow(name) << file << QByteArray(text) << expected;
        };
        // Column 28 is typeurl inside the quotes, after the 27 characters of "<a
        // href=\"{dede:field name='".
        const char* typeUrl = "<a href=\"{dede:field name='typeurl'/}\">x</a>";
        row("list page has no typeurl", u"list_article.htm"_s, typeUrl, {u"not-on-page 1:28"_s});
        row("nor a channel cover", u"index_article.htm"_s, typeUrl, {u"not-on-page 1:28"_s});
        // A file name matching no page pattern is judged by every kind, and some kind has typeurl,
        // so nothing is reported.
        row("a free name may be a document page", u"mypage.htm"_s, typeUrl, {});
        row("document pages take model fields", u"article_soft.htm"_s,
            "{dede:field.officialurl/}{dede:field name='anything'/}", {});
        row("list page fields", u"list_article.htm"_s,
            "{dede:field.title/}{dede:field name='typename'/}{dede:field name='position'/}", {});
        // Inside channelartlist the fields are a category's, so typeurl passes and only typeurl2
        // is reported, at 68.
        row("channelartlist inner is a category page", u"list_article.htm"_s,
            "{dede:channelartlist}{dede:field name='typeurl'/}{dede:field name='typeurl2'/}"
            "{/dede:channelartlist}",
            {u"not-on-page 1:68"_s});
        row("sortrank on a list page", u"list_article.htm"_s,
            "{dede:list orderby='sortrank'}[field:title/]{/dede:list}", {});
        row("sortrank on a TAG page", u"taglist.htm"_s,
            "{dede:list orderby='sortrank'}[field:title/]{/dede:list}", {});
        // list_infos.htm maps to the sg kind alone (see pageContexts), and that kind does not take
        // sortrank as an orderby.
        row("sortrank on a single-table list", u"list_infos.htm"_s,
            "{dede:list orderby='sortrank'}[field:title/]{/dede:list}", {u"bad-value 1:21"_s});
        // Free lists compare orderby with case, so Click is reported there while list_article.htm
        // accepts it.
        row("free lists compare with case", u"list_free.htm"_s,
            "{dede:list orderby='Click'}[field:title/]{/dede:list}", {u"bad-value 1:21"_s});
        row("other lists ignore case", u"list_article.htm"_s,
            "{dede:list orderby='Click'}[field:title/]{/dede:list}", {});
        // Under a free name sortrank passes because some page kind allows it, but no kind accepts
        // orderway='up'; it is reported at 41.
        row("unknown name judged by every page", u"anything.htm"_s,
            "{dede:list orderby='sortrank' orderway='up'}[field:title/]{/dede:list}",
            {u"bad-value 1:41"_s});
        row("page tag on a page without it", u"article_article.htm"_s, "{dede:pagelist/}",
            {u"not-on-page 1:1"_s});
        row("library tags on a search page", u"search.htm"_s,
            "{dede:arclist row='5'}[field:title/]{/dede:arclist}", {});
        // This file name selects the second engine, where a field tag inside datalist draws no
        // nested-tag.
        row("second engine nests and pairs its own way", u"advancedsearch.htm"_s,
            "{dede:datalist}<li>{dede:field.title/}</li>{/dede:datalist}", {});
        row("second engine arrays", u"templets/plus/car.htm"_s,
            "{dede:array.Items}{dede:value name='x'/}{/dede:array}{dede:config name='a' "
            "value='b'/}",
            {});
        row("second engine functions", u"plus/car.htm"_s,
            "{dede:field.price function=\"nosuchfn(@me)\"/}", {u"unknown-function 1:29"_s});
        row("a datalist elsewhere", u"list_article.htm"_s,
            "{dede:datalist}{dede:field.title/}{/dede:datalist}", {u"not-on-page 1:1"_s});
        // Files included as PHP have engine "none" (see pageContexts), so even a misspelt tag and
        // a stray end tag draw nothing.
        row("included as PHP: no tag engine", u"plus/view_msg.htm"_s, "{dede:arclsit/}{/dede:x}",
            {});
        // head.htm maps to every page kind, so typeurl passes and only the misspelt tag at 29 is
        // reported.
        row("a header is judged by every includer", u"head.htm"_s,
            "{dede:field name='typeurl'/}{dede:arclsit/}", {u"unknown-tag 1:29"_s});
    }

    void pageKinds()
    {
        QFETCH(QString, fileName);
        QFETCH(QByteArray, text);
        QFETCH(QStringList, expected);
        QCOMPARE(found(text, TemplateEncoding::Utf8, {.fileName = fileName}), expected);
    }

    // File names to the pages DedeCMS loads them for (page_kinds.tsv).
    void pageContexts_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QStringList>("kinds");
        QTest::addColumn<QString>("engine");
        // All nine page kinds; names matching no pattern, and an empty name, get this whole set.
        const QStringList any{u"index"_s, u"list"_s,     u"sg"_s,     u"article"_s, u"taglist"_s,
                              u"spec"_s,  u"freelist"_s, u"sgpage"_s, u"search"_s};
        QTest::newRow("home") << u"/site/templets/default/index.htm"_s << QStringList{u"index"_s}
                              << u"dedetag"_s;
        QTest::newRow("list") << u"list_article.htm"_s << QStringList{u"list"_s, u"sg"_s}
                              << u"dedetag"_s;
        QTest::newRow("single-table list")
            << u"list_infos.htm"_s << QStringList{u"sg"_s} << u"dedetag"_s;
        QTest::newRow("mobile twin")
            << u"taglist_m.htm"_s << QStringList{u"taglist"_s} << u"dedetag"_s;
        // Backslash paths are split like slash paths; the plus folder decides the engine even when
        // the file is named like a list.
        QTest::newRow("Windows path") << u"C:\\site\\templets\\plus\\car.htm"_s
                                      << QStringList{u"dedetemplate"_s} << u"dedetemplate"_s;
        QTest::newRow("a plus file named like a list")
            << u"templets/plus/list_diyform.htm"_s << QStringList{u"dedetemplate"_s}
            << u"dedetemplate"_s;
        QTest::newRow("included as PHP")
            << u"plus/view_msg.htm"_s << QStringList{u"php-include"_s} << u"none"_s;
        QTest::newRow("header") << u"head.htm"_s << any << u"dedetag"_s;
        QTest::newRow("free name") << u"my_page.htm"_s << any << u"dedetag"_s;
        QTest::newRow("no name") << QString() << any << u"dedetag"_s;
    }

    void pageContexts()
    {
        QFETCH(QString, fileName);
        QFETCH(QStringList, kinds);
        QFETCH(QString, engine);
        // Both the list of kinds, in order, and the engine name must match the compiled-in tables.
        const PageContext context = TemplateKnowledge::instance().pageContext(fileName);
        QCOMPARE(context.kinds, kinds);
        QCOMPARE(context.engine, engine);
    }

    // Values as DedeCMS compares them, functions it has, and what empty values do.
    void values_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QStringList>("expected");
        const auto row = [](const char* name, const char* text, const QStringList& expected) {
            QTest::newRow(name) << QByteArray(text) << expected;
        };
        // type words may appear anywhere in the value and in any case, but autolist passes only as
        // the exact lower-case value.
        row("type words anywhere, any case",
            "{dede:arclist type='image.'/}{dede:arclist "
            "type='IMAGE.commend.'/}{dede:arclist type='autolist'/}",
            {});
        row("autolist only exactly", "{dede:arclist type='Autolist'/}", {u"bad-value 1:21"_s});
        // "h, c" keeps its space, so " c" is no flag letter. Column 47 is the value of the second
        // tag, which starts at 27.
        row("flag items are not trimmed", "{dede:arclist flag='h,c'/}{dede:arclist flag='h, c'/}",
            {u"bad-value 1:47"_s});
        // orderway takes only fixed words, and up is not one of them.
        row("orderway spliced into SQL", "{dede:arclist orderway='up'/}", {u"bad-value 1:25"_s});
        row("listitem words inside the value",
            "{dede:pagelist listitem='index,prev,pageno,next,end'/}", {});
        row("DedeCMS and PHP functions",
            "{dede:arclist function=\"RemoveXSS(@me)\"}[field:pubdate "
            "function=\"strftime('%Y',@me)\"/][field:title "
            "function='mb_strimwidth(urldecode(@me),0,"
            "rand(1,5))'/][field:title function=\"strtr(GetPinyin(@me),'a','b')\"/][field:id "
            "function='GetTopid(GetSonIds(@me))'/]{/dede:arclist}",
            {});
        // Each report falls on the function name: cn_midstr at 38, IsCommend at 79.
        row("functions nobody defines",
            "{dede:arclist}[field:title function='cn_midstr(@me,5)'/][field:flag "
            "function='IsCommend(@me)'/]{/dede:arclist}",
            {u"unknown-function 1:38"_s, u"unknown-function 1:79"_s});
        // Each value is reported where it starts: 5条 at column 20 and html at 32.
        row("text where a number is spliced", "{dede:arclist row='5条' typeid='html'/}",
            {u"not-a-number 1:20"_s, u"not-a-number 1:32"_s});
        // A comma list of ids and the word top both pass.
        row("ids and top", "{dede:arclist row='5' typeid='1,2' /}{dede:arclist typeid='top'/}", {});
        // The report falls on the first Chinese quote mark, at column 19.
        row("Chinese quotes", "{dede:arclist row=“5”/}", {u"chinese-quote 1:19"_s});
        // These empty values are accepted; empty row of likearticle, in the next row, is not.
        row("empty values that fall back",
            "{dede:likearticle col='' titlelen='' infolen=''}[field:title/]{/dede:likearticle}"
            "{dede:arclist row='' titlelen=''/}",
            {});
        row("empty row of likearticle",
            "{dede:likearticle row='' titlelen=''}[field:title/]{/dede:likearticle}",
            {u"empty-value 1:19"_s});
        row("addfields of the shop model",
            "{dede:arclist channelid='6' addfields='price,trueprice'}[field:price/]"
            "{/dede:arclist}",
            {});
        // channelid 6 is the shop model, and jinqiu is no column of it; the report falls on the
        // value at 40. The same addfields with channelid 17, on the next row, passes.
        row("addfields no column of it",
            "{dede:arclist channelid='6' addfields='jinqiu'}[field:paiming/]{/dede:arclist}",
            {u"unknown-addfield 1:40"_s});
        row("addfields of a custom model", "{dede:arclist channelid='17' addfields='jinqiu'/}", {});
        row("model fields of list rows", "{dede:list}[field:myfield/]{/dede:list}", {});
        row("attributes every tag reads", "{dede:arclist runphp='yes'}@me='';{/dede:arclist}", {});
        // perpage and listtype are known names for list even where they change nothing, so no
        // unknown-attribute is reported.
        row("known attribute without effect", "{dede:list perpage='5' listtype='all'/}", {});
    }

    void values()
    {
        QFETCH(QByteArray, text);
        QFETCH(QStringList, expected);
        QCOMPARE(found(text), expected);
    }

    // Written wrong, read by DedeCMS all the same: a warning, never an error.
    void readAllTheSame_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<QString>("said");
        // The full-width space is taken into the next name, which starts at column 26, right after
        // typeid='20', and is unknown.
        QTest::newRow("full-width space before an attribute")
            << QByteArray("{dede:arclist typeid='20'\u3000flag='f'}[field:title/]{/dede:arclist}")
            << QStringList{u"unknown-attribute 1:26"_s} << u"flag 不生效"_s;
        QTest::newRow("quote inside a value")
            << QByteArray("{dede:channel currentstyle=\"<li class=\"on\">~typename~</li>\"}"
                          "[field:typename/]{/dede:channel}")
            << QStringList{u"unpaired-quote 1:29"_s} << u"值只剩“<li class=”"_s;
        // reid's value runs to the next quote, so "self'" is read as a name starting at column 30.
        QTest::newRow("a value swallowing the next attribute")
            << QByteArray("{dede:channel reid='43 type='self' row='8'}[field:typename/]"
                          "{/dede:channel}")
            << QStringList{u"unknown-attribute 1:30"_s} << u"少了一个引号"_s;
    }

    void readAllTheSame()
    {
        QFETCH(QByteArray, text);
        QFETCH(QStringList, expected);
        QFETCH(QString, said);
        QCOMPARE(found(text), expected);
        // Only the first diagnostic's severity and message are checked; each row expects exactly
        // one diagnostic.
        const Diagnostic diagnostic =
            checkTemplate(text, TemplateEncoding::Utf8).diagnostics.first();
        QCOMPARE(diagnostic.severity, Severity::Warning);
        QVERIFY2(diagnostic.message.contains(said), qPrintable(diagnostic.message));
    }

    // Inner texts DedeCMS reads again, at their place in the file.
    void innerTexts_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<QString>("said");
        QTest::newRow("missing end tag in channelartlist")
            << QByteArray("<div>\n{dede:channelartlist row=2}\n<h2>{dede:field "
                          "name='typename'/}</h2>\n{dede:arclist row=3}<li>[field:title/]</li>\n"
                          "{/dede:channelartlist}")
            << QStringList{u"missing-end-tag 4:1"_s} << u"每一处"_s;
        QTest::newRow("stray end tag in a loop")
            << QByteArray("{dede:arclist}\n<li>[field:title/]{/dede:list}</li>{/dede:arclist}")
            << QStringList{u"stray-end-tag 2:19"_s} << u"每一行"_s;
        QTest::newRow("stray end tag in channelartlist")
            << QByteArray("{dede:channelartlist}{dede:arclist row='1'/}x{/dede:list}"
                          "{/dede:channelartlist}")
            << QStringList{u"stray-end-tag 1:46"_s} << u"每一行"_s;
        // End tags must match in case, so {/dede:arclist} does not close {dede:Arclist}.
        QTest::newRow("letter case of an end tag")
            << QByteArray("{dede:Arclist}[field:title/]{/dede:arclist}")
            << QStringList{u"missing-end-tag 1:1"_s} << u"大小写"_s;
    }

    void innerTexts()
    {
        QFETCH(QByteArray, text);
        QFETCH(QStringList, expected);
        QFETCH(QString, said);
        QCOMPARE(found(text), expected);
        const QString message = checkTemplate(text, TemplateEncoding::Utf8).diagnostics[0].message;
        QVERIFY2(message.contains(said), qPrintable(message));
    }

    // The bytes behind the text: encodings DedeCMS and the browser disagree on.
    void encodings()
    {
        QStringEncoder gbk("GB18030");
        // Non-ASCII text in UTF-8 under a gb2312 meta is reported at the charset value, column 16.
        // The ASCII-only text on the next line draws nothing.
        const QByteArray utf8Meta = u"<meta charset=\"gb2312\"><p>标题</p>"_s.toUtf8();
        QCOMPARE(found(utf8Meta), QStringList{u"charset-mismatch 1:16"_s});
        QCOMPARE(found("<meta charset=\"gb2312\"><p>title</p>"), QStringList());
        const QByteArray gbkMeta = gbk.encode(
            u"<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">标题"_s);
        // Column 61 is utf-8 in the http-equiv form of the meta, after 60 characters of markup.
        QCOMPARE(found(gbkMeta, TemplateEncoding::Gb18030),
                 QStringList{u"charset-mismatch 1:61"_s});
        const QByteArray gbkAgreeing = gbk.encode(u"<meta charset=\"gbk\">标题"_s);
        QCOMPARE(found(gbkAgreeing, TemplateEncoding::Gb18030), QStringList());

        // 0x81 0x7B is one GBK character; DedeCMS reads its `{` as an opener.
        const QByteArray hidden = "<p>\x81{dede:field.title/}</p><p>\xB1\xEA{dede:field.title/}";
        // Only the first pair is reported, at the byte right after "<p>". The second field tag,
        // behind another byte pair, draws nothing.
        QCOMPARE(found(hidden, TemplateEncoding::Gb18030), QStringList{u"gbk-byte 1:4"_s});
    }

    // Messages name the closest known name, and an editor offers the rename.
    void didYouMean_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("said");
        QTest::addColumn<QByteArray>("renamed");
        // Each row holds one near-miss name: the message offers the closest known name, and the
        // suggestion renames it.
        QTest::newRow("attribute")
            << QByteArray("{dede:pagelist istitem='index,pre'/}") << u"listitem"_s
            << QByteArray("{dede:pagelist listitem='index,pre'/}");
        QTest::newRow("tag") << QByteArray("{dede:arclsit row='5'/}") << u"arclist"_s
                             << QByteArray("{dede:arclist row='5'/}");
        QTest::newRow("field") << QByteArray("{dede:arclist}[field:tilte/]{/dede:arclist}")
                               << u"title"_s
                               << QByteArray("{dede:arclist}[field:title/]{/dede:arclist}");
        QTest::newRow("value") << QByteArray("{dede:arclist orderby='clik'/}") << u"click"_s
                               << QByteArray("{dede:arclist orderby='click'/}");
    }

    void didYouMean()
    {
        QFETCH(QByteArray, text);
        QFETCH(QString, said);
        QFETCH(QByteArray, renamed);
        const QList<Diagnostic> diagnostics =
            checkTemplate(text, TemplateEncoding::Utf8).diagnostics;
        QCOMPARE(diagnostics.size(), 1);
        QVERIFY2(diagnostics[0].message.contains(u"是否想写 "_s),
                 qPrintable(diagnostics[0].message));
        QVERIFY(diagnostics[0].message.contains(said));
        QVERIFY(diagnostics[0].fix.isEmpty()); // likely, not certain: --fix leaves it
        Diagnostic asFix = diagnostics[0];
        // Copying the suggestion into fix makes applyFixes carry out the rename.
        asFix.fix = asFix.suggestion;
        QCOMPARE(applyFixes(text, {asFix}), renamed);
        QCOMPARE(found(renamed), QStringList());
    }

    // A mistake repeated is worded once, and each rename still lands on its own name.
    void repeatedMistakesRenameTheirOwnNames()
    {
        const QByteArray text = "{dede:arclsit/}{dede:ARCLSIT row='1'/}{dede:arclsit.title/}"
                                "{dede:arclsit.x/}{dede:arclsit/}";
        QList<Diagnostic> diagnostics = checkTemplate(text, TemplateEncoding::Utf8).diagnostics;
        // Five diagnostics, one per misspelt tag, including the upper-case form and the two dotted
        // forms.
        QCOMPARE(diagnostics.size(), 5);
        for (Diagnostic& diagnostic : diagnostics)
            diagnostic.fix = diagnostic.suggestion;
        // Each rename lands on its own tag, the upper-case spelling becomes lower case, and the
        // ".title" and ".x" parts stay.
        QCOMPARE(applyFixes(text, diagnostics),
                 QByteArray("{dede:arclist/}{dede:arclist row='1'/}{dede:arclist.title/}"
                            "{dede:arclist.x/}{dede:arclist/}"));
    }

    // --fix changes only what is certain, says what it changed, and a second run changes
    // nothing.
    void fixesAreSafe_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QByteArray>("fixed");
        // Rows whose text equals their expected result must come out of applyFixes untouched.
        QTest::newRow("near a known attribute: kept")
            << QByteArray("{dede:pagelist istitem='index,pre,next,end'/}")
            << QByteArray("{dede:pagelist istitem='index,pre,next,end'/}");
        QTest::newRow("unpaired quote: kept")
            << QByteArray("{dede:channel reid='43 type='self' zzzz='8'}[field:typename/]"
                          "{/dede:channel}")
            << QByteArray("{dede:channel reid='43 type='self' zzzz='8'}[field:typename/]"
                          "{/dede:channel}");
        // An attribute name close to no known name is removed together with its value and the
        // space before it.
        QTest::newRow("a name no tag reads: removed")
            << QByteArray("{dede:arclist zzqqx='1' row='5'/}")
            << QByteArray("{dede:arclist row='5'/}");
        QTest::newRow("space after the colon that would leave a tag without end")
            << QByteArray("{dede: arclist row=5}<li>[field:title/]</li>")
            << QByteArray("{dede: arclist row=5}<li>[field:title/]</li>");
        QTest::newRow("space after the colon of a tag that would run on")
            << QByteArray("{dede:  field.title}<b>{dede:global.cfg_webname/}</b>")
            << QByteArray("{dede:  field.title}<b>{dede:global.cfg_webname/}</b>");
        QTest::newRow("odd quotes: nothing removed")
            << QByteArray("{dede:field zzqqx='desc=' strlen(@me)'/}")
            << QByteArray("{dede:field zzqqx='desc=' strlen(@me)'/}");
        QTest::newRow("a value running into the next name: kept")
            << QByteArray("{dede:field zzqqx='a'bbbb function='strlen(@me)'/}")
            << QByteArray("{dede:field zzqqx='a'bbbb function='strlen(@me)'/}");
        QTest::newRow("a slash that would leave a value that is no number: kept")
            << QByteArray("{dede:arclist row=5x/}[field:title/]{/dede:arclist}")
            << QByteArray("{dede:arclist row=5x/}[field:title/]{/dede:arclist}");
        QTest::newRow("an unquoted value running into markup: kept")
            << QByteArray("{dede:arclist zzqqx=5/\x7f<li>[field:title/]</li>{/dede:arclist}")
            << QByteArray("{dede:arclist zzqqx=5/\x7f<li>[field:title/]</li>{/dede:arclist}");
        QTest::newRow("a slash glued to a bare name: kept")
            << QByteArray("{dede:arclist row='5' tagname/}[field:title/]{/dede:arclist}")
            << QByteArray("{dede:arclist row='5' tagname/}[field:title/]{/dede:arclist}");
        QTest::newRow("Chinese quotes around a value that is no number: kept")
            << QByteArray("{dede:arclist row=“5条”/}") << QByteArray("{dede:arclist row=“5条”/}");
        // Only in a tag that is otherwise sound is the space after the colon removed.
        QTest::newRow("space after the colon of a sound tag")
            << QByteArray("{dede: arclist row=5/}") << QByteArray("{dede:arclist row=5/}");
        QTest::newRow("full-width space") << QByteArray("{dede:arclist row='5'\u3000flag='c'/}")
                                          << QByteArray("{dede:arclist row='5' flag='c'/}");
        QTest::newRow("Chinese quotes")
            << QByteArray("{dede:arclist row=“5”/}") << QByteArray("{dede:arclist row='5'/}");
        // Only the slash goes; every CRLF stays as it was.
        QTest::newRow("CRLF kept")
            << QByteArray("<p>\r\n{dede:arclist row=5/}\r\n<li>[field:title/]</li>\r\n"
                          "{/dede:arclist}\r\n")
            << QByteArray("<p>\r\n{dede:arclist row=5}\r\n<li>[field:title/]</li>\r\n"
                          "{/dede:arclist}\r\n");
    }

    void fixesAreSafe()
    {
        QFETCH(QByteArray, text);
        QFETCH(QByteArray, fixed);
        const QList<Diagnostic> diagnostics =
            checkTemplate(text, TemplateEncoding::Utf8).diagnostics;
        // A diagnostic carries a fix exactly when it carries a fixSummary.
        for (const Diagnostic& diagnostic : diagnostics)
            QCOMPARE(diagnostic.fix.isEmpty(), diagnostic.fixSummary.isEmpty());
        QCOMPARE(applyFixes(text, diagnostics), fixed);
        const QList<Diagnostic> again = checkTemplate(fixed, TemplateEncoding::Utf8).diagnostics;
        // Applying again to the result changes nothing.
        QCOMPARE(applyFixes(fixed, again), fixed);
        // Nothing the fix made: what is left was there before.
        for (const Diagnostic& diagnostic : again)
            QVERIFY2(std::any_of(
                         diagnostics.begin(), diagnostics.end(),
                         [&](const Diagnostic& before) { return before.code == diagnostic.code; }),
                     diagnostic.code.constData());
    }

    void gbkFixKeepsTheBytes()
    {
        QStringEncoder gbk("GB18030");
        // The removed attribute is ASCII. The CRLF and the GB18030 bytes before and after it must
        // come out byte for byte the same.
        const QByteArray text =
            gbk.encode(u"<p>标题</p>\r\n{dede:arclist zzqqx='1' row='5'/}汉字"_s);
        const QByteArray fixed =
            applyFixes(text, checkTemplate(text, TemplateEncoding::Gb18030).diagnostics);
        QCOMPARE(fixed, gbk.encode(u"<p>标题</p>\r\n{dede:arclist row='5'/}汉字"_s));
    }

    // User text with `%1` and `%2` stays as written in messages.
    void percentTexts()
    {
        // "%1" and "%2" appear in a tag name, an attribute name and a value. The messages must
        // quote them exactly as written.
        const QList<Diagnostic> diagnostics =
            checkTemplate("{dede:a%2b%1 row='%1'/}{dede:arclist z%2='%1'/}", TemplateEncoding::Utf8)
                .diagnostics;
        // Two diagnostics: one for the tag a%2b%1 and one for the attribute z%2.
        QCOMPARE(diagnostics.size(), 2);
        QVERIFY2(diagnostics[0].message.contains(u"{dede:a%2b%1}"_s),
                 qPrintable(diagnostics[0].message));
        QVERIFY2(diagnostics[1].message.contains(u"“z%2”"_s), qPrintable(diagnostics[1].message));
    }

    // Disable comments: only HTML comments count, misspelt codes are said.
    void inlineConfig_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("honoured");
        QTest::addColumn<QStringList>("expected");
        // The misspelt code is reported at column 22, right after "<!-- quarnel-disable ", and
        // unknown-tag is still reported for the misspelt tag.
        QTest::newRow("misspelt code")
            << QByteArray("<!-- quarnel-disable unknown-tagg -->{dede:arclsit/}") << true
            << QStringList{u"unknown-rule-code 1:22"_s, u"unknown-tag 1:38"_s};
        // Marker text inside an HTML attribute value, a script or a dede tag value is no comment,
        // so it is ignored.
        QTest::newRow("inside an attribute value")
            << QByteArray("<a title=\"<!-- quarnel-disable -->\">x</a>{dede:arclsit/}") << true
            << QStringList{u"unknown-tag 1:42"_s};
        QTest::newRow("inside a script")
            << QByteArray("<script>var s = '<!-- quarnel-disable -->';</script>{dede:arclsit/}")
            << true << QStringList{u"unknown-tag 1:53"_s};
        QTest::newRow("inside a tag's value")
            << QByteArray("{dede:arclist keyword='<!-- quarnel-disable -->'/}{dede:arclsit/}")
            << true << QStringList{u"unknown-tag 1:51"_s};
        // Once the script has ended, a comment after it counts again and silences the misspelt
        // tag.
        QTest::newRow("after a script")
            << QByteArray("<script>x</script><!-- quarnel-disable -->{dede:arclsit/}") << true
            << QStringList();
        // With inlineConfig off, disable comments have no effect.
        QTest::newRow("switched off") << QByteArray("<!-- quarnel-disable -->{dede:arclsit/}")
                                      << false << QStringList{u"unknown-tag 1:25"_s};
    }

    void inlineConfig()
    {
        QFETCH(QByteArray, text);
        QFETCH(bool, honoured);
        QFETCH(QStringList, expected);
        QCOMPARE(found(text, TemplateEncoding::Utf8, {.inlineConfig = honoured}), expected);
    }

    // Every pass walks the text a bounded number of times: twice the text, at most about
    // twice the work, whatever it repeats.
    void linearWork_data()
    {
        QTest::addColumn<QByteArray>("unit");
        // Each unit is repeated to fill the text; most units leave something open that never finds
        // its end or its match.
        QTest::newRow("disable markers without an end") << QByteArray("<!-- quarnel-disable x ");
        QTest::newRow("disable comments") << QByteArray("<!-- quarnel-disable-next-line a -->\n");
        QTest::newRow("openers without end") << QByteArray("{dede:arclist row='1'}<li>");
        QTest::newRow("stray end tags") << QByteArray("{/dede:arclist}x");
        QTest::newRow("scripts without end") << QByteArray("<script>var a='<!--';");
        QTest::newRow("open HTML quotes") << QByteArray("<a title='x {dede:field.title/}");
        QTest::newRow("nested pages")
            << QByteArray("{dede:channelartlist}{dede:Arclist}x{/dede:arclist}{dede: a");
        QTest::newRow("unclosed tags of another case")
            << QByteArray("{dede:Arclist}[field:title/]{/dede:arclist}{dede:field.x/}");
        QTest::newRow("functions") << QByteArray("{dede:field.x function='a(b(c(@me)))'/}");
        QTest::newRow("unknown names")
            << QByteArray("{dede:arclsit zzzz='1'}[field:tilte/]{/dede:arclsit}");
    }

    void linearWork()
    {
        QFETCH(QByteArray, unit);
        // The counter is reset before each run. maxDiagnostics 0 keeps no diagnostics, so only the
        // checking itself is counted.
        const auto workFor = [&](qsizetype bytes) {
            // Only whole units are repeated, so the text is just under 32 or 64 KiB.
            const QByteArray text = unit.repeated(bytes / unit.size());
            templateWork() = 0;
            checkTemplate(text, TemplateEncoding::Utf8, {.maxDiagnostics = 0});
            return templateWork();
        };
        const qsizetype small = workFor(qsizetype(32) * 1024);
        const qsizetype large = workFor(qsizetype(64) * 1024);
        // Doubling the text may at most double the work plus 4096. The work may also never exceed
        // 64 units per byte of the 64 KiB text.
        QVERIFY2(large <= 2 * small + 4096 && large <= qsizetype(64) * 64 * 1024,
                 qPrintable(u"%1 then %2"_s.arg(small).arg(large)));
    }

    // A cap keeps the first diagnostics and counts the rest.
    void maxDiagnostics()
    {
        QByteArray text;
        // Each line is 16 bytes, so the misspelt tags start at bytes 0, 16, 32 and so on.
        for (int i = 0; i < 10; ++i)
            text += "{dede:arclsit/}\n";
        const CheckResult capped =
            checkTemplate(text, TemplateEncoding::Utf8, {.maxDiagnostics = 3});
        QCOMPARE(capped.diagnostics.size(), 3);
        QCOMPARE(capped.omitted, 7);
        QCOMPARE(capped.diagnostics.last().span.begin, 32);
        const CheckResult all = checkTemplate(text, TemplateEncoding::Utf8);
        QCOMPARE(all.diagnostics.size(), 10);
        QCOMPARE(all.omitted, 0);
        // With a cap of 0 nothing is kept, and all ten diagnostics are counted as omitted.
        QCOMPARE(checkTemplate(text, TemplateEncoding::Utf8, {.maxDiagnostics = 0}).omitted, 10);
    }

    // Columns count characters, and GBK's trail bytes that DedeCMS misreads are reported.
    void gbkTemplates()
    {
        QStringEncoder gbk("GB18030");
        const QByteArray text = gbk.encode(u"<p>标题</p>\n<b>{dede:arclsit/}</b>"_s);
        QCOMPARE(detectEncoding(text), TemplateEncoding::Gb18030);
        QCOMPARE(found(text, TemplateEncoding::Gb18030), QStringList{u"unknown-tag 2:4"_s});

        const QByteArray trail = gbk.encode(u"{dede:arclist keyword='潁' row=2}x{/dede:arclist}"_s);
        // Column 24 is the start of the value holding the character, after "{dede:arclist
        // keyword='"; the tag's own brace at 1:1 is not reported.
        QVERIFY(found(trail, TemplateEncoding::Gb18030).contains(u"gbk-byte 1:24"_s));
        QVERIFY(!found(trail, TemplateEncoding::Gb18030).contains(u"gbk-byte 1:1"_s));
        // The first diagnostic's message quotes the character itself.
        QVERIFY(checkTemplate(trail, TemplateEncoding::Gb18030)
                    .diagnostics.first()
                    .message.contains(u"潁"_s));
    }

    // One reading of the bytes gives the diagnostics and the tags parseTemplate keeps.
    void checkAndParse_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<TemplateEncoding>("encoding");
        const auto row = [](const char* name, const QByteArray& text, const QString& fileName = {},
                            TemplateEncoding encoding = TemplateEncoding::Utf8) {
            QTest::newRow(name) << text << fileName << encoding;
        };
        row("no tags", "<p>{$x}</p>");
        row("loops with fields",
            "{dede:arclist row='5'}<a href=\"[field:arcurl/]\">[field:title function='cn_substr("
            "@me,20)'/]</a>{/dede:arclist}\n{dede:global.cfg_webname/}");
        // channelartlist holds flinktype, which holds another channelartlist: three levels of page
        // tags.
        row("pages within pages, three deep",
            "{dede:channelartlist}{dede:field name='typename'/}{dede:flinktype}"
            "{dede:channelartlist}{dede:arclist}[field:title/]{/dede:arclist}"
            "{/dede:channelartlist}{/dede:flinktype}{/dede:channelartlist}");
        row("unknown tag with fields", "{dede:arclsit}[field:title/]{/dede:arclsit}");
        row("missing brace", "{dede:channelartlist row='5' <b>}{dede:arclist/}[field:typename/]"
                             "{/dede:channelartlist}");
        row("addfields the model lacks",
            "{dede:arclist channelid='1' addfields='nosuch'}[field:nosuch/]{/dede:arclist}");
        // Tags with tagname='' at the top and inside channelartlist, then a field tag whose name
        // is 1100 letters long.
        row("dropped tags at two depths",
            "{dede:arclist tagname=''/}{dede:channelartlist}{dede:x tagname=''/}"
            "{/dede:channelartlist}{dede:field." +
                QByteArray(1100, 'a') + "/}");
        // These rows stop parsing early, so stop, stopOffset and stopName must agree as well.
        row("stops at a missing end tag", "{dede:field.title/}{dede:arclist}[field:title/]");
        row("stops at an empty name", "{dede:field.title/}{dede: arclist/}");
        // Rows with a file name select the second engine or none; the last row passes the Unknown
        // encoding.
        row("second engine", "{dede:field name='x' function='nosuch()'/}{dede:loop}{/dede:loop}",
            u"advancedsearch.htm"_s);
        row("no tag engine", "{dede:arclist}[field:title/]{/dede:arclist}",
            u"plus/win_templet.htm"_s);
        row("gbk",
            QStringEncoder("GB18030").encode(u"{dede:arclist}标题[field:title/]{/dede:arclist}"_s),
            {}, TemplateEncoding::Gb18030);
        row("unreadable", "{dede:arclist}[field:title/]{/dede:arclist}", {},
            TemplateEncoding::Unknown);
    }

    void checkAndParse()
    {
        QFETCH(QByteArray, text);
        QFETCH(QString, fileName);
        QFETCH(TemplateEncoding, encoding);
        const CheckOptions options{.fileName = fileName};
        // The output is filled in advance, so a result that appended instead of replacing would
        // fail sameTags.
        ParsedTemplate parsed = parseTemplate("{dede:left.over/}"); // replaced, not added to
        const CheckResult both = checkTemplate(text, encoding, options, parsed);
        // parseTemplate sees only the bytes, so the tags must be the same whatever file name or
        // encoding the check was given.
        const ParsedTemplate expected = parseTemplate(text);
        QVERIFY(sameTags(parsed.tags, expected.tags));
        QCOMPARE(parsed.stop, expected.stop);
        QCOMPARE(parsed.stopOffset, expected.stopOffset);
        QCOMPARE(parsed.stopName, expected.stopName);
        QList<ByteSpan> spans;
        // A second check without parse output gives the reference spans, which must match in
        // number and order.
        for (const Diagnostic& diagnostic : checkTemplate(text, encoding, options).diagnostics)
            spans.append(diagnostic.span);
        QCOMPARE(both.diagnostics.size(), spans.size());
        for (qsizetype i = 0; i < spans.size(); ++i)
            QCOMPARE(both.diagnostics[i].span, spans[i]);
    }

    void unknownEncodingIsNotChecked()
    {
        // Text in an unknown encoding draws no diagnostic, not even for a misspelt tag.
        QVERIFY(checkTemplate("{dede:arclsit/}", TemplateEncoding::Unknown).diagnostics.isEmpty());
    }

    // The tables compiled in, as the rules and an editor read them.
    void knowledge()
    {
        const TemplateKnowledge& knowledge = TemplateKnowledge::instance();
        const TagInfo* hotart = knowledge.tag("hotart");
        QVERIFY(hotart);
        // hotart is an alias; attributesOf gives the arclist entry whose attributes it reads.
        QCOMPARE(hotart->aliasOf, "arclist");
        const TagInfo* arclist = knowledge.attributesOf(hotart);
        QCOMPARE(arclist->name, "arclist");
        QCOMPARE(arclist->form, TagForm::Either);
        const AttributeInfo* row = arclist->attribute("row");
        QVERIFY(row);
        QCOMPARE(row->defaultValue, u"10"_s);
        // accepts ignores case, as the orderby rows above rely on.
        QVERIFY(arclist->attribute("orderby")->accepts("CLICK"));
        QVERIFY(!arclist->attribute("orderby")->accepts("date"));
        QCOMPARE(knowledge.tag("sql")->form, TagForm::Block);
        QVERIFY(!knowledge.tag("img")->isTemplateTag());
        QVERIFY(!knowledge.tag("arclsit"));

        // A tag name maps to field context names, and list has two contexts: list and list@search.
        QCOMPARE(knowledge.fieldContextsOf("artlist"), QStringList{u"arclist"_s});
        QVERIFY(knowledge.fieldNames(u"arclist"_s).contains("arcurl"));
        // takesAnyField is true for sql, so no field inside a sql block is reported.
        QVERIFY(knowledge.takesAnyField(u"sql"_s));
        QVERIFY(!knowledge.takesAnyField(u"arclist"_s));
        const QStringList listContexts = knowledge.fieldContextsOf("list");
        QVERIFY(listContexts.contains(u"list"_s) && listContexts.contains(u"list@search"_s));

        const QList<ValueInfo>& orders = knowledge.valueSet(u"arclist_orderby"_s);
        QVERIFY(std::any_of(orders.begin(), orders.end(), [](const ValueInfo& value) {
            return value.value == u"click" && value.meaning.contains(u"点击"_s);
        }));
        // Function names are looked up in lower case.
        QVERIFY(knowledge.isKnownFunction("mydate"));
        QVERIFY(!knowledge.isKnownFunction("mydat"));
    }

    void fixtures_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("expected");
        // The clean fixtures for the three page kinds draw nothing.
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
        // Fixtures must be detected as UTF-8. The fixture's relative name is passed as the file
        // name, so page kinds follow it.
        QCOMPARE(detectEncoding(text), TemplateEncoding::Utf8);
        QCOMPARE(found(text, TemplateEncoding::Utf8, {.fileName = name}), expected);
    }
};

QTEST_GUILESS_MAIN(TestTemplateChecker)
#include "tst_TemplateChecker.moc"
