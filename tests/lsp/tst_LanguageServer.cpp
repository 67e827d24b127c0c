/*
 * Runs the language server as a child process through LspClient, sending framed JSON-RPC 2.0
 * messages and checking the answers, notifications, exit codes and standard error. Small helpers
 * build messages and parameters, and caretIn turns a text marked with `|` into that text plus an
 * LSP position. OpenTemplate starts a server, initializes it, opens the template under kUri and
 * takes the diagnostics that the open publishes. Later feature tests then send requests and
 * changes to that same document. Positions and ranges are counted in UTF-16 units, so several rows
 * put Chinese text or an emoji before the point of interest.
 */
#include "catalogue/Catalogue.h"
#include "catalogue/CatalogueExport.h"
#include "tests/support/LspClient.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

using namespace Qt::Literals::StringLiterals;

namespace {

// Builds a request with an integer id and always includes a params object, empty by default. Tests
// that need a string id overwrite it afterwards.
QJsonObject message(int id, const QString& method, const QJsonObject& params = {})
{
    return {{u"jsonrpc"_s, u"2.0"_s}, {u"id"_s, id}, {u"method"_s, method}, {u"params"_s, params}};
}

// Gives 0 when the answer has no error object, because toInt on a missing value yields 0. A
// successful answer therefore never matches the negative codes compared against.
int errorCode(const QJsonObject& answer)
{
    return answer.value(u"error").toObject().value(u"code").toInt();
}

// Every OpenTemplate opens this URI. The project-configuration test expects the unclosed-tag rule
// to stay on under it.
const QString kUri = u"file:///site/templets/default/index.htm"_s;

// A text with `|` where the caret is: the text without it, and the caret's protocol position
// (line, UTF-16 units on that line).
struct Caret
{
    QString text;
    QJsonObject position;
};

Caret caretIn(const QString& marked)
{
    const qsizetype at = marked.indexOf(u'|');
    const QString before = marked.left(at);
    // lastIndexOf gives -1 when there is no LF, so the caret's line starts at 0.
    const qsizetype lineStart = before.lastIndexOf(u'\n') + 1;
    // Only LF splits lines here. A CR before the caret on the same line would count as a
    // character.
    return {before + marked.mid(at + 1),
            lspPosition(int(before.count(u'\n')), int(before.size() - lineStart))};
}

QJsonObject atCaret(const Caret& caret)
{
    return {{u"textDocument"_s, QJsonObject{{u"uri"_s, kUri}}}, {u"position"_s, caret.position}};
}

QJsonObject documentParams()
{
    return {{u"textDocument"_s, QJsonObject{{u"uri"_s, kUri}}}};
}

QStringList labelsOf(const QJsonArray& items)
{
    QStringList labels;
    for (const auto& item : items)
        labels.append(item.toObject().value(u"label").toString());
    return labels;
}

// Returns the first item with that label, or an empty object when none matches. Reads from the
// result then yield empty values, so the checks fail instead of crashing.
QJsonObject itemLabelled(const QJsonArray& items, const QString& label)
{
    for (const auto& item : items)
        if (item.toObject().value(u"label").toString() == label)
            return item.toObject();
    return {};
}

// A server with one template open and its first diagnostics read.
struct OpenTemplate
{
    // Order matters: the server refuses requests before initialize. Taking the open's diagnostics
    // here leaves later takeNotification calls to see those published after each change.
    explicit OpenTemplate(const QString& text)
    {
        client.initialize();
        client.open(kUri, text);
        firstDiagnostics = client.takeNotification(u"textDocument/publishDiagnostics"_s)
                               .value(u"params"_s)
                               .toObject();
    }

    QJsonObject request(const QString& method, const QJsonObject& params)
    {
        return client.request(method, params);
    }

    LspClient client;
    QJsonObject firstDiagnostics;
};

} // namespace

// `Quarnel --lsp` driven through its pipes: framing, lifecycle, features, bad input.
class tst_LanguageServer : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs each slot once per row that its _data slot adds.
    void answersAFrameWhateverPiecesItArrivesIn_data();
    void answersAFrameWhateverPiecesItArrivesIn();
    void lifecycleEndsWithTheExitCodeTheProtocolAsks_data();
    void lifecycleEndsWithTheExitCodeTheProtocolAsks();
    void requestsOutsideTheLifecycleAreRefused();
    void badInputIsAnsweredOrLoggedAndTheServerGoesOn_data();
    void badInputIsAnsweredOrLoggedAndTheServerGoesOn();
    void aLengthOneByteOffLosesAtMostThatMessage_data();
    void aLengthOneByteOffLosesAtMostThatMessage();
    void requestsWithoutWhatTheyNeedAreRefused_data();
    void requestsWithoutWhatTheyNeedAreRefused();
    void aCancelledRequestStillQueuedIsAnsweredAsCancelled();
    void announcesWhatItAnswers();
    void servesDocumentsWhateverTheirLanguageId_data();
    void servesDocumentsWhateverTheirLanguageId();
    void theProjectsConfigurationSwitchesRulesOff();
    void diagnosticsCarryCodesSeveritiesAndUtf16Ranges_data();
    void diagnosticsCarryCodesSeveritiesAndUtf16Ranges();
    void diagnosticsFollowIncrementalChangesAndClosing();
    void completionOffersWhatFitsTheCaret_data();
    void completionOffersWhatFitsTheCaret();
    void completionInsertsEndTagsForBlockTags();
    void completionOffersTheCataloguesSnippets();
    void hoverDescribesTagsAttributesAndFields_data();
    void hoverDescribesTagsAttributesAndFields();
    void outlineAndFoldsFollowTheBlocks();
    void aQuickFixAppliedClearsItsDiagnostic_data();
    void aQuickFixAppliedClearsItsDiagnostic();
};

