#pragma once

#include "lsp/TextDocument.h"

#include <QHash>
#include <QJsonObject>
#include <QObject>

#include <functional>

class StdioTransport;

// The DedeCMS language server: the protocol's lifecycle, the open documents and the
// requests on them. Messages come and go through the transport, one at a time on the main
// thread; diagnostics are published a moment after the last change to a
// document.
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
    const TextDocument* document(const QJsonObject& params) const;

    StdioTransport& m_transport;
    QHash<QString, Handler> m_requests;
    bool m_initialized = false;
    bool m_shutDown = false;
    QHash<QString, TextDocument> m_documents;
};
