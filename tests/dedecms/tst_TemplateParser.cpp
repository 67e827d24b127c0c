/*
 * Checks the DedeCMS template parser and the encoding helpers against recorded cases. Data-driven
 * QTest tables feed raw template bytes to parseTemplate. The helper described flattens each
 * TemplateTag into one line holding its name, half-open byte span, attributes and inner text, so a
 * whole result compares as a list of strings. Attributes are folded the way the expected strings
 * assume: a later duplicate overwrites the earlier value in the earlier position. Other slots
 * check where and why parsing stops, the byte spans of a tag's parts, nested page tags, encoding
 * detection and the mapping of byte offsets to lines and columns through TextPositions.
 */
#include "dedecms/TemplateEncoding.h"
#include "dedecms/TemplateParser.h"

#include <QStringEncoder>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

// A tag as "name [begin,end) key=value;key=value | inner", the attributes as DedeCMS keeps
// them: a later duplicate replaces the earlier value in its place.
QByteArray described(const TemplateTag& tag)
{
    // Parallel lists, where index i of names matches index i of values. For "row=1 row='2'" this
    // ends as names {row} and values {2}.
    QList<QByteArray> names, values;
    for (const TagAttribute& attribute : tag.attributes) {
        // A linear search keeps each name at the position where it first appeared, which is the
        // order the expected strings list.
        const qsizetype at = names.indexOf(attribute.name);
        if (at >= 0) {
            values[at] = attribute.value;
        } else {
            names.append(attribute.name);
            values.append(attribute.value);
        }
    }
    // Spans print half-open. For example "{dede:ab/}" is 10 bytes and prints as "ab [0,10)".
    QByteArray text = tag.name + " [" + QByteArray::number(tag.span.begin) + ',' +
                      QByteArray::number(tag.span.end) + ')';
    for (qsizetype i = 0; i < names.size(); ++i)
        text += (i ? ";" : " ") + names[i] + '=' + values[i];
    // The separator appears only for a non-empty inner span, so self-closed tags end after their
    // attributes. describedTags appends the inner bytes themselves.
    if (!tag.innerSpan.isEmpty())
        text += " | ";
    return text;
}

// Inner text is sliced from source by innerSpan, so source must be the same bytes the spans were
// measured in.
QList<QByteArray> describedTags(QByteArrayView source, const ParsedTemplate& parsed)
{
    QList<QByteArray> tags;
    for (const TemplateTag& tag : parsed.tags)
        tags.append(described(tag) +
                    source.sliced(tag.innerSpan.begin, tag.innerSpan.size()).toByteArray());
    return tags;
}

// GB18030 is a superset of GBK, so the Chinese characters used in these tests come out as their
// GBK two-byte forms.
QByteArray gbk(const QString& text)
{
    QStringEncoder encoder("GB18030");
    return encoder.encode(text);
}

} // namespace

