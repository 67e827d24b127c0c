#pragma once

#include "dedecms/TemplateChecker.h"
#include "lsp/Completion.h"
#include "lsp/Protocol.h"
#include "lsp/SiteMonitor.h"
#include "lsp/TextDocument.h"

#include <QHash>
#include <QJsonObject>
#include <QObject>
#include <QSet>

#include <functional>
#include <optional>

class Transport;

struct LanguageServerOptions
{
    // Offered after `dede-`.
    QList<NamedSnippet> snippets;
    // The rules switched off for the template at a local path (empty for other URIs).
    std::function<QSet<QByteArray>(const QString& path)> disabledCodes;
    // Reads the user's site once one is found at or above the workspace or a document;
    // none: DedeCMS's stock facts only.
    SiteReading readSite;
};

// The DedeCMS language server: the protocol's lifecycle, the open documents and the
// requests on them. Messages come and go through the transport, one at a time on the main
// thread; diagnostics are published once the changes read so far are applied.
class LanguageServer : public QObject
{
    Q_OBJECT
public:
    explicit LanguageServer(Transport& transport, LanguageServerOptions options = {});

    // The process's exit code once `exit` came or the input ended: 0 after a shutdown.
    int exitCode() const { return m_shutDown ? 0 : 1; }

signals:
    void finished();

private:
    using RequestHandler = std::function<lsp::Reply(const QJsonObject& params)>;
    using NotificationHandler = std::function<void(const QJsonObject& params)>;

    struct OpenDocument
    {
        TextDocument text;
        TemplateEncoding encoding; // of the file as it is saved
        QString path;              // a local file's path, empty for other URIs
        // Made once per version, when first needed: every feature reads the same ones.
        std::optional<ParsedTemplate> parsed;
        std::optional<QList<Diagnostic>> diagnostics; // offsets in the UTF-8 bytes
    };
    // A request on an open document: the document, its parse, the byte offset of the
    // position asked for (0 for a request on the whole document) and its uri.
    using DocumentHandler = std::function<lsp::Reply(const OpenDocument&, const ParsedTemplate&,
                                                     qsizetype offset, const QString& uri)>;

    // One entry per method: its handler, and what `initialize` announces for it.
    void addRequest(const QString& method, const QString& capability, const QJsonValue& announced,
                    const RequestHandler& handler);
    void addPositionRequest(const QString& method, const QString& capability,
                            const QJsonValue& announced, const DocumentHandler& answer);
    void addDocumentRequest(const QString& method, const QString& capability,
                            const QJsonValue& announced, const DocumentHandler& answer);

    void handle(const QByteArray& body);
    void handleRequest(const QJsonValue& id, const QString& method, const QJsonObject& params);
    void handleNotification(const QString& method, const QJsonObject& params);
    void reportUnreadable(const QString& reason);
    void log(const QString& text) const;

    lsp::Reply initialize(const QJsonObject& params);
    void didOpen(const QJsonObject& params);
    void didChange(const QJsonObject& params);
    void didClose(const QJsonObject& params);
    void lookForSite(const QString& path);
    void siteRead();
    lsp::Reply codeActions(const QJsonObject& params);

    const ParsedTemplate& parsed(OpenDocument& document);
    const QList<Diagnostic>& diagnostics(OpenDocument& document);
    void scheduleDiagnostics(const QString& uri);
    void publishDiagnostics();
    void publish(const QString& uri, const lsp::JsonText& diagnostics, int version);

    Transport& m_transport;
    LanguageServerOptions m_options;
    QHash<QString, RequestHandler> m_requests;
    QHash<QString, NotificationHandler> m_notifications;
    QJsonObject m_capabilities;
    lsp::ClientCapabilities m_client;
    bool m_initialized = false;
    bool m_shutDown = false;
    QHash<QString, OpenDocument> m_documents;
    QSet<QString> m_diagnosticsDue;
    SiteMonitor m_site;
};
