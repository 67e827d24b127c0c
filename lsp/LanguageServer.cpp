/*
 * Dispatches protocol messages from the transport to handlers and keeps the open documents. The
 * constructor registers request handlers, each optionally announcing a capability that
 * initialize() returns, and notification handlers. handle() parses each body and sorts it into a
 * request, a notification or a response to ignore, and handleRequest enforces the
 * initialize-then-shutdown order. Each open document caches its parse and diagnostics; change or a
 * new site reading drops them, and they are recomputed lazily when a request or the queued
 * publication needs them.
 */
#include "lsp/LanguageServer.h"

#include "lsp/Diagnostics.h"
#include "lsp/Hover.h"
#include "lsp/JsonReader.h"
#include "lsp/Outline.h"
#include "lsp/SavedEncoding.h"
#include "lsp/Transport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QUrl>

#include <cstdio>

using namespace Qt::Literals::StringLiterals;
using lsp::ErrorCode;
using lsp::ResponseError;

namespace {

ResponseError invalidParams(const QString& method)
{
    return {ErrorCode::InvalidParams, u"%1 lacks the parameters it needs"_s.arg(method)};
}

QString localPath(const QString& uri)
{
    // A URI that is no local file gives an empty path, which names no page kind and starts no
    // search for a site.
    const QUrl url(uri);
    return url.isLocalFile() ? url.toLocalFile() : QString();
}

} // namespace

LanguageServer::LanguageServer(Transport& transport, LanguageServerOptions options)
    : m_transport(transport), m_options(std::move(options)), m_site(m_options.readSite)
{
    connect(&m_site, &SiteMonitor::siteRead, this, &LanguageServer::siteRead);
    connect(&transport, &Transport::received, this, &LanguageServer::handle);
    connect(&transport, &Transport::unreadable, this, &LanguageServer::reportUnreadable);
    connect(&transport, &Transport::inputEnded, this, &LanguageServer::finished);

    // initialize and shutdown are registered with no capability, so nothing is announced for them.
    addRequest(u"initialize"_s, {}, {}, [this](const QJsonObject& p) { return initialize(p); });
    // Only the flag is set; handleRequest refuses everything afterwards, and notifications other
    // than exit and $/cancelRequest are dropped.
    addRequest(u"shutdown"_s, {}, {}, [this](const QJsonObject&) -> lsp::Reply {
        m_shutDown = true;
        return QJsonValue();
    });
    // `:` after {dede: and [field:, a space before an attribute, a quote or a comma before
    // a value, `.` after field and global, `-` in dede-.
    addPositionRequest(
        u"textDocument/completion"_s, u"completionProvider"_s,
        QJsonObject{{u"triggerCharacters"_s,
                     QJsonArray{u":"_s, u" "_s, u"'"_s, u"\""_s, u","_s, u"."_s, u"-"_s}}},
        [this](const OpenDocument& document, const ParsedTemplate& parsed, qsizetype offset,
               const QString&) {
            return completionItems(
                {document.text, parsed, offset, m_options.snippets, m_client, m_site.site().get()});
        });
    addPositionRequest(u"textDocument/hover"_s, u"hoverProvider"_s, true,
                       [this](const OpenDocument& document, const ParsedTemplate& parsed,
                              qsizetype offset, const QString&) -> lsp::Reply {
                           return hoverAt(document.text, parsed, offset, m_client.markdownHover,
                                          m_site.site().get());
                       });
    addDocumentRequest(u"textDocument/documentSymbol"_s, u"documentSymbolProvider"_s, true,
                       [this](const OpenDocument& document, const ParsedTemplate& parsed, qsizetype,
                              const QString& uri) -> lsp::Reply {
                           return lsp::jsonDocumentSymbols(documentSymbols(parsed), document.text,
                                                           uri, m_client);
                       });
    addDocumentRequest(
        u"textDocument/foldingRange"_s, u"foldingRangeProvider"_s, true,
        [](const OpenDocument& document, const ParsedTemplate& parsed, qsizetype,
           const QString&) -> lsp::Reply { return foldingRanges(document.text, parsed); });
    addRequest(u"textDocument/codeAction"_s, u"codeActionProvider"_s,
               QJsonObject{{u"codeActionKinds"_s, QJsonArray{u"quickfix"_s}}},
               [this](const QJsonObject& p) { return codeActions(p); });

    // Positions are announced as UTF-16 code units. Incremental sync means didChange carries
    // ranges, which are applied with replace().
    m_capabilities.insert(u"positionEncoding"_s, u"utf-16"_s);
    m_capabilities.insert(u"textDocumentSync"_s,
                          QJsonObject{{u"openClose"_s, true},
                                      {u"change"_s, int(lsp::TextDocumentSyncKind::Incremental)}});
    m_notifications.insert(u"textDocument/didOpen"_s, [this](const QJsonObject& p) { didOpen(p); });
    m_notifications.insert(u"textDocument/didChange"_s,
                           [this](const QJsonObject& p) { didChange(p); });
    m_notifications.insert(u"textDocument/didClose"_s,
                           [this](const QJsonObject& p) { didClose(p); });
}