class TestTemplateParser : public QObject
{
    Q_OBJECT

private slots:
    // LANGUAGE facts: each text with what DedeCMS's own parser recorded.
    void tags_data()
    {
        // fieldNamespace selects the "[field:...]" syntax instead of the page syntax "{dede:...}".
        // expected holds one described line per tag, in document order.
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("fieldNamespace");
        QTest::addColumn<QList<QByteArray>>("expected");
        using L = QList<QByteArray>;
        // field defaults to false, so most rows parse in the page namespace.
        const auto row = [](const char* name, const QByteArray& text, const L& expected,
                            bool field = false) {
            QTest::newRow(name) << text << field << expected;
        };

        // Input
        row("last line 0 dropped", "{dede:field.a/}\n0", {"field [0,15) name=a"});
        // Together with the next row, this fixes a minimum input length: 9 bytes yield no tags at
        // all, while 10 bytes yield one.
        row("9 bytes too short", "{dede:a/}", {});
        row("10 bytes parsed", "{dede:ab/}", {"ab [0,10)"});
        // The same 10-byte length that suffices in the page namespace yields nothing here.
        row("field namespace too short", "[field:a/]", {}, true);
        // End finding
        row("touching tags",
            "{dede:field.a/}{dede:field.b/}{dede:arclist}x{/dede:arclist}{dede:field.c/}",
            {"field [0,15) name=a", "field [15,30) name=b", "arclist [30,60) | x",
             "field [60,75) name=c"});
        // The first closer ends the outer tag, so the inner opener is kept as text and the
        // trailing "C{/dede:channelartlist}" becomes no tag. The span is 21 (opener) + 1 + 21 + 1
        // + 22 (closer) = 66.
        row("same-name nesting impossible",
            "{dede:channelartlist}A{dede:channelartlist}B{/dede:channelartlist}C{/dede:"
            "channelartlist}",
            {"channelartlist [0,66) | A{dede:channelartlist}B"});
        // A "/}" ends the tag at 21 when another opener follows. The orphan closer is then
        // skipped, and the field tag is found at 60.
        row("self-close before next opener",
            "{dede:arclist row=5/}<li>[field:title/]</li>{/dede:arclist} {dede:field.x/}",
            {"arclist [0,21) row=5", "field [60,75) name=x"});
        // With no later opener, the same text becomes a block up to its closer, and the '/' stays
        // in the value as "row=5/".
        row("self-close read as block when no opener follows",
            "{dede:arclist row=5/}<li>[field:title/]</li>{/dede:arclist}",
            {"arclist [0,59) row=5/ | <li>[field:title/]</li>"});
        // Quotes do not protect "/}": the tag ends at byte 26 inside the quoted value.
        row("self-close inside quotes ends the tag",
            "{dede:arclist keyword='a/}b'}x{/dede:arclist}{dede:field.t/}",
            {"arclist [0,26) keyword=a", "field [45,60) name=t"});
        row("self-close inside quotes, no later opener",
            "{dede:arclist keyword='a/}b'}x{/dede:arclist}", {"arclist [0,45) keyword=a/ | b'}x"});
        // "{dede:arclist}" (14 bytes) plus "<i>a/}" (6 bytes) gives 20. The "/}" in the inner text
        // is taken as the tag's end because another opener follows.
        row("literal self-close in inner text",
            "{dede:arclist}<i>a/}b</i>{/dede:arclist}{dede:field.t/}",
            {"arclist [0,20) | <i>a", "field [40,55) name=t"});
        // The closer is matched against the original spelling "ArcList", so "{/dede:arclist}" does
        // not end the block. The block runs to the next "/}" and swallows the following tag.
        row("end tag case differs", "{dede:ArcList row=1}x{/dede:arclist}{dede:field.t/}",
            {"arclist [0,51) row=1 | x{/dede:arclist}{dede:field.t"});
        // The recorded tag name and the attribute names are lower-cased. The closer still matches
        // because it is spelled like the opener.
        row("names lower-cased", "{dede:ArcList ROW=1}x{/dede:ArcList}",
            {"arclist [0,36) row=1 | x"});
        // A space after "dede:" stops the whole parse, so the later valid tag is not read either.
        row("space after colon stops", "a {dede: arclist/} b {dede:field.title/}", {});
        // An empty name stops parsing, but tags found before it are kept.
        row("empty name stops", "{dede:field.a/} {dede:} {dede:field.b/}", {"field [0,15) name=a"});
        // The recorded name comes from the attribute text, which is not cut.
        row("name cut at 64 bytes",
            "{dede:" + QByteArray(70, 'a') + "}x{/dede:" + QByteArray(70, 'a') + "}{dede:field.t/}",
            {QByteArray(70, 'a') + " [0,171) | x{/dede:" + QByteArray(70, 'a') + "}{dede:field.t"});
        // Attributes
        row("white space", "{dede:arclist\trow=1\ntitlelen=2/}",
            {"arclist [0,32) row=1;titlelen=2"});
        // Spaces on either side of '=' are dropped, and a quoted value loses its quotes.
        row("spaces around =", "{dede:arclist row = 5  titlelen= '3' /}",
            {"arclist [0,39) row=5;titlelen=3"});
        row("no space after quote", "{dede:arclist row='1'titlelen=\"2\"/}",
            {"arclist [0,35) row=1;titlelen=2"});
        // A quote that does not open a value is kept literally. After the first '=', everything up
        // to white space, "c=d" here, is the value.
        row("quote inside unquoted value", "{dede:arclist a=x\"y b=c=d/}",
            {"arclist [0,27) a=x\"y;b=c=d"});
        // Runs of white space inside a quoted value collapse to one space: "a    b\n\tc" becomes
        // "a b c".
        row("white space inside quotes", "{dede:arclist keyword='a    b\n\tc'/}",
            {"arclist [0,35) keyword=a b c"});
        // Values are trimmed, and "row=" with nothing after it gives an empty value.
        row("trimmed and empty values", "{dede:arclist title='  a  ' row=/}",
            {"arclist [0,34) title=a;row="});
        row("later duplicate wins", "{dede:arclist row=1 row='2'/}", {"arclist [0,29) row=2"});
        // The dotted form contributes name=title as an attribute, and the explicit name attribute
        // then overwrites it in place.
        row("name from dotted form overwritten", "{dede:field.title name='body'/}",
            {"field [0,31) name=body"});
        row("bare name at the end", "{dede:arclist row=5 flag/}", {"arclist [0,26) row=5;flag="});
        // A bare name followed by another attribute merges with it: "flag row" becomes one name
        // with the value 5.
        row("bare name joins the next", "{dede:arclist flag row=5/}",
            {"arclist [0,26) flag row=5"});
        // Here the name keeps a leading space and its upper case, which is why two spaces follow
        // the span.
        row("bare name raw", "{dede:arclist FLAG/}", {"arclist [0,20)  FLAG="});
        // An unmatched quote makes the value run to the opener's brace, so "30 row=5" is one
        // value.
        row("stray quote eats the rest", "{dede:arclist titlelen='30 row=5}x{/dede:arclist}",
            {"arclist [0,49) titlelen=30 row=5 | x"});
        // A '}' inside quotes ends the opener. The rest of the quoted text becomes inner text.
        row("brace inside quotes splits", "{dede:arclist keyword='a}b' row=2}x{/dede:arclist}",
            {"arclist [0,50) keyword=a | b' row=2}x"});
        // An escaped brace keeps its backslash in the value and does not end the opener, so the
        // span grows to 51.
        row("escaped brace kept", "{dede:arclist keyword='a\\}b' row=2}x{/dede:arclist}",
            {"arclist [0,51) keyword=a\\}b;row=2 | x"});
        row("backslashes kept", "{dede:field.title function='str_replace(\\'a\\',\\'b\\',@me)'/}",
            {"field [0,59) name=title;function=str_replace(\\'a\\',\\'b\\',@me)"});
        // In the field namespace the first ']' ends the attributes even inside quotes. The lone
        // quote becomes inner text, and the final "/]" closes the tag.
        row("field bracket ends attributes", "[field:title function='$a[0]'/]",
            {"title [0,31) function=$a[0 | '"}, true);
        // Unlike "\}" in the page namespace, "\]" is unescaped to a plain ']' in the value.
        row("field escaped bracket", "[field:title function='$a[0\\]'/]",
            {"title [0,32) function=$a[0]"}, true);
        // Only the first two dotted parts are used.
        row("dotted name third part ignored", "{dede:field.a.b/}", {"field [0,17) name=a"});
        row("dotted name empty", "{dede:field./}", {"field [0,14)"});
        // An empty name before the dot drops this tag but, unlike an empty name after "dede:",
        // does not stop parsing.
        row("empty tag name dropped", "{dede:.title/}{dede:field.t/}", {"field [14,29) name=t"});
        // The attribute text is "arclist k='" (11 bytes), the value, and "'".
        row("1024 attribute bytes kept", "{dede:arclist k='" + QByteArray(1012, 'x') + "'/}",
            {"arclist [0,1032) k=" + QByteArray(1012, 'x')});
        // The span end is 6 + 11 + 1013 + 3 = 1033. The oversized tag is skipped and the next one
        // is still parsed.
        row("1025 attribute bytes dropped",
            "{dede:arclist k='" + QByteArray(1013, 'x') + "'/}{dede:field.t/}",
            {"field [1033,1048) name=t"});
        // Bytes
        row("utf-8 byte offsets", "中文{dede:field.title/}标题", {"field [6,25) name=title"});
        // Offsets count bytes, not characters. A GB18030 character whose second byte equals an
        // ASCII brace ends the opener there, so the value keeps only the character's first byte.
        row("gbk trail byte brace", gbk(u"{dede:arclist keyword='潁' row=2}x{/dede:arclist}"_s),
            {"arclist [0,49) keyword=" + gbk(u"潁"_s).left(1) + " | ' row=2}x"});
        // Here the trail byte acts as a backslash. The closing quote counts as escaped, so the
        // value runs on through "' row=2".
        row("gbk trail byte backslash", gbk(u"{dede:arclist keyword='淺' row=2/}"_s),
            {"arclist [0,34) keyword=" + gbk(u"淺"_s) + "' row=2"});
        // Common mistakes
        row("missing end tag, later self-close",
            "{dede:arclist row=1}<li>[field:title/]</li><p>{dede:field.title/}</p>"
            "{dede:global.cfg_webname/}",
            {"arclist [0,65) row=1 | <li>[field:title/]</li><p>{dede:field.title",
             "global [69,95) name=cfg_webname"});
        // Without its '}', the single tag runs to the next "/}" and swallows the following tag,
        // which is then lost.
        row("missing brace of a single tag",
            "<title>{dede:field.title/</title>{dede:global.cfg_webname/} end",
            {"field [7,59) name=title/</title>{dede:global"});
        // The opener runs on to the closer's brace, so the markup in between becomes one bare
        // attribute name.
        row("missing brace of a block opener",
            "{dede:arclist row=5 <li>[field:title/]</li>{/dede:arclist}",
            {"arclist [0,58) row=5;<li>[field:title/]</li>="});
        // HTML comments and script elements do not hide tags.
        row("no comment syntax", "<!-- {dede:field.title/} --><script>{dede:field.id/}</script>",
            {"field [5,24) name=title", "field [36,52) name=id"});
    }

