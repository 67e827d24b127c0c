/*
 * Tests LanguageServer inside this process through QueueTransport: Session builds the server on
 * that transport, sends initialize and didOpen, and looks up each reply among the messages the
 * server has sent. capabilities switches snippets, Markdown and hierarchical symbols on or off, so
 * each test can compare what different kinds of client receive. SiteFolder makes a temporary
 * folder with the files the site finder looks for, and builtSite is the SiteKnowledge an injected
 * reader hands back. Tests that give a reader poll with QTRY_* because the reading can finish
 * later. Semaphores hold a reader back to show that answers do not wait for it.
 */
#include "lsp/LanguageServer.h"
#include "lsp/Transport.h"

#include <QCoreApplication>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QSemaphore>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <atomic>

using namespace Qt::Literals::StringLiterals;

namespace {

// The server's messages kept in a list; the test's messages handed over as if read.
class QueueTransport : public Transport
{
    Q_OBJECT
public:
    // Each outgoing JSON text is parsed back into an object and kept; a text that does not parse
    // as an object is kept as an empty object.
    void sendText(const QByteArray& json) override
    {
        sent.append(QJsonDocument::fromJson(json).object());
    }

    // The object is serialised compactly, shown to noteCancellation, and only then emitted as
    // received, as if it had been read from the wire.
    void deliver(const QJsonObject& message)
    {
        const QByteArray body = QJsonDocument(message).toJson(QJsonDocument::Compact);
        noteCancellation(body);
        emit received(body);
    }

    // Every message the server sent, in order. The list is never cleared, so lookups scan the
    // whole history.
    QList<QJsonObject> sent;
};

// The default document: a template path under templets/default that no SiteFolder backs.
const QString kUri = u"file:///site/templets/default/list.htm"_s;

// With markdown on, Markdown is listed before plain text in both documentation and hover formats.
QJsonObject capabilities(bool snippets, bool markdown, bool tree)
{
    const QJsonArray formats =
        markdown ? QJsonArray{u"markdown"_s, u"plaintext"_s} : QJsonArray{u"plaintext"_s};
    return {
        {u"textDocument"_s,
         QJsonObject{
             {u"completion"_s,
              QJsonObject{{u"completionItem"_s, QJsonObject{{u"snippetSupport"_s, snippets},
                                                            {u"documentationFormat"_s, formats}}}}},
             {u"hover"_s, QJsonObject{{u"contentFormat"_s, formats}}},
             {u"documentSymbol"_s, QJsonObject{{u"hierarchicalDocumentSymbolSupport"_s, tree}}}}}};
}

// A server in this process, initialized with the capabilities given, one document open.
class Session
{
public:
    // The server is given one snippet (its name, description and body), an empty second argument
    // and the site reader; with no reader passed, a default-constructed one is used.
    Session(const QJsonObject& clientCapabilities, const QString& text, const QString& uri = kUri,
            const SiteReading& readSite = {})
        : m_server(m_transport, {{{u"dede-list-pages"_s, u"列表页/分页"_s,
                                   u"{dede:pagelist listitem='pre,next'/}"_s}},
                                 {},
                                 readSite}),
          m_uri(uri)
    {
        // The initialize reply is not checked; didOpen follows at once.
        request(u"initialize"_s, {{u"capabilities"_s, clientCapabilities}});
        notify(u"textDocument/didOpen"_s,
               {{u"textDocument"_s, QJsonObject{{u"uri"_s, uri},
                                                {u"languageId"_s, u"html"_s},
                                                {u"version"_s, 1},
                                                {u"text"_s, text}}}});
    }

    void notify(const QString& method, const QJsonObject& params)
    {
        m_transport.deliver(
            {{u"jsonrpc"_s, u"2.0"_s}, {u"method"_s, method}, {u"params"_s, params}});
        // Lets queued events run before the caller looks at what was sent.
        QCoreApplication::processEvents();
    }