void tst_LanguageServer::answersAFrameWhateverPiecesItArrivesIn_data()
{
    QTest::addColumn<int>("pieceSize");
    QTest::addColumn<QByteArray>("header");
    // A piece size of 0 stands for one single write of all the bytes.
    QTest::newRow("whole") << 0 << QByteArray();
    QTest::newRow("byte by byte") << 1 << QByteArray();
    QTest::newRow("seven bytes at a time") << 7 << QByteArray();
    // This row lower-cases Content-Length in both frames and puts a Content-Type header before the
    // first one, so header names must be matched without regard to case.
    QTest::newRow("with a content type, lower-case length")
        << 0 << QByteArray("Content-Type: application/vscode-jsonrpc; charset=utf-8\r\n");
}

void tst_LanguageServer::answersAFrameWhateverPiecesItArrivesIn()
{
    QFETCH(int, pieceSize);
    QFETCH(QByteArray, header);
    LspClient client;
    QByteArray bytes =
        LspClient::frame(message(1, u"initialize"_s)) + LspClient::frame(message(2, u"shutdown"_s));
    if (!header.isEmpty())
        bytes = header + bytes.replace("Content-Length", "content-length");
    if (pieceSize == 0) {
        client.write(bytes);
    } else {
        for (qsizetype at = 0; at < bytes.size(); at += pieceSize)
            client.write(bytes.mid(at, pieceSize)); // each piece its own write on the pipe
    }
    // initialize is answered with a capabilities object and shutdown with a null result, so both
    // frames were read intact from the one stream.
    const QJsonObject initialized = client.answerTo(1);
    QVERIFY(initialized.value(u"result").toObject().contains(u"capabilities"));
    QCOMPARE(client.answerTo(2).value(u"result"), QJsonValue(QJsonValue::Null));
}

void tst_LanguageServer::lifecycleEndsWithTheExitCodeTheProtocolAsks_data()
{
    QTest::addColumn<bool>("shutDown");
    QTest::addColumn<bool>("sayExit");
    QTest::addColumn<int>("exitCode");
    // The exit code is 0 only when shutdown came first, whether the end is an exit notification or
    // closed input.
    QTest::newRow("shutdown, exit") << true << true << 0;
    QTest::newRow("exit without shutdown") << false << true << 1;
    QTest::newRow("input closed after shutdown") << true << false << 0;
    QTest::newRow("input closed without shutdown") << false << false << 1;
}

void tst_LanguageServer::lifecycleEndsWithTheExitCodeTheProtocolAsks()
{
    QFETCH(bool, shutDown);
    QFETCH(bool, sayExit);
    QFETCH(int, exitCode);
    LspClient client;
    client.initialize();
    if (shutDown)
        QVERIFY(client.request(u"shutdown"_s).contains(u"result"));
    if (sayExit) {
        client.notify(u"exit"_s);
        // The process gets ten seconds to end after the exit notification.
        QVERIFY(client.process().waitForFinished(10000));
    } else {
        QVERIFY(client.waitForExit());
    }
    // Checking NormalExit keeps a crash with code 1 from passing as an exit without shutdown.
    QCOMPARE(client.process().exitStatus(), QProcess::NormalExit);
    QCOMPARE(client.process().exitCode(), exitCode);
}

void tst_LanguageServer::requestsOutsideTheLifecycleAreRefused()
{
    LspClient client;
    // These are the protocol's codes for a request before initialize (-32002), an unknown method
    // (-32601) and a request after shutdown (-32600).
    QCOMPARE(errorCode(client.request(u"textDocument/hover"_s)), -32002);
    client.initialize();
    QCOMPARE(errorCode(client.request(u"workspace/noSuchThing"_s)), -32601);
    QVERIFY(client.request(u"shutdown"_s).contains(u"result"));
    QCOMPARE(errorCode(client.request(u"textDocument/hover"_s)), -32600);
}

void tst_LanguageServer::badInputIsAnsweredOrLoggedAndTheServerGoesOn_data()
{
    QTest::addColumn<QByteArray>("bytes");
    // Rows with 0 break the framing itself, so no id can be read. The server writes to standard
    // error instead, and the test later checks that the text mentions Content-Length.
    QTest::addColumn<int>("answeredWith"); // 0: logged, not answered
    // The length always matches the body here, so these rows fail only at the JSON or JSON-RPC
    // level.
    const auto framed = [](const QByteArray& body) {
        return "Content-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body;
    };
    QTest::newRow("not JSON") << framed("{\"jsonrpc\":\"2.0\",\"id\":") << -32700;
    QTest::newRow("JSON, not an object") << framed("[1,2,3]") << -32600;
    QTest::newRow("an id without a method") << framed(R"({"jsonrpc":"2.0","id":5})") << -32600;
    QTest::newRow("invalid UTF-8") << framed("{\"a\":\"\xff\xfe\"") << -32700;
    QTest::newRow("no Content-Length") << QByteArray("Content-Type: x\r\n\r\n") << 0;
    QTest::newRow("a length that is no number") << QByteArray("Content-Length: many\r\n\r\n") << 0;
    QTest::newRow("a negative length") << QByteArray("Content-Length: -4\r\n\r\n") << 0;
    // 2147483648 is INT_MAX + 1.
    QTest::newRow("a length above INT_MAX")
        << QByteArray("Content-Length: 2147483648\r\n\r\n{\"jsonrpc\":\"2.0\"}") << 0;
    // The declared 9000000 bytes never arrive. The later shutdown is still answered, so the
    // refusal comes from the declared length, not from waiting for the body.
    QTest::newRow("a body above the limit")
        << QByteArray("Content-Length: 9000000\r\n\r\n") + QByteArray(300000, 'x') << 0;
    // 70000 bytes with no blank line keep the header block from ever ending.
    QTest::newRow("a header block without its end")
        << QByteArray("Content-Length: 10\r\nX-Padding: ") + QByteArray(70000, 'x') << 0;
}