void LanguageServer::addRequest(const QString& method, const QString& capability,
                                const QJsonValue& announced, const RequestHandler& handler)
{
    m_requests.insert(method, handler);
    // An empty capability announces nothing.
    if (!capability.isEmpty())
        m_capabilities.insert(capability, announced);
}

void LanguageServer::addPositionRequest(const QString& method, const QString& capability,
                                        const QJsonValue& announced, const DocumentHandler& answer)
{
    addRequest(method, capability, announced,
               [this, method, answer](const QJsonObject& params) -> lsp::Reply {
                   const auto request = lsp::documentPositionFromJson(params);
                   // A missing or malformed uri or position is an InvalidParams error, while a
                   // document that is not open gives a null result.
                   if (!request)
                       return invalidParams(method);
                   const auto found = m_documents.find(request->uri);
                   if (found == m_documents.end())
                       return QJsonValue::Null;
                   return answer(*found, parsed(*found), found->text.offsetAt(request->position),
                                 request->uri);
               });
}

void LanguageServer::addDocumentRequest(const QString& method, const QString& capability,
                                        const QJsonValue& announced, const DocumentHandler& answer)
{
    addRequest(method, capability, announced,
               [this, method, answer](const QJsonObject& params) -> lsp::Reply {
                   const std::optional<QString> uri = lsp::documentUriFromJson(params);
                   if (!uri)
                       return invalidParams(method);
                   const auto found = m_documents.find(*uri);
                   if (found == m_documents.end())
                       return QJsonValue::Null;
                   // Document-wide requests have no position, so the offset passed is 0.
                   return answer(*found, parsed(*found), 0, *uri);
               });
}

const ParsedTemplate& LanguageServer::parsed(OpenDocument& document)
{
    // The checker runs first and can leave its parse in document.parsed; only when it leaves none
    // is the text parsed here.
    if (!document.parsed) {
        diagnostics(document); // a template saved in UTF-8 is read once for both
        if (!document.parsed)  // checked as the GBK bytes it is saved as
            document.parsed = parseTemplate(document.text.bytes());
    }
    return *document.parsed;
}

const QList<Diagnostic>& LanguageServer::diagnostics(OpenDocument& document)
{
    if (!document.diagnostics) {
        CheckOptions options;
        if (m_options.disabledCodes)
            options.disabledCodes = m_options.disabledCodes(document.path);
        // The path names the page kind the template is judged as, as for --check.
        options.fileName = document.path;
        options.site = m_site.site().get();
        // Cached until didChange or siteRead resets it.
        document.diagnostics =
            checkAsSaved(document.text, document.encoding, options, document.parsed);
    }
    return *document.diagnostics;
}

lsp::Reply LanguageServer::codeActions(const QJsonObject& params)
{
    const auto request = lsp::documentRangeFromJson(params);
    if (!request)
        return invalidParams(u"textDocument/codeAction"_s);
    const auto found = m_documents.find(request->uri);
    if (found == m_documents.end())
        return QJsonValue::Null;
    // The requested range is turned into offsets, and quickFixes picks the fixes that meet it.
    return quickFixes(found->text, diagnostics(*found), request->uri,
                      found->text.offsetAt(request->start), found->text.offsetAt(request->end));
}