    QJsonValue request(const QString& method, const QJsonObject& params)
    {
        // Ids start at 1 in each session and go up by one per request.
        const int id = ++m_lastId;
        m_transport.deliver({{u"jsonrpc"_s, u"2.0"_s},
                             {u"id"_s, id},
                             {u"method"_s, method},
                             {u"params"_s, params}});
        // The first sent message carrying this id wins. An error object is returned in place of
        // the result. Undefined means no reply had been sent by the time deliver returned.
        for (const QJsonObject& message : std::as_const(m_transport.sent))
            if (message.value(u"id"_s) == QJsonValue(id))
                return message.contains(u"error"_s) ? message.value(u"error"_s)
                                                    : message.value(u"result"_s);
        return QJsonValue::Undefined;
    }

    // A request at a position in the session's own document.
    QJsonValue at(const QString& method, int line, int character)
    {
        return request(
            method, {{u"textDocument"_s, QJsonObject{{u"uri"_s, m_uri}}},
                     {u"position"_s, QJsonObject{{u"line"_s, line}, {u"character"_s, character}}}});
    }

    // Only the last publishDiagnostics counts, whatever its uri; with none published yet the array
    // is empty.
    QJsonArray diagnostics()
    {
        QCoreApplication::processEvents();
        QJsonArray last;
        for (const QJsonObject& message : std::as_const(m_transport.sent))
            if (message.value(u"method"_s).toString() == u"textDocument/publishDiagnostics")
                last = message[u"params"][u"diagnostics"].toArray();
        return last;
    }

private:
    QueueTransport m_transport;
    LanguageServer m_server;
    QString m_uri;
    int m_lastId = 0;
};

// A folder DedeCMS would run from (the two files findSiteRoot looks for), with the category
// cache the site below says it read.
class SiteFolder
{
public:
    // Each file holds just a PHP opening tag. The cache file is the one builtSite names as its
    // source and the one siteIsReadAgainWhenItsFilesChange rewrites.
    SiteFolder()
    {
        for (const QString& file : {u"include/common.inc.php"_s, u"data/common.inc.php"_s,
                                    u"data/cache/inc_catalog_base.inc"_s})
            write(file, "<?php\n");
    }

    // Parent folders are made first. QVERIFY inside a void method only returns from it, failing
    // the running test.
    void write(const QString& relative, const QByteArray& bytes) const
    {
        const QString path = m_folder.filePath(relative);
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }

    QString root() const { return m_folder.path(); }
    // A template inside the site; the file itself is never written.
    QString templateUri() const
    {
        return QUrl::fromLocalFile(m_folder.filePath(u"templets/default/list_product.htm"_s))
            .toString();
    }

private:
    QTemporaryDir m_folder;
};

// A site as its reader would give it: a custom model with its fields, a category tree, a
// flag and a setting of its own.
SiteKnowledge builtSite(const QString& root, const QString& productsName = u"产品展示"_s)
{
    // The root passed to the reader is kept, so the knowledge belongs to the folder that was read.
    SiteKnowledge site;
    site.root = root;
    site.models = stockModels();
    // Model 17, "product", stored in dede_addonproduct with two typed, labelled fields;
    // completionKnowsTheSite expects its name and field labels in details.
    site.models.append({17,
                        u"product"_s,
                        u"产品"_s,
                        u"dede_addonproduct"_s,
                        {{u"model"_s, u"型号"_s, u"text"_s}, {u"price"_s, u"价格"_s, u"float"_s}},
                        {u"model"_s, u"price"_s}});
    // Categories 1, 2 and 4: 2 sits under 1, and 4 is top level with model 17, giving details such
    // as "新闻中心 › 公司动态 · 普通文章" for 2.
    SiteCategory news{1, 0, 1, SiteCategory::Cover, false, u"新闻中心"_s};
    SiteCategory company{2, 1, 1, SiteCategory::List, false, u"公司动态"_s};
    company.listTemplate = u"{style}/list_article.htm"_s;
    // The products name is a parameter, so a reader can mark each reading, for example "产品展示 1".
    SiteCategory products{4, 0, 17, SiteCategory::List, false, productsName};
    site.categories = {news, company, products};
    site.categoriesFrom = {{FactOrigin::File, u"data/cache/inc_catalog_base.inc"_s}};
    site.flags = stockFlags();
    site.flags.append({u"x"_s, u"本站专题"_s});
    site.settings = {{u"cfg_hotline"_s, u"服务热线"_s}, {u"cfg_webname"_s, u"网站名称"_s}};
    return site;
}

// The first item with that label, or an empty object; newText of an empty object is an empty
// string.
QJsonObject itemLabelled(const QJsonArray& items, const QString& label)
{
    for (const auto& item : items)
        if (item[u"label"].toString() == label)
            return item.toObject();
    return {};
}

QString newText(const QJsonObject& item)
{
    return item[u"textEdit"][u"newText"].toString();
}

} // namespace