void tst_LanguageServer::badInputIsAnsweredOrLoggedAndTheServerGoesOn()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, answeredWith);
    LspClient client;
    client.initialize();
    client.write(bytes);
    if (answeredWith != 0) {
        // Of the -32600 rows, only the one carrying id 5 has a '5' in its bytes, and it is
        // answered under that id. The non-object array and the parse errors are answered under a
        // null id.
        const QJsonObject answer = client.answerTo(answeredWith == -32600 && bytes.contains("5")
                                                       ? QJsonValue(5)
                                                       : QJsonValue(QJsonValue::Null));
        QCOMPARE(errorCode(answer), answeredWith);
    }
    // The server still answers, in order: whatever came before has been dealt with.
    QVERIFY(client.request(u"shutdown"_s).contains(u"result"));
    if (answeredWith == 0)
        QVERIFY(client.standardError().contains("Content-Length"));
    client.notify(u"exit"_s);
    QVERIFY(client.process().waitForFinished(10000));
    // Exit code 0 also proves the bad input did not undo the shutdown.
    QCOMPARE(client.process().exitCode(), 0);
}

void tst_LanguageServer::aLengthOneByteOffLosesAtMostThatMessage_data()
{
    // This value is added to the body's true byte length when the header is written.
    QTest::addColumn<int>("error"); // in the length given
    QTest::addColumn<bool>("answered");
    // A client counting characters instead of bytes is off by more on Chinese text; one
    // byte is the hardest case to notice.
    QTest::newRow("one byte short") << -1 << false;
    QTest::newRow("one byte long") << 1 << true;
}

void tst_LanguageServer::aLengthOneByteOffLosesAtMostThatMessage()
{
    QFETCH(int, error);
    QFETCH(bool, answered);
    // Chinese before the tag makes byte counts and character counts differ. The caret sits inside
    // the arclist tag, so a hover answer is an object.
    const Caret caret = caretIn(u"<p>标题 {dede:arclist| row='5'/}</p>"_s);
    OpenTemplate open(caret.text);
    const QByteArray body = QJsonDocument(message(41, u"textDocument/hover"_s, atCaret(caret)))
                                .toJson(QJsonDocument::Compact);
    // Written raw because LspClient::frame would give the correct length.
    open.client.write("Content-Length: " + QByteArray::number(body.size() + error) + "\r\n\r\n" +
                      body);
    // Whatever happened to it, the next message is read and answered.
    const QJsonObject next = open.request(u"textDocument/hover"_s, atCaret(caret));
    QVERIFY(next.value(u"result"_s).isObject());
    if (answered)
        QVERIFY(open.client.answerTo(41).value(u"result"_s).isObject());
    else
        QCOMPARE(errorCode(open.client.answerTo(QJsonValue::Null)), -32700);
}

void tst_LanguageServer::requestsWithoutWhatTheyNeedAreRefused_data()
{
    QTest::addColumn<QString>("method");
    QTest::addColumn<QJsonObject>("params");
    QTest::addColumn<int>("code");
    const QJsonObject document{{u"uri"_s, kUri}};
    // A second initialize is a request in the wrong state (-32600). The other rows have malformed
    // params (-32602).
    QTest::newRow("a second initialize")
        << u"initialize"_s << QJsonObject{{u"capabilities"_s, QJsonObject()}} << -32600;
    QTest::newRow("hover without a position")
        << u"textDocument/hover"_s << QJsonObject{{u"textDocument"_s, document}} << -32602;
    QTest::newRow("completion at a negative line")
        << u"textDocument/completion"_s
        << QJsonObject{{u"textDocument"_s, document}, {u"position"_s, lspPosition(-1, 0)}}
        << -32602;
    // The character is a JSON string here, not a number.
    QTest::newRow("completion at a character that is text")
        << u"textDocument/completion"_s
        << QJsonObject{{u"textDocument"_s, document},
                       {u"position"_s, QJsonObject{{u"line"_s, 0}, {u"character"_s, u"2"_s}}}}
        << -32602;
    QTest::newRow("outline without a document")
        << u"textDocument/documentSymbol"_s << QJsonObject() << -32602;
    QTest::newRow("quick fixes without a range")
        << u"textDocument/codeAction"_s << QJsonObject{{u"textDocument"_s, document}} << -32602;
}