    void tags()
    {
        QFETCH(QByteArray, text);
        QFETCH(bool, fieldNamespace);
        QFETCH(QList<QByteArray>, expected);
        // The global scope operator is needed because QFETCH declared a local named fieldNamespace
        // that hides the function.
        const ParsedTemplate parsed =
            parseTemplate(text, fieldNamespace ? ::fieldNamespace() : pageNamespace());
        QCOMPARE(describedTags(text, parsed), expected);
    }

    // The attribute text is judged eight bytes at a time: each form that needs reading again
    // (two spaces, a tab, `\]`, an upper-case name) at every place in and across a word.
    void attributeFormAtEveryPlace_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QByteArray>("expected");
        // The tag always covers the whole input, so the expected span end is the text's size.
        const auto row = [](const char* form, int k, const QByteArray& text,
                            const QByteArray& attributes) {
            QTest::addRow("%s after %d bytes", form, k)
                << text << "arclist [0," + QByteArray::number(text.size()) + ") " + attributes;
        };
        // k runs from 1 to 17, which places the form at every offset through two whole eight-byte
        // blocks and one byte past them.
        for (int k = 1; k <= 17; ++k) { // a value's first blank is trimmed
            const QByteArray pad(k, 'x');
            // Two spaces collapse to one space, and a tab becomes a space.
            row("two spaces", k, "{dede:arclist keyword='" + pad + "  y'/}",
                "keyword=" + pad + " y");
            row("tab", k, "{dede:arclist keyword='" + pad + "\ty'/}", "keyword=" + pad + " y");
            // "\]" unescapes to ']' even in the page namespace.
            row("escaped bracket", k, "{dede:arclist keyword='" + pad + "\\]y'/}",
                "keyword=" + pad + "]y");
            row("upper-case name", k, "{dede:arclist keyword='" + pad + "' ROW='1'/}",
                "keyword=" + pad + ";row=1");
        }
    }

    void attributeFormAtEveryPlace()
    {
        QFETCH(QByteArray, text);
        QFETCH(QByteArray, expected);
        // The one-argument parseTemplate reads the page namespace, the same one the "{dede:" rows
        // use.
        QCOMPARE(describedTags(text, parseTemplate(text)), QList<QByteArray>{expected});
    }

    void stops_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<ParseStop>("stop");
        QTest::addColumn<qsizetype>("offset");
        QTest::addColumn<QByteArray>("name");
        // With no stop, the offset is -1 and the name is empty.
        QTest::newRow("none") << QByteArray("{dede:field.a/} text") << ParseStop::None
                              << qsizetype(-1) << QByteArray();
        // Offset 18 is where the arclist opener starts: 2 + 15 + 1. The final "{dede:field.b}" has
        // no "/}", so nothing ends the block.
        QTest::newRow("no end, no self-close")
            << QByteArray("x {dede:field.a/} {dede:arclist row=1}<li>[field:title/]</li> "
                          "{dede:field.b}")
            << ParseStop::MissingEnd << qsizetype(18) << QByteArray("arclist");
        // A closer with a different name does not end the block, and the stop reports the opener
        // at 0.
        QTest::newRow("end tag of another name")
            << QByteArray("{dede:arclist row=5}<li>[field:title/]</li>{/dede:list}")
            << ParseStop::MissingEnd << qsizetype(0) << QByteArray("arclist");
        QTest::newRow("space after colon") << QByteArray("a {dede: arclist/} b")
                                           << ParseStop::EmptyName << qsizetype(2) << QByteArray();
    }

    void stops()
    {
        QFETCH(QByteArray, text);
        QFETCH(ParseStop, stop);
        QFETCH(qsizetype, offset);
        QFETCH(QByteArray, name);
        const ParsedTemplate parsed = parseTemplate(text);
        QCOMPARE(parsed.stop, stop);
        QCOMPARE(parsed.stopOffset, offset);
        QCOMPARE(parsed.stopName, name);
    }

    // What a language server needs: every part of a tag located in the document.
    void spansOfTheParts()
    {
        const QByteArray text = "<ul>{dede:arclist row='5' titlelen=30}<li>[field:title "
                                "function=\"cn_substr(@me,10)\"/]</li>{/dede:arclist}</ul>";
        const ParsedTemplate parsed = parseTemplate(text);
        QCOMPARE(parsed.tags.size(), 1);
        const TemplateTag& tag = parsed.tags[0];
        // Slices the document bytes covered by a span.
        const auto at = [&](ByteSpan span) { return text.sliced(span.begin, span.size()); };
        QCOMPARE(at(tag.rawNameSpan), "arclist");
        // attributeSpan covers the name and the attribute text, but not the braces.
        QCOMPARE(at(tag.attributeSpan), "arclist row='5' titlelen=30");
        QCOMPARE(at(tag.closerSpan), "{/dede:arclist}");
        QVERIFY(!tag.selfClosed);
        QCOMPARE(tag.attributes.size(), 2);
        QCOMPARE(at(tag.attributes[0].nameSpan), "row");
        QCOMPARE(at(tag.attributes[0].valueSpan), "5");
        // quote records the quote character, or 0 when the value is unquoted.
        QCOMPARE(tag.attributes[0].quote, '\'');
        QCOMPARE(at(tag.attributes[1].valueSpan), "30");
        QCOMPARE(tag.attributes[1].quote, 0);
        // "[field:...]" tags inside the block's inner text are parsed into fields.
        QCOMPARE(tag.fields.size(), 1);
        const TemplateTag& field = tag.fields[0];
        QCOMPARE(field.name, "title");
        QCOMPARE(at(field.span), "[field:title function=\"cn_substr(@me,10)\"/]");
        QCOMPARE(at(field.attribute("function")->valueSpan), "cn_substr(@me,10)");
    }

    // channelartlist runs its inner text as a page: its `{dede:` tags are read too.
    void nestedPageTags()
    {
        const QByteArray text = "{dede:channelartlist row=2}<h2>{dede:field.typename/}</h2>"
                                "{dede:arclist row=3}[field:title/]{/dede:arclist}"
                                "{/dede:channelartlist}";
        const ParsedTemplate parsed = parseTemplate(text);
        QCOMPARE(parsed.tags.size(), 1);
        // Nested offsets are absolute in the whole text. For example, the field tag starts at 27
        // (opener) + 4 ("<h2>") = 31.
        QCOMPARE(describedTags(text, {parsed.tags[0].nested, {}}),
                 (QList<QByteArray>{"field [31,53) name=typename",
                                    "arclist [58,107) row=3 | [field:title/]"}));
        // For arclist the inner "{dede:" tags are not parsed into nested.
        QVERIFY(parseTemplate("{dede:arclist}{dede:field.a/}x{/dede:arclist}")
                    .tags[0]
                    .nested.isEmpty());
    }

    void encodings_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<TemplateEncoding>("encoding");
        // Pure ASCII is reported as UTF-8.
        QTest::newRow("ascii") << QByteArray("{dede:field.a/}") << TemplateEncoding::Utf8;
        QTest::newRow("utf-8") << u"<p>标题</p>"_s.toUtf8() << TemplateEncoding::Utf8;
        QTest::newRow("utf-8 bom")
            << QByteArray("\xEF\xBB\xBF<p>\xE6\xA0\x87</p>") << TemplateEncoding::Utf8Bom;
        QTest::newRow("gbk") << gbk(u"<p>标题：淺潁</p>"_s) << TemplateEncoding::Gb18030;
        // A character outside the BMP takes GB18030's four-byte form, and detection must still
        // accept it.
        QTest::newRow("gb18030 four bytes")
            << gbk(u"<p>\U00020000</p>"_s) << TemplateEncoding::Gb18030;
        // Bytes valid as neither UTF-8 nor GB18030 give Unknown.
        QTest::newRow("latin-1 bytes")
            << QByteArray("<p>caf\xE9 \xFF</p>") << TemplateEncoding::Unknown;
        // A BOM does not make invalid bytes after it UTF-8.
        QTest::newRow("bom then invalid")
            << QByteArray("\xEF\xBB\xBF\xFF") << TemplateEncoding::Unknown;
        // Dropping the last byte leaves an incomplete two-byte character.
        QTest::newRow("truncated gbk") << gbk(u"标题"_s).chopped(1) << TemplateEncoding::Unknown;
    }

    void encodings()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(TemplateEncoding, encoding);
        QCOMPARE(detectEncoding(bytes), encoding);
    }

    // Lines and columns count characters of the decoded text, whatever the encoding.
    void positions_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<TemplateEncoding>("encoding");
        const QString text = u"第一行\n中文{dede:field.title/}"_s;
        QTest::newRow("utf-8") << text.toUtf8() << TemplateEncoding::Utf8;
        QTest::newRow("utf-8 bom") << "\xEF\xBB\xBF" + text.toUtf8() << TemplateEncoding::Utf8Bom;
        QTest::newRow("gbk") << gbk(text) << TemplateEncoding::Gb18030;
    }

    void positions()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(TemplateEncoding, encoding);
        const ParsedTemplate parsed = parseTemplate(bytes);
        QCOMPARE(parsed.tags.size(), 1);
        // Built once and queried many times. In the BOM row the tag's byte offset includes the
        // three BOM bytes, yet its column is still 3.
        const TextPositions positions(bytes, encoding);
        // Asked out of order too: the answers must not depend on the order.
        QCOMPARE(positions.at(parsed.tags[0].span.begin), (TextPosition{2, 3}));
        QCOMPARE(positions.at(parsed.tags[0].span.end), (TextPosition{2, 22}));
        QCOMPARE(positions.at(0), (TextPosition{1, 1}));
        QCOMPARE(positions.at(bytes.indexOf('\n')), (TextPosition{1, 4}));
        QCOMPARE(positions.at(parsed.tags[0].span.begin), (TextPosition{2, 3}));
    }
};

QTEST_GUILESS_MAIN(TestTemplateParser)
#include "tst_TemplateParser.moc"