// The server's features in this process, through a transport of the test's own: what each
// kind of client is sent, and GBK templates judged by their saved bytes.
class tst_ServerFeatures : public QObject
{
    Q_OBJECT

private slots:
    void completionInsertsWhatTheClientTakes_data();
    void completionInsertsWhatTheClientTakes();
    void completionMatchesWhatClientsCompareWith_data();
    void completionMatchesWhatClientsCompareWith();
    void hoverIsPlainTextUnlessMarkdownIsTaken_data();
    void hoverIsPlainTextUnlessMarkdownIsTaken();
    void outlineIsFlatUnlessTreesAreTaken();
    void textsNameNoTableFiles();
    void publishedTextIsWellFormedJson();
    void gbkTemplatesAreJudgedByTheirSavedBytes_data();
    void gbkTemplatesAreJudgedByTheirSavedBytes();
    void completionKnowsTheSite_data();
    void completionKnowsTheSite();
    void hoverOnTypeidShowsTheCategory();
    void diagnosticsFollowTheSiteOnceRead();
    void slowSiteReadingNeverHoldsUpAnswers();
    void siteIsReadAgainWhenItsFilesChange();
};

void tst_ServerFeatures::completionInsertsWhatTheClientTakes_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("character");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("snippet");   // inserted where snippets are taken
    QTest::addColumn<QString>("plainText"); // inserted where they are not
    // A block tag's plain insertion closes the tag and adds its end tag straight after, with no
    // placeholders.
    QTest::newRow("a block tag: its end tag, certain")
        << u"{dede:"_s << 6 << u"loop"_s << u"loop $1}\n\t$0\n{/dede:loop}"_s
        << u"loop}{/dede:loop}"_s;
    QTest::newRow("a single tag") << u"{dede:"_s << 6 << u"pagelist"_s << u"pagelist $1/}"_s
                                  << u"pagelist/}"_s;
    // arclist may be written either way, so plain insertion gives only the name.
    QTest::newRow("a tag either block or single: no end tag guessed")
        << u"{dede:"_s << 6 << u"arclist"_s << u"arclist $1}\n\t$0\n{/dede:arclist}"_s
        << u"arclist"_s;
    QTest::newRow("an attribute") << u"{dede:arclist "_s << 14 << u"row"_s << u"row='$1'"_s
                                  << u"row=''"_s;
}

void tst_ServerFeatures::completionInsertsWhatTheClientTakes()
{
    QFETCH(QString, text);
    QFETCH(int, character);
    QFETCH(QString, label);
    QFETCH(QString, snippet);
    QFETCH(QString, plainText);
    // Each row runs twice on a fresh session, once with snippets taken and once without.
    for (const bool snippets : {true, false}) {
        Session session(capabilities(snippets, true, true), text);
        const QJsonArray items = session.at(u"textDocument/completion"_s, 0, character).toArray();
        const QJsonObject item = itemLabelled(items, label);
        QCOMPARE(newText(item), snippets ? snippet : plainText);
        // insertTextFormat 2 is a snippet and 1 is plain text in the LSP protocol.
        QCOMPARE(item[u"insertTextFormat"].toInt(), snippets ? 2 : 1);
        if (snippets)
            continue;
        // Nothing in any item a plain client would write into the file as it stands.
        for (const auto& each : items) {
            const QString inserted = newText(each.toObject());
            QVERIFY2(!inserted.contains(u'$') && !inserted.contains(u'\n') &&
                         !inserted.contains(QChar(0)),
                     qPrintable(inserted));
        }
    }
}