// Messages read from the input wait in the event queue in order; the publication queued
// behind them runs once they are handled, so a burst of changes is checked once, and a
// single change at once, without a fixed delay.
void LanguageServer::scheduleDiagnostics(const QString& uri)
{
    // Example: three didChange messages for two URIs arrive together. The first inserts its URI
    // into the empty set and queues one call; the other two only add to the set, and
    // publishDiagnostics runs once after all three are handled.
    const bool queued = !m_diagnosticsDue.isEmpty();
    m_diagnosticsDue.insert(uri);
    if (!queued)
        QMetaObject::invokeMethod(this, &LanguageServer::publishDiagnostics, Qt::QueuedConnection);
}

void LanguageServer::publishDiagnostics()
{
    // The set is emptied before publishing, so any scheduling that follows queues a fresh call.
    for (const QString& uri : std::exchange(m_diagnosticsDue, {})) {
        const auto found = m_documents.find(uri);
        // A URI whose document closed meanwhile is skipped.
        if (found != m_documents.end())
            publish(uri, protocolDiagnostics(found->text, diagnostics(*found)),
                    found->text.version());
    }
}

void LanguageServer::publish(const QString& uri, const lsp::JsonText& diagnostics, int version)
{
    m_transport.sendText(lsp::publishDiagnosticsText(uri, version, diagnostics));
}

void LanguageServer::log(const QString& text) const
{
    std::fprintf(stderr, "%s\n", qPrintable(text));
    // Flushed at once so each line shows up immediately.
    std::fflush(stderr);
}

// Bytes that were no message: the editor's log shows why, and reading goes on.
void LanguageServer::reportUnreadable(const QString& reason)
{
    log(reason);
    m_transport.send(
        lsp::notification(u"window/logMessage"_s, {{u"type"_s, int(lsp::MessageType::Error)},
                                                   {u"message"_s, u"Quarnel: "_s + reason}}));
}

void LanguageServer::handle(const QByteArray& body)
{
    QJsonParseError error;
    const QJsonDocument json = readJson(body, &error);
    if (error.error != QJsonParseError::NoError)
        return m_transport.sendText(lsp::responseText(
            QJsonValue::Null,
            ResponseError{
                ErrorCode::ParseError,
                u"not JSON: %1 at byte %2"_s.arg(error.errorString()).arg(error.offset)}));
    // For an array document object() is empty, so the test below sees no method.
    const QJsonObject message = json.object();
    const QJsonValue id = message.value(u"id");
    const QJsonValue method = message.value(u"method");
    // A message needs a string method (request or notification) or a result or error (response).
    // Anything else is InvalidRequest, echoing the id only when it is a number or a string.
    if (!json.isObject() ||
        (!method.isString() && !message.contains(u"result") && !message.contains(u"error"))) {
        const bool answerable = id.isDouble() || id.isString();
        return m_transport.sendText(
            lsp::responseText(answerable ? id : QJsonValue::Null,
                              ResponseError{ErrorCode::InvalidRequest,
                                            answerable ? u"not a request"_s : u"not a message"_s}));
    }
    if (!method.isString())
        return; // an answer to a request of ours; we send none
    const QJsonValue params = message.value(u"params");
    // The presence of "id", not its type, makes a request. params that are not an object arrive as
    // an empty object.
    if (message.contains(u"id"))
        handleRequest(id, method.toString(), params.toObject());
    else
        handleNotification(method.toString(), params.toObject());
}

void LanguageServer::handleRequest(const QJsonValue& id, const QString& method,
                                   const QJsonObject& params)
{
    const auto refuse = [&](ErrorCode code, const QString& text) {
        m_transport.sendText(lsp::responseText(id, ResponseError{code, text}));
    };
    // A cancellation the transport recorded for this id is consumed, and the request is refused.
    if (m_transport.takeCancellation(id))
        return refuse(ErrorCode::RequestCancelled, u"cancelled"_s);
    // Until initialize, only initialize is answered, and a second initialize is refused. After
    // shutdown every request is refused.
    if (!m_initialized && method != u"initialize")
        return refuse(ErrorCode::ServerNotInitialized, u"initialize comes first"_s);
    if (m_initialized && method == u"initialize")
        return refuse(ErrorCode::InvalidRequest, u"the server is initialized already"_s);
    if (m_shutDown)
        return refuse(ErrorCode::InvalidRequest, u"the server is shut down"_s);
    const auto handler = m_requests.constFind(method);
    if (handler == m_requests.cend())
        return refuse(ErrorCode::MethodNotFound, u"no method %1"_s.arg(method));
    // The handler's reply, a result or an error, goes back under the request's id.
    m_transport.sendText(lsp::responseText(id, (*handler)(params)));
}

