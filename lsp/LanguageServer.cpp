#include "lsp/LanguageServer.h"

#include "lsp/StdioTransport.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <cstdio>

using namespace Qt::Literals::StringLiterals;

namespace {

// JSON-RPC and protocol error codes.
enum ErrorCode
{
    ParseError = -32700,
    InvalidRequest = -32600,
    MethodNotFound = -32601,
    InvalidParams = -32602,
    ServerNotInitialized = -32002,
    RequestCancelled = -32800,
};

TextPosition positionFrom(const QJsonValue& value)
{
    const QJsonObject object = value.toObject();
    return {object.value(u"line").toInt(), object.value(u"character").toInt()};
}

QString uriOf(const QJsonObject& params)
{
    return params.value(u"textDocument").toObject().value(u"uri").toString();
}

} // namespace

LanguageServer::LanguageServer(StdioTransport& transport) : m_transport(transport)
{
    connect(&transport, &StdioTransport::received, this, &LanguageServer::handle);
    connect(&transport, &StdioTransport::unreadable, this, &LanguageServer::log);
    connect(&transport, &StdioTransport::inputEnded, this, &LanguageServer::finished);

    m_requests.insert(u"initialize"_s, [this](const QJsonObject& p) { return initialize(p); });
    m_requests.insert(u"shutdown"_s, [this](const QJsonObject&) {
        m_shutDown = true;
        return QJsonValue();
    });
}

void LanguageServer::log(const QString& text) const
{
    std::fprintf(stderr, "%s\n", qPrintable(text));
    std::fflush(stderr);
}

void LanguageServer::handle(const QByteArray& body)
{
    QJsonParseError error;
    const QJsonDocument json = QJsonDocument::fromJson(body, &error);
    if (error.error != QJsonParseError::NoError)
        return respondError(
            QJsonValue::Null, ParseError,
            u"not JSON: %1 at byte %2"_s.arg(error.errorString()).arg(error.offset));
    const QJsonObject message = json.object();
    const QJsonValue id = message.value(u"id");
    const QJsonValue method = message.value(u"method");
    if (!json.isObject() ||
        (!method.isString() && !message.contains(u"result") && !message.contains(u"error"))) {
        if (id.isDouble() || id.isString())
            return respondError(id, InvalidRequest, u"not a request"_s);
        return respondError(QJsonValue::Null, InvalidRequest, u"not a message"_s);
    }
    if (!method.isString())
        return; // an answer to a request of ours; we send none
    const QJsonObject params = message.value(u"params").toObject();
    if (message.contains(u"id"))
        handleRequest(id, method.toString(), params);
    else
        handleNotification(method.toString(), params);
}

void LanguageServer::handleRequest(const QJsonValue& id, const QString& method,
                                   const QJsonObject& params)
{
    if (m_transport.takeCancellation(id))
        return respondError(id, RequestCancelled, u"cancelled"_s);
    if (!m_initialized && method != u"initialize")
        return respondError(id, ServerNotInitialized, u"initialize comes first"_s);
    if (m_shutDown)
        return respondError(id, InvalidRequest, u"the server is shut down"_s);
    const auto handler = m_requests.constFind(method);
    if (handler == m_requests.cend())
        return respondError(id, MethodNotFound, u"no method %1"_s.arg(method));
    respond(id, (*handler)(params));
}

void LanguageServer::handleNotification(const QString& method, const QJsonObject& params)
{
    if (method == u"exit")
        return emit finished();
    if (method == u"$/cancelRequest") {
        // Its request came before it and has been answered by now.
        m_transport.takeCancellation(params.value(u"id"));
        return;
    }
    if (!m_initialized || m_shutDown)
        return;
    if (method == u"textDocument/didOpen")
        didOpen(params);
    else if (method == u"textDocument/didChange")
        didChange(params);
    else if (method == u"textDocument/didClose")
        didClose(params);
}

void LanguageServer::respond(const QJsonValue& id, const QJsonValue& result)
{
    m_transport.send({{u"jsonrpc"_s, u"2.0"_s}, {u"id"_s, id}, {u"result"_s, result}});
}

void LanguageServer::respondError(const QJsonValue& id, int code, const QString& message)
{
    m_transport.send({{u"jsonrpc"_s, u"2.0"_s},
                      {u"id"_s, id},
                      {u"error"_s, QJsonObject{{u"code"_s, code}, {u"message"_s, message}}}});
}

QJsonValue LanguageServer::initialize(const QJsonObject&)
{
    m_initialized = true;
    const QJsonObject sync{{u"openClose"_s, true}, {u"change"_s, 2 /* incremental */}};
    return QJsonObject{
        {u"capabilities"_s,
         QJsonObject{{u"positionEncoding"_s, u"utf-16"_s}, {u"textDocumentSync"_s, sync}}},
        {u"serverInfo"_s, QJsonObject{{u"name"_s, u"Quarnel"_s}}},
    };
}

const TextDocument* LanguageServer::document(const QJsonObject& params) const
{
    const auto found = m_documents.constFind(uriOf(params));
    return found == m_documents.cend() ? nullptr : &*found;
}

void LanguageServer::didOpen(const QJsonObject& params)
{
    const QJsonObject item = params.value(u"textDocument").toObject();
    const QString uri = item.value(u"uri").toString();
    m_documents.insert(uri, TextDocument(item.value(u"languageId").toString(),
                                         item.value(u"version").toInt(),
                                         item.value(u"text").toString()));
}

void LanguageServer::didChange(const QJsonObject& params)
{
    const QString uri = uriOf(params);
    const auto found = m_documents.find(uri);
    if (found == m_documents.end())
        return log(u"a change to %1, which is not open"_s.arg(uri));
    const int version = params.value(u"textDocument").toObject().value(u"version").toInt();
    for (const QJsonValue& change : params.value(u"contentChanges").toArray()) {
        const QJsonObject object = change.toObject();
        const QString text = object.value(u"text").toString();
        if (!object.contains(u"range")) {
            found->replaceAll(text, version);
            continue;
        }
        const QJsonObject range = object.value(u"range").toObject();
        found->replace(positionFrom(range.value(u"start")), positionFrom(range.value(u"end")), text,
                       version);
    }
}

void LanguageServer::didClose(const QJsonObject& params)
{
    m_documents.remove(uriOf(params));
}