void tst_ServerFeatures::completionMatchesWhatClientsCompareWith_data()
{
    QTest::addColumn<QString>("text"); // the caret at `|`
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("filterText"); // eglot compares the symbol at point with it
    QTest::addColumn<QString>("typedWord");  // Neovim keeps items whose text starts with it
    QTest::addColumn<QString>("replaced");   // what the edit replaces
    QTest::newRow("a tag") << u"<p>{dede:arc|"_s << u"arclist"_s << u"dede:arclist"_s << u"arc"_s
                           << u"arc"_s;
    QTest::newRow("a field of the block") << u"{dede:arclist}[field:ti|{/dede:arclist}"_s
                                          << u"title"_s << u"field:title"_s << u"ti"_s << u"ti"_s;
    // A snippet carries no filterText, so both columns are empty strings; startsWith an empty
    // string always holds.
    QTest::newRow("a snippet: its name is what is typed")
        << u"<p>dede-li|"_s << u"dede-list-pages"_s << QString() << QString() << u"dede-li"_s;
}

void tst_ServerFeatures::completionMatchesWhatClientsCompareWith()
{
    QFETCH(QString, text);
    QFETCH(QString, label);
    QFETCH(QString, filterText);
    QFETCH(QString, typedWord);
    QFETCH(QString, replaced);
    // The caret's index serves both as the completion character and, after the bar is removed, as
    // the end of the replaced text.
    const int caret = int(text.indexOf(u'|'));
    Session session(capabilities(false, false, false), text.remove(caret, 1));
    const QJsonObject item =
        itemLabelled(session.at(u"textDocument/completion"_s, 0, caret).toArray(), label);
    QVERIFY2(!item.isEmpty(), qPrintable(label));
    QCOMPARE(item[u"filterText"].toString(), filterText);
    QVERIFY(newText(item).startsWith(typedWord));
    // For "<p>{dede:arc|" the caret is 12 and the edit starts at 9, so the slice is "arc".
    const int start = item[u"textEdit"][u"range"][u"start"][u"character"].toInt();
    QCOMPARE(text.sliced(start, caret - start), replaced);
}

void tst_ServerFeatures::hoverIsPlainTextUnlessMarkdownIsTaken_data()
{
    QTest::addColumn<bool>("markdown");
    QTest::newRow("Markdown") << true;
    QTest::newRow("plain text") << false;
}

void tst_ServerFeatures::hoverIsPlainTextUnlessMarkdownIsTaken()
{
    QFETCH(bool, markdown);
    // Character 16 lies inside orderby: "{dede:arclist " is 14 characters.
    Session session(capabilities(true, markdown, true), u"{dede:arclist orderby='pubdate'/}"_s);
    const QJsonValue contents = session.at(u"textDocument/hover"_s, 0, 16)[u"contents"];
    QCOMPARE(contents[u"kind"].toString(), markdown ? u"markdown"_s : u"plaintext"_s);
    const QString text = contents[u"value"].toString();
    QVERIFY(text.contains(u"pubdate"_s));
    // Markdown is recognised by backticks or bold; plain text must contain neither.
    QCOMPARE(text.contains(u'`') || text.contains(u"**"_s), markdown);
    // Completion's documentation follows the same choice.
    const QJsonArray items = session.at(u"textDocument/completion"_s, 0, 14).toArray();
    QVERIFY(!items.isEmpty());
    for (const auto& item : items)
        if (item[u"documentation"].isObject())
            QCOMPARE(item[u"documentation"][u"kind"].toString(),
                     markdown ? u"markdown"_s : u"plaintext"_s);
}

void tst_ServerFeatures::outlineIsFlatUnlessTreesAreTaken()
{
    const QString text = u"{dede:channelartlist}\n{dede:arclist/}\n{/dede:channelartlist}"_s;
    const QJsonObject params{{u"textDocument"_s, QJsonObject{{u"uri"_s, kUri}}}};
    Session tree(capabilities(true, true, true), text);
    const QJsonArray nested = tree.request(u"textDocument/documentSymbol"_s, params).toArray();
    // With trees taken, the outer tag is the only top symbol and arclist is its child.
    QCOMPARE(nested.size(), 1);
    QCOMPARE(nested[0][u"children"][0][u"name"].toString(), u"arclist"_s);

    Session flat(capabilities(true, true, false), text);
    const QJsonArray symbols = flat.request(u"textDocument/documentSymbol"_s, params).toArray();
    QCOMPARE(symbols.size(), 2);
    QCOMPARE(symbols[1][u"name"].toString(), u"arclist"_s);
    QCOMPARE(symbols[1][u"containerName"].toString(), u"channelartlist"_s);
    QCOMPARE(symbols[1][u"location"][u"uri"].toString(), kUri);
    QCOMPARE(symbols[1][u"location"][u"range"][u"start"][u"line"].toInt(), 1);
    QVERIFY(!symbols[0].toObject().contains(u"children"_s));
}