void LanguageServer::handleNotification(const QString& method, const QJsonObject& params)
{
    // exit is honoured in any state, even before initialize.
    if (method == u"exit")
        return emit finished();
    if (method == u"$/cancelRequest") {
        // Its request came before it and has been answered by now.
        m_transport.takeCancellation(params.value(u"id"));
        return;
    }
    // Other notifications before initialize or after shutdown are dropped silently.
    if (!m_initialized || m_shutDown)
        return;
    const auto handler = m_notifications.constFind(method);
    if (handler != m_notifications.cend())
        (*handler)(params);
}

lsp::Reply LanguageServer::initialize(const QJsonObject& params)
{
    // Every capability was collected by the constructor, so the reply is complete here.
    m_initialized = true;
    m_client = lsp::clientCapabilitiesFromJson(params);
    // An empty workspace folder starts nothing, leaving the site search to the first opened
    // document's path.
    lookForSite(lsp::workspaceFolderFromJson(params));
    return QJsonObject{
        {u"capabilities"_s, m_capabilities},
        {u"serverInfo"_s, QJsonObject{{u"name"_s, u"Quarnel"_s}}},
    };
}

void LanguageServer::didOpen(const QJsonObject& params)
{
    // Every document the client sends is a template to it, whatever its language id
    // (mhtml, xhtml, htmldjango, ...): the client chose to send it.
    const std::optional<lsp::TextDocumentItem> item = lsp::didOpenFromJson(params);
    if (!item)
        return log(u"textDocument/didOpen without a uri and a text"_s);
    const QString path = localPath(item->uri);
    // The two nullopts are the empty parse and diagnostics caches.
    m_documents.insert(item->uri,
                       {TextDocument(item->version, item->text), savedEncoding(path, item->text),
                        path, std::nullopt, std::nullopt});
    lookForSite(path);
    scheduleDiagnostics(item->uri);
}

void LanguageServer::didChange(const QJsonObject& params)
{
    const std::optional<lsp::DidChangeParams> change = lsp::didChangeFromJson(params);
    if (!change)
        return log(u"textDocument/didChange without a uri and its changes"_s);
    const auto found = m_documents.find(change->uri);
    if (found == m_documents.end())
        return log(u"a change to %1, which is not open"_s.arg(change->uri));
    // The caches are dropped before the edits. The changes apply in order, each to the text the
    // previous one left, and all take the message's version.
    found->parsed.reset();
    found->diagnostics.reset();
    for (const lsp::ContentChange& content : change->changes) {
        if (content.range)
            found->text.replace(content.range->first, content.range->second, content.text,
                                change->version);
        else
            found->text.replaceAll(content.text, change->version);
    }
    scheduleDiagnostics(change->uri);
}

void LanguageServer::didClose(const QJsonObject& params)
{
    // Its diagnostics go with it.
    const std::optional<QString> uri = lsp::documentUriFromJson(params);
    if (!uri)
        return log(u"textDocument/didClose without a uri"_s);
    m_documents.remove(*uri);
    // Removing the URI from the due set stops a queued publication, and the empty array sent with
    // version -1 clears the client's diagnostics.
    m_diagnosticsDue.remove(*uri);
    publish(*uri, {"[]"}, -1);
}

// The site of the workspace or, when it is none, of the first document inside one.
void LanguageServer::lookForSite(const QString& path)
{
    // Only the first non-empty path starts watching; later paths are ignored once a site is
    // watched.
    if (m_options.readSite && !m_site.watching() && !path.isEmpty())
        m_site.watch(path);
}

// Everything said so far was said without the site, or with an older reading of it.
void LanguageServer::siteRead()
{
    const std::shared_ptr<const SiteKnowledge> site = m_site.site();
    log(u"Quarnel: site %1 read; %2"_s.arg(site->root, site->database.summary()));
    // Only diagnostics are reset, because the parse takes no site; each document is then rechecked
    // through the queued publication.
    for (auto document = m_documents.begin(); document != m_documents.end(); ++document) {
        document->diagnostics.reset();
        scheduleDiagnostics(document.key());
    }
}