void tst_LanguageServer::requestsWithoutWhatTheyNeedAreRefused()
{
    QFETCH(QString, method);
    QFETCH(QJsonObject, params);
    QFETCH(int, code);
    // The document is open, so each refusal comes from the params alone.
    OpenTemplate open(u"{dede:arclist/}"_s);
    QCOMPARE(errorCode(open.request(method, params)), code);
    // A refused request must not stop the server.
    QVERIFY(open.request(u"shutdown"_s, {}).contains(u"result"));
}

void tst_LanguageServer::aCancelledRequestStillQueuedIsAnsweredAsCancelled()
{
    LspClient client;
    client.initialize();
    // One write: the reader sees the cancellation before the main loop takes the request.
    const QJsonObject cancel{{u"jsonrpc"_s, u"2.0"_s},
                             {u"method"_s, u"$/cancelRequest"_s},
                             {u"params"_s, QJsonObject{{u"id"_s, u"slow"_s}}}};
    // message() takes an integer id, so the id is replaced with a string to show that string ids
    // are matched too.
    QJsonObject request = message(0, u"shutdown"_s);
    request.insert(u"id"_s, u"slow"_s);
    client.write(LspClient::frame(request) + LspClient::frame(cancel));
    // -32800 is the protocol's code for a cancelled request. Here it is returned even for
    // shutdown, which would otherwise succeed.
    QCOMPARE(errorCode(client.answerTo(u"slow"_s)), -32800);
    // The cancellation was used up: the same id later is answered.
    QVERIFY(client.request(u"shutdown"_s).contains(u"result"));
}

void tst_LanguageServer::announcesWhatItAnswers()
{
    LspClient client;
    const QJsonObject capabilities = client.initialize().value(u"capabilities").toObject();
    // Sync kind 2 is incremental changes, which the change tests below rely on.
    QCOMPARE(capabilities.value(u"textDocumentSync").toObject().value(u"change").toInt(), 2);
    // Exactly what is answered, nothing more.
    QCOMPARE(capabilities.keys(),
             (QStringList{u"codeActionProvider"_s, u"completionProvider"_s,
                          u"documentSymbolProvider"_s, u"foldingRangeProvider"_s,
                          u"hoverProvider"_s, u"positionEncoding"_s, u"textDocumentSync"_s}));
    // definition is not announced, so asking for it gives method not found.
    QCOMPARE(errorCode(client.request(u"textDocument/definition"_s)), -32601);
}

void tst_LanguageServer::servesDocumentsWhateverTheirLanguageId_data()
{
    QTest::addColumn<QString>("languageId");
    // What Emacs, Neovim and others call the documents of a DedeCMS site.
    for (const char* id : {"html", "mhtml", "xhtml", "htmldjango", "web", "dedecms", ""})
        QTest::newRow(*id ? id : "none") << QString::fromLatin1(id);
}

void tst_LanguageServer::servesDocumentsWhateverTheirLanguageId()
{
    QFETCH(QString, languageId);
    LspClient client;
    client.initialize();
    // The caret follows a bare "{dede:" on the second line, so completion has tag names to offer
    // there.
    const Caret caret = caretIn(u"{dede:field.title}\n{dede:|"_s);
    client.open(kUri, caret.text, languageId);
    const QJsonObject published =
        client.takeNotification(u"textDocument/publishDiagnostics"_s).value(u"params"_s).toObject();
    QCOMPARE(published.value(u"uri"_s), QJsonValue(kUri));
    QVERIFY(!published.value(u"diagnostics"_s).toArray().isEmpty());
    // Diagnostics and completion must come whatever the languageId, even an empty one.
    QVERIFY(!client.request(u"textDocument/completion"_s, atCaret(caret))
                 .value(u"result")
                 .toArray()
                 .isEmpty());
}

void tst_LanguageServer::theProjectsConfigurationSwitchesRulesOff()
{
    // The same trusted .quarnel-check.json as --check: a repository whose configuration turns
    // the unclosed tag off, and a document (not saved yet) in a folder of it.
    QTemporaryDir project;
    // The .git folder makes the temporary directory look like a repository, and the configuration
    // file at its top is the one expected to apply.
    QVERIFY(QDir(project.path()).mkpath(u".git"_s));
    QVERIFY(QDir(project.path()).mkpath(u"templets"_s));
    QFile config(project.filePath(u".quarnel-check.json"_s));
    QVERIFY(config.open(QIODevice::WriteOnly));
    config.write(R"({"disable": ["unclosed-tag"]})");
    config.close();
    // The arclist block never gets its end tag, which is what the unclosed-tag rule reports.
    const QString text = u"{dede:arclist row='5'}[field:title/]\n{dede:field.title/}\n"_s;

    // A fresh server for each URI, so one document's configuration cannot carry over to the other.
    const auto codesPublished = [&](const QString& uri) {
        LspClient client;
        client.initialize();
        client.open(uri, text);
        QStringList codes;
        for (const auto& diagnostic : client.takeNotification(u"textDocument/publishDiagnostics"_s)
                                          .value(u"params"_s)
                                          .toObject()
                                          .value(u"diagnostics"_s)
                                          .toArray())
            codes.append(diagnostic.toObject().value(u"code"_s).toString());
        return codes;
    };
    QVERIFY(codesPublished(kUri).contains(u"unclosed-tag"_s));
    QVERIFY(
        !codesPublished(QUrl::fromLocalFile(project.filePath(u"templets/index.htm"_s)).toString())
             .contains(u"unclosed-tag"_s));
}

