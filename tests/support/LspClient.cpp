/*
 * Drives a separately started Quarnel in its --lsp mode over standard input and output, with each
 * JSON-RPC message framed by a Content-Length header. Outgoing messages pass through frame, send
 * and write, and write blocks until the bytes are written. readOne parses incoming messages one at
 * a time into m_inbox and keeps any partial data in m_buffer between calls. answerTo and
 * takeNotification take the first matching message from m_inbox and read more only when none
 * matches, so messages that arrive in a different order from the one asked for are kept.
 * initialize sends the initialize request and then the initialized notification, in that order.
 */
#include "tests/support/LspClient.h"

#include <QDeadlineTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcessEnvironment>

using namespace Qt::Literals::StringLiterals;

namespace {

// Ten seconds, used both as the wait for one message in readOne and as the wait in waitForExit.
constexpr int kTimeoutMs = 10000;

} // namespace

LspClient::LspClient(const QStringList& arguments)
{
    // The display and platform variables are removed so the server starts as it would from a
    // terminal with no graphical session.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        env.remove(QString::fromLatin1(name));
    m_process.setProcessEnvironment(env);
    // QUARNEL_EXECUTABLE is a macro holding the executable's path; "--lsp" always comes first and
    // the caller's arguments follow it.
    m_process.start(QStringLiteral(QUARNEL_EXECUTABLE), QStringList{u"--lsp"_s} + arguments);
    m_process.waitForStarted();
}

LspClient::~LspClient()
{
    // The process is killed only if it is still running, for example when a test never called
    // waitForExit; waiting reaps it before m_process is destroyed.
    if (m_process.state() != QProcess::NotRunning) {
        m_process.kill();
        m_process.waitForFinished();
    }
}

QByteArray LspClient::frame(const QJsonObject& message)
{
    const QByteArray body = QJsonDocument(message).toJson(QJsonDocument::Compact);
    // The header counts the bytes of the compact UTF-8 body, so an empty object gives
    // "Content-Length: 2\r\n\r\n{}".
    return "Content-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body;
}

void LspClient::write(const QByteArray& bytes)
{
    m_process.write(bytes);
    m_process.waitForBytesWritten();
}

void LspClient::send(const QJsonObject& message)
{
    write(frame(message));
}

void LspClient::notify(const QString& method, const QJsonObject& params)
{
    send({{u"jsonrpc"_s, u"2.0"_s}, {u"method"_s, method}, {u"params"_s, params}});
}

QJsonObject LspClient::request(const QString& method, const QJsonObject& params)
{
    // Ids count up from 1 for each client, so every request has its own id for answerTo to match.
    const int id = nextId();
    send({{u"jsonrpc"_s, u"2.0"_s}, {u"id"_s, id}, {u"method"_s, method}, {u"params"_s, params}});
    return answerTo(id);
}

QJsonObject LspClient::answerTo(const QJsonValue& id)
{
    return takeFirst([&](const QJsonObject& message) {
        // An answer has an id and no method; a request from the server carries both, so it is not
        // taken for an answer that happens to share the id.
        return !message.contains(u"method") && message.value(u"id") == id;
    });
}

QJsonObject LspClient::takeNotification(const QString& method)
{
    return takeFirst([&](const QJsonObject& message) {
        // A notification has a method and no id.
        return !message.contains(u"id") && message.value(u"method").toString() == method;
    });
}

QJsonObject LspClient::takeFirst(const std::function<bool(const QJsonObject&)>& wanted)
{
    for (;;) {
        // The inbox is scanned first, so a message read earlier while waiting for something else
        // is returned at once; only then is one more message read and the scan repeated. An empty
        // object comes back when readOne gives up.
        for (qsizetype i = 0; i < m_inbox.size(); ++i)
            if (wanted(m_inbox[i]))
                return m_inbox.takeAt(i);
        if (!readOne())
            return {};
    }
}

