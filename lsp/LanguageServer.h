#pragma once

#include "dedecms/TemplateChecker.h"
#include "lsp/TextDocument.h"

#include <QHash>
#include <QJsonObject>
#include <QObject>
#include <QSet>

#include <functional>
#include <optional>

class StdioTransport;

// The DedeCMS language server: the protocol's lifecycle, the open documents and the
// requests on them. Messages come and go through the transport, one at a time on the main
// thread; diagnostics are published once the changes read so far are applied.
class LanguageServer : public QObject
{
    Q_OBJECT
public:
    explicit LanguageServer(StdioTransport& transport);

    // The process's exit code once `exit` came or the input ended: 0 after a shutdown.
    int exitCode() const { return m_shutDown ? 0 : 1; }

signals:
    void finished();

private:
    using Handler = std::function<QJsonValue(const QJsonObject& params)>;

    void handle(const QByteArray& body);
    void handleRequest(const QJsonValue& id, const QString& method, const QJsonObject& params);
    void handleNotification(const QString& method, const QJsonObject& params);
    void respond(const QJsonValue& id, const QJsonValue& result);
    void respondError(const QJsonValue& id, int code, const QString& message);
    void log(const QString& text) const;

    QJsonValue initialize(const QJsonObject& params);
    void didOpen(const QJsonObject& params);
    void didChange(const QJsonObject& params);
    void didClose(const QJsonObject& params);

    struct OpenDocument
    {
        TextDocument text;
        // Made when first needed after a change.
        std::optional<QList<Diagnostic>> diagnostics;
        std::optional<ParsedTemplate> parsed;
    };
    // A request on a document and a position in it: `answer` gets the document, its parse
    // and the byte offset; null when the document is not open.
    using DocumentHandler =
        std::function<QJsonValue(const TextDocument&, const ParsedTemplate&, qsizetype offset)>;
    void onDocument(const QString& method, const DocumentHandler& answer);
    const QList<Diagnostic>& diagnostics(OpenDocument& document);
    const ParsedTemplate& parsed(OpenDocument& document);
    QJsonValue codeActions(const QJsonObject& params);

    void scheduleDiagnostics(const QString& uri);
    void publishDiagnostics();
    void publish(const QString& uri, const QJsonArray& diagnostics, int version);

    StdioTransport& m_transport;
    QHash<QString, Handler> m_requests;
    bool m_initialized = false;
    bool m_shutDown = false;
    QHash<QString, OpenDocument> m_documents;
    QSet<QString> m_diagnosticsDue;
};