void tst_ServerFeatures::textsNameNoTableFiles()
{
    // Every tag, and every field of every block, with its texts.
    Session session(capabilities(true, true, true), u"{dede:"_s);
    // Character 6 follows "{dede:", so the answer lists the tags.
    const QJsonArray tags = session.at(u"textDocument/completion"_s, 0, 6).toArray();
    QVERIFY(tags.size() > 20);
    // Matches any word character followed by ".tsv".
    const QRegularExpression fileName(u"\\w\\.tsv"_s);
    for (const auto& tag : tags) {
        const QString name = tag[u"label"].toString();
        // Each tag opened as a block ending in "[field:" makes completion list that block's
        // fields.
        const QString block = u"{dede:%1}[field:"_s.arg(name);
        Session inner(capabilities(true, true, true), block);
        QJsonArray items = inner.at(u"textDocument/completion"_s, 0, int(block.size())).toArray();
        // The tag's own item is checked along with its fields.
        items.append(tag);
        for (const auto& item : std::as_const(items)) {
            const QString texts =
                item[u"detail"].toString() + item[u"documentation"][u"value"].toString();
            QVERIFY2(!texts.contains(fileName), qPrintable(name + u": "_s + texts));
        }
    }
}

void tst_ServerFeatures::publishedTextIsWellFormedJson()
{
    // Diagnostics and outlines are written as JSON text: quotes, backslashes and control
    // characters in names and messages must come out escaped.
    const QString uri = u"untitled:a\"b\\c\td.htm"_s;
    const QString text = u"😀\n{dede:fo\"o\\x/}\r{dede:arclist/}"_s;
    Session session(capabilities(true, true, false), text, uri);
    const QJsonArray diagnostics = session.diagnostics();
    QVERIFY(!diagnostics.isEmpty());
    QCOMPARE(diagnostics[0][u"range"][u"start"][u"line"].toInt(), 1);
    QVERIFY(diagnostics[0][u"message"].toString().contains(u"fo\"o\\x"_s));
    const QJsonArray symbols = session
                                   .request(u"textDocument/documentSymbol"_s,
                                            {{u"textDocument"_s, QJsonObject{{u"uri"_s, uri}}}})
                                   .toArray();
    QCOMPARE(symbols.size(), 2);
    QCOMPARE(symbols[0][u"name"].toString(), u"fo\"o\\x"_s);
    QCOMPARE(symbols[1][u"location"][u"uri"].toString(), uri);
    QCOMPARE(symbols[1][u"location"][u"range"][u"start"][u"line"].toInt(), 2);
}

void tst_ServerFeatures::gbkTemplatesAreJudgedByTheirSavedBytes_data()
{
    QTest::addColumn<bool>("savedInGbk");
    QTest::addColumn<bool>("onDisk"); // otherwise known from the text's charset
    QTest::addColumn<bool>("reported");
    // 400 Chinese characters: 1200 bytes in UTF-8, 800 in GBK; DedeCMS takes up to 1024.
    QTest::newRow("UTF-8 file: too long") << false << true << true;
    QTest::newRow("GBK file: within the limit") << true << true << false;
    QTest::newRow("GBK named by its charset, no file") << true << false << false;
}