bool LspClient::readOne()
{
    // The deadline applies to each message, not to the whole takeFirst call, so unrelated messages
    // that keep arriving can make one wait last several times kTimeoutMs.
    const QDeadlineTimer deadline(kTimeoutMs);
    for (;;) {
        m_buffer += m_process.readAllStandardOutput();
        const qsizetype headerEnd = m_buffer.indexOf("\r\n\r\n");
        if (headerEnd >= 0) {
            const QByteArray header = m_buffer.left(headerEnd);
            // The length is the number after the first colon of the header: "Content-Length: 42"
            // gives 42.
            const qsizetype length = header.mid(header.indexOf(':') + 1).trimmed().toLongLong();
            // The whole body must be buffered first: with the header ending at 20 and a length of
            // 42, 20 + 4 + 42 = 66 bytes are needed.
            if (m_buffer.size() >= headerEnd + 4 + length) {
                const QByteArray body = m_buffer.mid(headerEnd + 4, length);
                // Only the consumed bytes are removed; anything after them stays for the next
                // call.
                m_buffer.remove(0, headerEnd + 4 + length);
                m_inbox.append(QJsonDocument::fromJson(body).object());
                return true;
            }
        }
        // This check comes after the buffer has been parsed, so messages the process wrote before
        // it exited are still read.
        if (deadline.hasExpired() || m_process.state() == QProcess::NotRunning)
            return false;
        m_process.waitForReadyRead(int(deadline.remainingTime()));
    }
}

QJsonObject LspClient::richCapabilities()
{
    // Markdown is listed first to mark it as the preferred format.
    const QJsonArray markdownFirst{u"markdown"_s, u"plaintext"_s};
    return {{u"textDocument"_s,
             QJsonObject{{u"completion"_s,
                          QJsonObject{{u"completionItem"_s,
                                       QJsonObject{{u"snippetSupport"_s, true},
                                                   {u"documentationFormat"_s, markdownFirst}}}}},
                         {u"hover"_s, QJsonObject{{u"contentFormat"_s, markdownFirst}}},
                         {u"documentSymbol"_s,
                          QJsonObject{{u"hierarchicalDocumentSymbolSupport"_s, true}}}}}};
}

QJsonObject LspClient::initialize(const QJsonObject& capabilities, const QString& rootUri)
{
    const QJsonObject answer = request(
        u"initialize"_s,
        {{u"processId"_s, QJsonValue::Null},
         {u"rootUri"_s, rootUri.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(rootUri)},
         {u"capabilities"_s, capabilities}});
    notify(u"initialized"_s);
    // Empty when the request timed out or was answered with an error rather than a result.
    return answer.value(u"result").toObject();
}

void LspClient::open(const QString& uri, const QString& text, const QString& languageId)
{
    // Documents open at version 1, so later change calls should pass higher versions.
    notify(u"textDocument/didOpen"_s,
           {{u"textDocument"_s, QJsonObject{{u"uri"_s, uri},
                                            {u"languageId"_s, languageId},
                                            {u"version"_s, 1},
                                            {u"text"_s, text}}}});
}

void LspClient::change(const QString& uri, int version, const QJsonArray& changes)
{
    notify(u"textDocument/didChange"_s,
           {{u"textDocument"_s, QJsonObject{{u"uri"_s, uri}, {u"version"_s, version}}},
            {u"contentChanges"_s, changes}});
}

bool LspClient::waitForExit()
{
    // Closing standard input gives the server end of file; the result is false if it has not
    // exited within kTimeoutMs.
    m_process.closeWriteChannel();
    return m_process.waitForFinished(kTimeoutMs);
}

QJsonObject lspPosition(int line, int character)
{
    return {{u"line"_s, line}, {u"character"_s, character}};
}

QJsonObject lspRange(int startLine, int startCharacter, int endLine, int endCharacter)
{
    // LSP positions are zero-based, so lspRange(0, 0, 0, 5) covers the first five characters of
    // the first line.
    return {{u"start"_s, lspPosition(startLine, startCharacter)},
            {u"end"_s, lspPosition(endLine, endCharacter)}};
}
