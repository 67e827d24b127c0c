#include "lsp/LanguageServer.h"

#include "lsp/Completion.h"
#include "lsp/Diagnostics.h"
#include "lsp/Hover.h"
#include "lsp/Outline.h"
#include "lsp/Protocol.h"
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
    ServerNotInitialized = -32002,
    RequestCancelled = -32800,
};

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
    onDocument(u"textDocument/completion"_s,
               [](const TextDocument& text, const ParsedTemplate& parsed, qsizetype offset) {
                   return completionItems(text, parsed, offset);
               });
    onDocument(u"textDocument/hover"_s, hoverAt);
    onDocument(u"textDocument/documentSymbol"_s,
               [](const TextDocument& text, const ParsedTemplate& parsed, qsizetype) {
                   return documentSymbols(text, parsed);
               });
    onDocument(u"textDocument/foldingRange"_s,
               [](const TextDocument& text, const ParsedTemplate& parsed, qsizetype) {
                   return foldingRanges(text, parsed);
               });
    m_requests.insert(u"textDocument/codeAction"_s,
                      [this](const QJsonObject& p) { return codeActions(p); });
}

void LanguageServer::onDocument(const QString& method, const DocumentHandler& answer)
{
    m_requests.insert(method, [this, answer](const QJsonObject& params) -> QJsonValue {
        const auto found = m_documents.find(uriOf(params));
        if (found == m_documents.end())
            return QJsonValue::Null;
        const qsizetype offset = found->text.offsetAt(positionFromJson(params.value(u"position")));
        return answer(found->text, parsed(*found), offset);
    });
}

const QList<Diagnostic>& LanguageServer::diagnostics(OpenDocument& document)
{
    // The editor hands over decoded text; it is checked as the UTF-8 it is kept in.
    if (!document.diagnostics)
        document.diagnostics =
            checkTemplate(document.text.bytes(), TemplateEncoding::Utf8).diagnostics;
    return *document.diagnostics;
}

const ParsedTemplate& LanguageServer::parsed(OpenDocument& document)
{
    if (!document.parsed)
        document.parsed = parseTemplate(document.text.bytes());
    return *document.parsed;
}

QJsonValue LanguageServer::codeActions(const QJsonObject& params)
{
    const QString uri = uriOf(params);
    const auto found = m_documents.find(uri);
    if (found == m_documents.end())
        return QJsonValue::Null;
    const QJsonObject range = params.value(u"range").toObject();
    return quickFixes(found->text, diagnostics(*found), uri,
                      found->text.offsetAt(positionFromJson(range.value(u"start"))),
                      found->text.offsetAt(positionFromJson(range.value(u"end"))));
}

// Messages read from the input wait in the event queue in order; the publication queued
// behind them runs once they are handled, so a burst of changes is checked once, and a
// single change at once, without a fixed delay.
void LanguageServer::scheduleDiagnostics(const QString& uri)
{
    const bool queued = !m_diagnosticsDue.isEmpty();
    m_diagnosticsDue.insert(uri);
    if (!queued)
        QMetaObject::invokeMethod(this, &LanguageServer::publishDiagnostics, Qt::QueuedConnection);
}

void LanguageServer::publishDiagnostics()
{
    for (const QString& uri : std::exchange(m_diagnosticsDue, {})) {
        const auto found = m_documents.find(uri);
        if (found != m_documents.end())
            publish(uri, protocolDiagnostics(found->text, diagnostics(*found)),
                    found->text.version());
    }
}

void LanguageServer::publish(const QString& uri, const QJsonArray& diagnostics, int version)
{
    QJsonObject params{{u"uri"_s, uri}, {u"diagnostics"_s, diagnostics}};
    if (version >= 0)
        params.insert(u"version"_s, version);
    m_transport.send({{u"jsonrpc"_s, u"2.0"_s},
                      {u"method"_s, u"textDocument/publishDiagnostics"_s},
                      {u"params"_s, params}});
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
    // `:` after {dede: and [field:, a space before an attribute, a quote or a comma before
    // a value, `.` after field and global, `-` in dede-.
    const QJsonObject completion{
        {u"triggerCharacters"_s,
         QJsonArray{u":"_s, u" "_s, u"'"_s, u"\""_s, u","_s, u"."_s, u"-"_s}}};
    return QJsonObject{
        {u"capabilities"_s,
         QJsonObject{{u"positionEncoding"_s, u"utf-16"_s},
                     {u"textDocumentSync"_s, sync},
                     {u"completionProvider"_s, completion},
                     {u"hoverProvider"_s, true},
                     {u"documentSymbolProvider"_s, true},
                     {u"foldingRangeProvider"_s, true},
                     {u"codeActionProvider"_s,
                      QJsonObject{{u"codeActionKinds"_s, QJsonArray{u"quickfix"_s}}}}}},
        {u"serverInfo"_s, QJsonObject{{u"name"_s, u"Quarnel"_s}}},
    };
}

void LanguageServer::didOpen(const QJsonObject& params)
{
    const QJsonObject item = params.value(u"textDocument").toObject();
    const QString language = item.value(u"languageId").toString();
    // Templates only; a client serving several languages may open others too.
    if (language != u"html" && language != u"dedecms")
        return;
    const QString uri = item.value(u"uri").toString();
    m_documents.insert(
        uri, {TextDocument(item.value(u"version").toInt(), item.value(u"text").toString()),
              std::nullopt, std::nullopt});
    scheduleDiagnostics(uri);
}

void LanguageServer::didChange(const QJsonObject& params)
{
    const QString uri = uriOf(params);
    const auto found = m_documents.find(uri);
    if (found == m_documents.end())
        return log(u"a change to %1, which is not open"_s.arg(uri));
    const int version = params.value(u"textDocument").toObject().value(u"version").toInt();
    found->diagnostics.reset();
    found->parsed.reset();
    for (const QJsonValue& change : params.value(u"contentChanges").toArray()) {
        const QJsonObject object = change.toObject();
        const QString text = object.value(u"text").toString();
        if (!object.contains(u"range")) {
            found->text.replaceAll(text, version);
            continue;
        }
        const QJsonObject range = object.value(u"range").toObject();
        found->text.replace(positionFromJson(range.value(u"start")),
                            positionFromJson(range.value(u"end")), text, version);
    }
    scheduleDiagnostics(uri);
}

void LanguageServer::didClose(const QJsonObject& params)
{
    // Its diagnostics go with it.
    const QString uri = uriOf(params);
    m_documents.remove(uri);
    m_diagnosticsDue.remove(uri);
    publish(uri, {}, -1);
}