void tst_ServerFeatures::gbkTemplatesAreJudgedByTheirSavedBytes()
{
    QFETCH(bool, savedInGbk);
    QFETCH(bool, onDisk);
    QFETCH(bool, reported);
    const QString charset = savedInGbk ? u"gbk"_s : u"utf-8"_s;
    // titlelen's value is 400 copies of one character, 1200 bytes in UTF-8.
    const QString text = u"<meta charset=\"%1\">\n<p>{dede:arclist titlelen='%2'/}</p>\n"_s.arg(
        charset, u"标"_s.repeated(400));
    QTemporaryDir folder;
    QString uri = u"untitled:list.htm"_s;
    if (onDisk) {
        QFile file(folder.filePath(u"list.htm"_s));
        QVERIFY(file.open(QIODevice::WriteOnly));
        // GB18030 is used for the GBK case; it encodes this character in 2 bytes as GBK does, 800
        // in all.
        QStringEncoder encoder(savedInGbk ? "GB18030" : "UTF-8");
        file.write(encoder.encode(text));
        file.close();
        uri = QUrl::fromLocalFile(file.fileName()).toString();
    }
    Session session(capabilities(true, true, true), text, uri);
    bool tooLong = false;
    // An ignored-tag diagnostic means the tag counted as too long.
    for (const auto& diagnostic : session.diagnostics())
        if (diagnostic[u"code"].toString() == u"ignored-tag")
            tooLong = true;
    QCOMPARE(tooLong, reported);
}

void tst_ServerFeatures::completionKnowsTheSite_data()
{
    QTest::addColumn<QString>("text"); // the caret at `|`
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("detail"); // empty: not offered at all
    QTest::newRow("typeid: the category's path and model")
        << u"{dede:arclist typeid='|'/}"_s << u"2"_s << u"新闻中心 › 公司动态 · 普通文章"_s;
    QTest::newRow("typeid: after a comma")
        << u"{dede:arclist typeid='1,|'/}"_s << u"4"_s << u"产品展示 · 产品"_s;
    QTest::newRow("channelid: the site's models")
        << u"{dede:arclist channelid='|'/}"_s << u"17"_s << u"产品（product）"_s;
    QTest::newRow("flag: the site's own letters")
        << u"{dede:arclist flag='c,|'/}"_s << u"x"_s << u"本站专题"_s;
    QTest::newRow("[field: in a list: the models' fields")
        << u"{dede:list}[field:|/]{/dede:list}"_s << u"model"_s << u"型号（产品）"_s;
    // With no "model" item offered, itemLabelled is empty and its detail is the empty string.
    QTest::newRow("[field: in a channel list: no model's fields")
        << u"{dede:channel}[field:|/]{/dede:channel}"_s << u"model"_s << QString();
    QTest::newRow("{dede:field.") << u"{dede:field.|/}"_s << u"model"_s << u"型号（产品）"_s;
    QTest::newRow("{dede:field name=")
        << u"{dede:field name='|'/}"_s << u"model"_s << u"型号（产品）"_s;
    QTest::newRow("{dede:global.: the setting's description")
        << u"{dede:global.cfg_|/}"_s << u"cfg_hotline"_s << u"服务热线"_s;
}

void tst_ServerFeatures::completionKnowsTheSite()
{
    QFETCH(QString, text);
    QFETCH(QString, label);
    QFETCH(QString, detail);
    const SiteFolder folder;
    const int caret = int(text.indexOf(u'|'));
    text.remove(caret, 1);
    // Line 0 shows when the site is read: only then is category 4 offered.
    Session session(capabilities(true, true, true), u"{dede:arclist typeid=''/}\n"_s + text,
                    folder.templateUri(), [](const QString& root) { return builtSite(root); });
    // Category 4 exists only in builtSite, so its item shows that the reading has arrived.
    QTRY_VERIFY(
        !itemLabelled(session.at(u"textDocument/completion"_s, 0, 22).toArray(), u"4"_s).isEmpty());
    const QJsonObject item =
        itemLabelled(session.at(u"textDocument/completion"_s, 1, caret).toArray(), label);
    QCOMPARE(item[u"detail"].toString(), detail);
}

void tst_ServerFeatures::hoverOnTypeidShowsTheCategory()
{
    const SiteFolder folder;
    const QString text = u"{dede:arclist typeid='1,2' row='5'/}"_s;
    Session session(capabilities(true, false, true), text, folder.templateUri(),
                    [](const QString& root) { return builtSite(root); });
    // The hover is one character past the start of the given substring: after the 2 in "2'", after
    // the 1 in "1,", inside "row".
    const auto hover = [&](const QString& at) {
        return session
            .at(u"textDocument/hover"_s, 0, int(text.indexOf(at)) + 1)[u"contents"][u"value"]
            .toString();
    };
    QTRY_VERIFY(hover(u"2'"_s).contains(u"新闻中心 › 公司动态"_s));
    const QString company = hover(u"2'"_s);
    QVERIFY2(company.contains(u"新闻中心 › 公司动态"_s) && company.contains(u"普通文章"_s) &&
                 company.contains(u"{style}/list_article.htm"_s),
             qPrintable(company));
    // Category 1 has no parent, so its hover shows only its name with its typeid.
    QVERIFY(hover(u"1,"_s).contains(u"新闻中心（typeid 1）"_s));
    // Elsewhere the attribute's own description, as without a site.
    QVERIFY(hover(u"row"_s).contains(u"row"_s));
}