void tst_LanguageServer::diagnosticsCarryCodesSeveritiesAndUtf16Ranges_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("code");
    QTest::addColumn<int>("severity");
    QTest::addColumn<QJsonObject>("range");
    // 中 is one UTF-16 unit (three UTF-8 bytes), 😀 two units (four bytes).
    QTest::newRow("error after Chinese and an emoji")
        << u"<p>中😀</p>\n<ul>{dede:arclist row='5'}<li>[field:title/]</li>"_s
        << u"missing-end-tag"_s << 1 << lspRange(1, 4, 1, 17);
    // "中😀" is 3 units and "{dede:arclist " is 14 more, so "rows" spans 17 to 21.
    QTest::newRow("warning on an attribute")
        << u"中😀{dede:arclist rows='5'/}{dede:field.title/}"_s << u"unknown-attribute"_s << 2
        << lspRange(0, 17, 0, 21);
    QTest::newRow("CRLF line ends") << u"<p>标题</p>\r\n\r\n<b>{dede: field.title/}</b>"_s
                                    << u"empty-tag-name"_s << 1 << lspRange(2, 3, 2, 10);
}

void tst_LanguageServer::diagnosticsCarryCodesSeveritiesAndUtf16Ranges()
{
    QFETCH(QString, text);
    QFETCH(QString, code);
    QFETCH(int, severity);
    QFETCH(QJsonObject, range);
    OpenTemplate open(text);
    QCOMPARE(open.firstDiagnostics.value(u"uri").toString(), kUri);
    // The open carries version 1, and the diagnostics repeat the document version they were made
    // for.
    QCOMPARE(open.firstDiagnostics.value(u"version").toInt(), 1);
    const QJsonArray diagnostics = open.firstDiagnostics.value(u"diagnostics").toArray();
    QCOMPARE(diagnostics.size(), 1);
    const QJsonObject diagnostic = diagnostics.first().toObject();
    QCOMPARE(diagnostic.value(u"code").toString(), code);
    QCOMPARE(diagnostic.value(u"severity").toInt(), severity);
    QCOMPARE(diagnostic.value(u"range").toObject(), range);
    // The message is the checker's, in Chinese.
    QVERIFY(diagnostic.value(u"message").toString().contains(QRegularExpression(u"\\p{Han}"_s)));
}

void tst_LanguageServer::diagnosticsFollowIncrementalChangesAndClosing()
{
    OpenTemplate open(u"<h1>标题😀</h1>\n<p>{dede:field.title/}</p>\n"_s);
    QVERIFY(open.firstDiagnostics.value(u"diagnostics").toArray().isEmpty());
    // Typing a space after the colon, one character at a time as an editor sends it.
    open.client.change(kUri, 2,
                       {QJsonObject{{u"range"_s, lspRange(1, 9, 1, 9)}, {u"text"_s, u" "_s}}});
    QJsonObject published = open.client.takeNotification(u"textDocument/publishDiagnostics"_s)
                                .value(u"params")
                                .toObject();
    QCOMPARE(published.value(u"version").toInt(), 2);
    const QJsonArray broken = published.value(u"diagnostics").toArray();
    QCOMPARE(broken.size(), 1);
    QCOMPARE(broken[0].toObject().value(u"range").toObject(), lspRange(1, 3, 1, 10));
    // Two changes in one notification, the second on the result of the first: a new first
    // line with an emoji moves the tag down, and the space goes.
    open.client.change(kUri, 3,
                       {QJsonObject{{u"range"_s, lspRange(0, 0, 0, 0)}, {u"text"_s, u"😀\n"_s}},
                        QJsonObject{{u"range"_s, lspRange(2, 9, 2, 10)}, {u"text"_s, QString()}}});
    published = open.client.takeNotification(u"textDocument/publishDiagnostics"_s)
                    .value(u"params")
                    .toObject();
    QCOMPARE(published.value(u"version").toInt(), 3);
    QVERIFY(published.value(u"diagnostics").toArray().isEmpty());
    // A whole-text change, then closing: the diagnostics are withdrawn.
    open.client.change(kUri, 4, {QJsonObject{{u"text"_s, u"{dede:arclist}"_s}}});
    published = open.client.takeNotification(u"textDocument/publishDiagnostics"_s)
                    .value(u"params")
                    .toObject();
    QCOMPARE(published.value(u"diagnostics").toArray().size(), 1);
    // Closing the document publishes an empty list for its URI, which clears what the editor
    // shows.
    open.client.notify(u"textDocument/didClose"_s, documentParams());
    published = open.client.takeNotification(u"textDocument/publishDiagnostics"_s)
                    .value(u"params")
                    .toObject();
    QCOMPARE(published.value(u"uri").toString(), kUri);
    QVERIFY(published.value(u"diagnostics").toArray().isEmpty());
}

