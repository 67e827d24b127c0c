#include "tests/support/LspClient.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

QJsonObject message(int id, const QString& method, const QJsonObject& params = {})
{
    return {{u"jsonrpc"_s, u"2.0"_s}, {u"id"_s, id}, {u"method"_s, method}, {u"params"_s, params}};
}

int errorCode(const QJsonObject& answer)
{
    return answer.value(u"error").toObject().value(u"code").toInt();
}

} // namespace

// `Quarnel --lsp` driven through its pipes: framing, lifecycle, features, bad input.
class tst_LanguageServer : public QObject
{
    Q_OBJECT

private slots:
    void answersAFrameWhateverPiecesItArrivesIn_data();
    void answersAFrameWhateverPiecesItArrivesIn();
    void lifecycleEndsWithTheExitCodeTheProtocolAsks_data();
    void lifecycleEndsWithTheExitCodeTheProtocolAsks();
    void requestsOutsideTheLifecycleAreRefused();
    void badInputIsAnsweredOrLoggedAndTheServerGoesOn_data();
    void badInputIsAnsweredOrLoggedAndTheServerGoesOn();
    void aCancelledRequestStillQueuedIsAnsweredAsCancelled();
};

void tst_LanguageServer::answersAFrameWhateverPiecesItArrivesIn_data()
{
    QTest::addColumn<int>("pieceSize");
    QTest::addColumn<QByteArray>("header");
    QTest::newRow("whole") << 0 << QByteArray();
    QTest::newRow("byte by byte") << 1 << QByteArray();
    QTest::newRow("seven bytes at a time") << 7 << QByteArray();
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
    const QJsonObject initialized = client.answerTo(1);
    QVERIFY(initialized.value(u"result").toObject().contains(u"capabilities"));
    QCOMPARE(client.answerTo(2).value(u"result"), QJsonValue(QJsonValue::Null));
}

void tst_LanguageServer::lifecycleEndsWithTheExitCodeTheProtocolAsks_data()
{
    QTest::addColumn<bool>("shutDown");
    QTest::addColumn<bool>("sayExit");
    QTest::addColumn<int>("exitCode");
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
        QVERIFY(client.process().waitForFinished(10000));
    } else {
        QVERIFY(client.waitForExit());
    }
    QCOMPARE(client.process().exitStatus(), QProcess::NormalExit);
    QCOMPARE(client.process().exitCode(), exitCode);
}

void tst_LanguageServer::requestsOutsideTheLifecycleAreRefused()
{
    LspClient client;
    QCOMPARE(errorCode(client.request(u"textDocument/hover"_s)), -32002);
    client.initialize();
    QCOMPARE(errorCode(client.request(u"workspace/noSuchThing"_s)), -32601);
    QVERIFY(client.request(u"shutdown"_s).contains(u"result"));
    QCOMPARE(errorCode(client.request(u"textDocument/hover"_s)), -32600);
}

void tst_LanguageServer::badInputIsAnsweredOrLoggedAndTheServerGoesOn_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("answeredWith"); // 0: logged, not answered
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
}

void tst_LanguageServer::badInputIsAnsweredOrLoggedAndTheServerGoesOn()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, answeredWith);
    LspClient client;
    client.initialize();
    client.write(bytes);
    if (answeredWith != 0) {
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
    QCOMPARE(client.process().exitCode(), 0);
}

void tst_LanguageServer::aCancelledRequestStillQueuedIsAnsweredAsCancelled()
{
    LspClient client;
    client.initialize();
    // One write: the reader sees the cancellation before the main loop takes the request.
    const QJsonObject cancel{{u"jsonrpc"_s, u"2.0"_s},
                             {u"method"_s, u"$/cancelRequest"_s},
                             {u"params"_s, QJsonObject{{u"id"_s, u"slow"_s}}}};
    QJsonObject request = message(0, u"shutdown"_s);
    request.insert(u"id"_s, u"slow"_s);
    client.write(LspClient::frame(request) + LspClient::frame(cancel));
    QCOMPARE(errorCode(client.answerTo(u"slow"_s)), -32800);
    // The cancellation was used up: the same id later is answered.
    QVERIFY(client.request(u"shutdown"_s).contains(u"result"));
}

QTEST_GUILESS_MAIN(tst_LanguageServer)
#include "tst_LanguageServer.moc"