void tst_ServerFeatures::diagnosticsFollowTheSiteOnceRead()
{
    const SiteFolder folder;
    // The semaphore starts at zero, so the reader blocks until release. The reading must therefore
    // run away from this thread, or the session would never finish opening.
    QSemaphore siteAnswers;
    Session session(capabilities(true, true, true), u"{dede:arclist typeid='99'/}"_s,
                    folder.templateUri(), [&](const QString& root) {
                        siteAnswers.acquire();
                        return builtSite(root);
                    });
    const auto codes = [&] {
        QStringList found;
        for (const auto& diagnostic : session.diagnostics())
            found.append(diagnostic[u"code"].toString());
        return found;
    };
    // DedeCMS's stock install says nothing of category 99; the site has no such category.
    QVERIFY(!codes().contains(u"unknown-category"_s));
    siteAnswers.release();
    QTRY_VERIFY(codes().contains(u"unknown-category"_s));
}

void tst_ServerFeatures::slowSiteReadingNeverHoldsUpAnswers()
{
    const SiteFolder folder;
    QSemaphore databaseAnswers;
    // nosuchtag gives a diagnostic that needs no site.
    const QString text = u"{dede:arclist typeid=''/}{dede:nosuchtag/}"_s;
    Session session(capabilities(true, true, true), text, folder.templateUri(),
                    [&](const QString& root) {
                        databaseAnswers.acquire();
                        return builtSite(root);
                    });
    const auto labels = [&] {
        QStringList found;
        for (const auto& item : session.at(u"textDocument/completion"_s, 0, 22).toArray())
            found.append(item[u"label"].toString());
        return found;
    };
    // The reading waits; the server answers with DedeCMS's facts meanwhile.
    QVERIFY(session
                .request(u"textDocument/hover"_s,
                         {{u"textDocument"_s, QJsonObject{{u"uri"_s, folder.templateUri()}}},
                          {u"position"_s, QJsonObject{{u"line"_s, 0}, {u"character"_s, 7}}}})
                .isObject());
    QVERIFY(!session.diagnostics().isEmpty()); // checked without the site meanwhile
    // Category 4 cannot be offered while the reading is held back.
    QVERIFY(!labels().contains(u"4"_s));
    databaseAnswers.release();
    QTRY_VERIFY(labels().contains(u"4"_s));
}

void tst_ServerFeatures::siteIsReadAgainWhenItsFilesChange()
{
    const SiteFolder folder;
    // Atomic because the reader increments it while the test reads it.
    std::atomic<int> readings = 0;
    const QString text = u"{dede:arclist typeid=''/}"_s;
    Session session(
        capabilities(true, true, true), text, folder.templateUri(),
        [&](const QString& root) { return builtSite(root, u"产品展示 %1"_s.arg(++readings)); });
    const auto productsDetail = [&] {
        return itemLabelled(session.at(u"textDocument/completion"_s, 0, 22).toArray(),
                            u"4"_s)[u"detail"]
            .toString();
    };
    // The first reading numbers the products category 1.
    QTRY_COMPARE(productsDetail(), u"产品展示 1 · 产品"_s);
    // DedeCMS rewrites its category cache when a category is renamed.
    folder.write(u"data/cache/inc_catalog_base.inc"_s, "<?php\n$cfg_Cs=array();\n");
    QTRY_COMPARE(productsDetail(), u"产品展示 2 · 产品"_s);
    // Exactly two readings: one when the document opened and one after the cache file was written.
    QCOMPARE(readings.load(), 2);
}

QTEST_GUILESS_MAIN(tst_ServerFeatures)
#include "tst_ServerFeatures.moc"