void tst_LanguageServer::completionOffersWhatFitsTheCaret_data()
{
    QTest::addColumn<QString>("marked");
    QTest::addColumn<QStringList>("offered");
    QTest::addColumn<QStringList>("notOffered");
    // An empty object means no item may carry a textEdit range, which holds in the rows where
    // nothing is offered.
    QTest::addColumn<QJsonObject>("replaced"); // the range every item's edit replaces
    QTest::newRow("tag names") << u"<p>{dede:|</p>"_s
                               << QStringList{u"arclist"_s, u"channel"_s, u"field"_s}
                               << QStringList{u"img"_s, u"bshare"_s} << lspRange(0, 9, 0, 9);
    QTest::newRow("tag name begun after Chinese")
        << u"中文😀{dede:arc|"_s << QStringList{u"arclist"_s} << QStringList{}
        << lspRange(0, 10, 0, 13);
    QTest::newRow("attributes not yet present")
        << u"{dede:arclist row='5' |}"_s << QStringList{u"titlelen"_s, u"orderby"_s}
        << QStringList{u"row"_s} << lspRange(0, 22, 0, 22);
    QTest::newRow("attribute begun, alias reads its target's")
        << u"{dede:hotart ti|"_s << QStringList{u"titlelen"_s} << QStringList{}
        << lspRange(0, 13, 0, 15);
    QTest::newRow("values of orderby")
        << u"{dede:arclist orderby='|'/}"_s << QStringList{u"pubdate"_s, u"click"_s, u"rand"_s}
        << QStringList{u"titlelen"_s} << lspRange(0, 23, 0, 23);
    QTest::newRow("flag letters after a comma")
        << u"{dede:arclist flag='h,|"_s << QStringList{u"c"_s, u"p"_s} << QStringList{}
        << lspRange(0, 22, 0, 22);
    QTest::newRow("channel ids by their names")
        << u"{dede:arclist channelid=\"|"_s << QStringList{u"1"_s, u"2"_s} << QStringList{}
        << lspRange(0, 25, 0, 25);
    QTest::newRow("fields of the enclosing block")
        << u"{dede:arclist}\n<li>[field:|/]</li>\n{/dede:arclist}"_s
        << QStringList{u"title"_s, u"arcurl"_s} << QStringList{} << lspRange(1, 11, 1, 11);
    QTest::newRow("fields of a block inside channelartlist")
        << u"{dede:channelartlist}\n{dede:arclist}<li>[field:|/]</li>{/dede:arclist}\n"
           u"{/dede:channelartlist}"_s
        << QStringList{u"title"_s, u"arcurl"_s} << QStringList{u"crossid"_s}
        << lspRange(1, 25, 1, 25);
    QTest::newRow("page fields") << u"<title>{dede:field.ti|/}"_s
                                 << QStringList{u"title"_s, u"keywords"_s}
                                 << QStringList{u"arclist"_s} << lspRange(0, 19, 0, 21);
    QTest::newRow("site settings") << u"{dede:global.|/}"_s << QStringList{u"cfg_webname"_s}
                                   << QStringList{} << lspRange(0, 13, 0, 13);
    QTest::newRow("after a closed tag") << u"{dede:arclist row='5'}|"_s << QStringList{}
                                        << QStringList{u"titlelen"_s} << QJsonObject();
    QTest::newRow("plain HTML") << u"<div class=\"a\" |"_s << QStringList{}
                                << QStringList{u"arclist"_s, u"row"_s} << QJsonObject();
}

void tst_LanguageServer::completionOffersWhatFitsTheCaret()
{
    QFETCH(QString, marked);
    QFETCH(QStringList, offered);
    QFETCH(QStringList, notOffered);
    QFETCH(QJsonObject, replaced);
    const Caret caret = caretIn(marked);
    OpenTemplate open(caret.text);
    const QJsonArray items =
        open.request(u"textDocument/completion"_s, atCaret(caret)).value(u"result").toArray();
    const QStringList labels = labelsOf(items);
    for (const QString& label : offered)
        QVERIFY2(labels.contains(label), qPrintable(label + u" in "_s + labels.join(u' ')));
    for (const QString& label : notOffered)
        QVERIFY2(!labels.contains(label), qPrintable(label));
    // Every item must replace exactly the expected range.
    for (const auto& item : items)
        QCOMPARE(item.toObject().value(u"textEdit").toObject().value(u"range").toObject(),
                 replaced);
    // Each offer is described in Chinese.
    for (const QString& label : offered) {
        const QString detail = itemLabelled(items, label).value(u"detail").toString();
        QVERIFY2(detail.contains(QRegularExpression(u"\\p{Han}"_s)), qPrintable(label));
    }
}

void tst_LanguageServer::completionInsertsEndTagsForBlockTags()
{
    const Caret caret = caretIn(u"{dede:|"_s);
    OpenTemplate open(caret.text);
    const QJsonArray items =
        open.request(u"textDocument/completion"_s, atCaret(caret)).value(u"result").toArray();
    const QJsonObject block = itemLabelled(items, u"channelartlist"_s);
    // Format 2 marks the new text as a snippet with placeholders.
    QCOMPARE(block.value(u"insertTextFormat").toInt(), 2);
    QVERIFY(block.value(u"textEdit")
                .toObject()
                .value(u"newText")
                .toString()
                .endsWith(u"{/dede:channelartlist}"_s));
    const QString single = itemLabelled(items, u"pagelist"_s)
                               .value(u"textEdit")
                               .toObject()
                               .value(u"newText")
                               .toString();
    // A tag without a block must close itself with "/}" and get no end tag.
    QVERIFY2(single.endsWith(u"/}"_s) && !single.contains(u"{/dede:"_s), qPrintable(single));
}

void tst_LanguageServer::completionOffersTheCataloguesSnippets()
{
    const Caret caret = caretIn(u"<body>\n  dede-co|"_s);
    OpenTemplate open(caret.text);
    const QJsonArray items =
        open.request(u"textDocument/completion"_s, atCaret(caret)).value(u"result").toArray();
    QStringList expected;
    // The answer must list exactly the catalogue's snippet prefixes, window by window and choice
    // by choice, in catalogue order.
    for (const CatalogueWindow& window : snippetCatalogue())
        for (const CatalogueChoice& choice : window.choices)
            expected.append(vsCodePrefix(window.key, choice.name));
    QCOMPARE(labelsOf(items), expected);
    // The snippet replaces what was typed and arrives as the catalogue holds it.
    const CatalogueEntry title = findCatalogueEntries(u"content/title").value(0);
    const QJsonObject item = itemLabelled(items, vsCodePrefix(u"content"_s, u"title"_s));
    const QJsonObject edit = item.value(u"textEdit").toObject();
    QCOMPARE(edit.value(u"range").toObject(), lspRange(1, 2, 1, 9));
    // The new text is compared to the catalogue snippet after withLineFeeds.
    QCOMPARE(edit.value(u"newText").toString(), withLineFeeds(title.choice->snippet));
    QCOMPARE(item.value(u"detail").toString(), title.captionPath());
}

void tst_LanguageServer::hoverDescribesTagsAttributesAndFields_data()
{
    QTest::addColumn<QString>("marked");
    QTest::addColumn<QString>("told"); // a part of the hover text; empty: no hover
    QTest::addColumn<QJsonObject>("range");
    const QString block =
        u"😀{dede:arclist orderby='pubdate'}<li>[field:title/]</li>{/dede:arclist}"_s;
    // The emoji takes 2 units and "{dede:" 6, so the tag name spans 8 to 15. Index 9 puts the
    // caret after its first letter.
    QTest::newRow("tag") << QString(block).insert(9, u'|') << u"文档列表"_s
                         << lspRange(0, 8, 0, 15);
    // After "😀{dede:arclist " (16 units), orderby spans 16 to 23, and index 18 falls inside it.
    QTest::newRow("attribute: default and values")
        << QString(block).insert(18, u'|') << u"默认值：`default`"_s << lspRange(0, 16, 0, 23);
    // The opening tag ends at unit 34, and "<li>[field:" brings the field name to 45 to 50.
    QTest::newRow("field of the block")
        << QString(block).insert(45, u'|') << u"截取后的标题"_s << lspRange(0, 45, 0, 50);
    // The range spans the whole "field.keywords", units 13 to 27.
    QTest::newRow("page field") << u"<title>{dede:field.ke|ywords/}"_s << u"关键词"_s
                                << lspRange(0, 13, 0, 27);
    // Index 36 falls inside "<li>", where no hover is given.
    QTest::newRow("plain text") << QString(block).insert(36, u'|') << QString() << QJsonObject();
}

void tst_LanguageServer::hoverDescribesTagsAttributesAndFields()
{
    QFETCH(QString, marked);
    QFETCH(QString, told);
    QFETCH(QJsonObject, range);
    const Caret caret = caretIn(marked);
    OpenTemplate open(caret.text);
    const QJsonObject answer = open.request(u"textDocument/hover"_s, atCaret(caret));
    // Even with no hover the answer needs a result, which is then null.
    QVERIFY(answer.contains(u"result"));
    const QJsonValue hover = answer.value(u"result");
    if (told.isEmpty()) {
        QVERIFY(hover.isNull());
        return;
    }
    // QJsonValue's [] gives undefined for a missing key, so a wrong shape yields an empty string
    // rather than a crash.
    const QString text = hover[u"contents"][u"value"].toString();
    QVERIFY2(text.contains(told), qPrintable(text));
    QCOMPARE(hover[u"range"].toObject(), range);
}

void tst_LanguageServer::outlineAndFoldsFollowTheBlocks()
{
    OpenTemplate open(u"<title>{dede:field.title/}</title>\n"
                      u"{dede:channelartlist typeid='top'}\n"
                      u"  <h2>{dede:field.typename/}</h2>\n"
                      u"  {dede:arclist titlelen='20'}\n"
                      u"  <li>[field:title/]</li>\n"
                      u"  {/dede:arclist}\n"
                      u"{/dede:channelartlist}\n"
                      u"{dede:arclist row='3'}<li>[field:title/]</li>{/dede:arclist}\n"_s);
    const QJsonArray symbols =
        open.request(u"textDocument/documentSymbol"_s, documentParams()).value(u"result").toArray();
    QStringList names;
    for (const auto& symbol : symbols)
        names.append(symbol[u"name"].toString());
    // Only top-level tags appear here. The tags inside channelartlist are its children.
    QCOMPARE(names, (QStringList{u"field.title"_s, u"channelartlist"_s, u"arclist"_s}));
    QCOMPARE(symbols[1][u"range"].toObject(), lspRange(1, 0, 6, 22));
    QCOMPARE(symbols[1][u"selectionRange"].toObject(), lspRange(1, 6, 1, 20));
    QVERIFY(symbols[2][u"detail"].toString().contains(u"文档列表"_s));
    // channelartlist's inner text is a page of its own: its tags are its children.
    const QJsonArray children = symbols[1][u"children"].toArray();
    QCOMPARE(children.size(), 2);
    QCOMPARE(children[1][u"name"].toString(), u"arclist"_s);
    QCOMPARE(children[1][u"range"].toObject(), lspRange(3, 2, 5, 17));

    // The blocks over several lines fold, their end tags in sight.
    const QJsonArray folds =
        open.request(u"textDocument/foldingRange"_s, documentParams()).value(u"result").toArray();
    QStringList lines;
    for (const auto& fold : folds)
        lines.append(u"%1-%2"_s.arg(fold[u"startLine"].toInt()).arg(fold[u"endLine"].toInt()));
    QCOMPARE(lines, (QStringList{u"3-4"_s, u"1-5"_s}));
}

void tst_LanguageServer::aQuickFixAppliedClearsItsDiagnostic_data()
{
    QTest::addColumn<QString>("marked"); // the caret: where the quick fixes are asked for
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("fixed");
    QTest::newRow("space after the colon")
        << u"<h1>中文😀</h1>\n<p>{de|de:  field.title/}</p>\n"_s << u"empty-tag-name"_s
        << u"<h1>中文😀</h1>\n<p>{dede:field.title/}</p>\n"_s;
    QTest::newRow("a block tag closed with /}: an empty block")
        << u"😀{dede:lo|op table='dede_archives'/}\n<p>{dede:field.title/}</p>"_s
        << u"self-closed-block"_s
        << u"😀{dede:loop table='dede_archives'}{/dede:loop}\n<p>{dede:field.title/}</p>"_s;
    QTest::newRow("an attribute one letter from a known one: renamed")
        << u"{dede:arclist ro|ws='5' titlelen='20'}[field:title/]{/dede:arclist}"_s
        << u"unknown-attribute"_s
        << u"{dede:arclist row='5' titlelen='20'}[field:title/]{/dede:arclist}"_s;
    QTest::newRow("an attribute no tag reads")
        << u"{dede:arclist zz|qqx='5' titlelen='20'}[field:title/]{/dede:arclist}"_s
        << u"unknown-attribute"_s << u"{dede:arclist titlelen='20'}[field:title/]{/dede:arclist}"_s;
    QTest::newRow("a / before the } of a block")
        << u"{dede:arclist row='5'|/}[field:title/]{/dede:arclist}"_s << u"self-closed-block"_s
        << u"{dede:arclist row='5'}[field:title/]{/dede:arclist}"_s;
}

void tst_LanguageServer::aQuickFixAppliedClearsItsDiagnostic()
{
    QFETCH(QString, marked);
    QFETCH(QString, code);
    QFETCH(QString, fixed);
    const Caret caret = caretIn(marked);
    OpenTemplate open(caret.text);
    const QJsonArray diagnostics = open.firstDiagnostics.value(u"diagnostics").toArray();
    // Asked at a zero-width range on the caret, passing every diagnostic of the open as context.
    const QJsonArray actions =
        open.request(u"textDocument/codeAction"_s,
                     {{u"textDocument"_s, QJsonObject{{u"uri"_s, kUri}}},
                      {u"range"_s,
                       QJsonObject{{u"start"_s, caret.position}, {u"end"_s, caret.position}}},
                      {u"context"_s, QJsonObject{{u"diagnostics"_s, diagnostics}}}})
            .value(u"result")
            .toArray();
    // One quick fix at the caret, for the mistake there; others elsewhere are not offered.
    QCOMPARE(actions.size(), 1);
    const QJsonObject action = actions.first().toObject();
    QCOMPARE(action.value(u"kind").toString(), u"quickfix"_s);
    QCOMPARE(action[u"diagnostics"][0][u"code"].toString(), code);
    // Applied as an editor applies it, last edit first: the text is fixed and clean.
    QJsonArray changes;
    const QJsonArray edits = action[u"edit"][u"changes"][kUri].toArray();
    // The edits are applied from last to first, so earlier edits keep their positions valid while
    // later ones change the text.
    for (qsizetype i = edits.size() - 1; i >= 0; --i)
        changes.append(QJsonObject{{u"range"_s, edits[i][u"range"].toObject()},
                                   {u"text"_s, edits[i][u"newText"].toString()}});
    // Version 2 follows the open's version 1, and a clean diagnostics list shows the fixed text
    // passes.
    open.client.change(kUri, 2, changes);
    const QJsonObject published = open.client.takeNotification(u"textDocument/publishDiagnostics"_s)
                                      .value(u"params")
                                      .toObject();
    QVERIFY(published.value(u"diagnostics").toArray().isEmpty());
    // The edits make exactly the fixed text (the test's texts use LF only).
    QString text = caret.text;
    for (const auto& change : changes) {
        // Finds the start of the target line by jumping past that many LFs, then adds the
        // character as a QString index. Both count in UTF-16 units.
        const auto index = [&](const QJsonValue& position) {
            qsizetype at = 0;
            for (int line = position[u"line"].toInt(); line > 0; --line)
                at = text.indexOf(u'\n', at) + 1;
            return at + position[u"character"].toInt();
        };
        const qsizetype from = index(change[u"range"][u"start"]);
        // The changes are replayed in the order they were sent, so the result must match the
        // expected fixed text exactly.
        text.replace(from, index(change[u"range"][u"end"]) - from, change[u"text"].toString());
    }
    QCOMPARE(text, fixed);
}

QTEST_GUILESS_MAIN(tst_LanguageServer)
#include "tst_LanguageServer.moc"
