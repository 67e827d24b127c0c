#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QProcess>
#include <QVector>

// A client for `Quarnel --lsp` on the real executable's pipes, as an editor drives it.
class LspClient
{
public:
    // Starts `Quarnel --lsp` with `arguments` after it.
    explicit LspClient(const QStringList& arguments = {});
    ~LspClient();

    // Writes raw bytes (framing included) or one framed message.
    void write(const QByteArray& bytes);
    void send(const QJsonObject& message);
    static QByteArray frame(const QJsonObject& message);

    void notify(const QString& method, const QJsonObject& params = {});
    // Sends a request and waits for its answer (result or error); notifications that
    // arrive meanwhile are kept for takeNotification. An empty object on timeout.
    QJsonObject request(const QString& method, const QJsonObject& params = {});
    int nextId() { return ++m_lastId; }

    // Waits for a message with this id.
    QJsonObject answerTo(const QJsonValue& id);
    // Waits for the next notification `method` and takes it from the queue.
    QJsonObject takeNotification(const QString& method);

    // What a client with every feature says it takes: snippets, Markdown, symbol trees.
    static QJsonObject richCapabilities();
    // initialize + initialized, with the workspace folder `rootUri` (none when empty); returns
    // the initialize result.
    QJsonObject initialize(const QJsonObject& capabilities = richCapabilities(),
                           const QString& rootUri = {});
    void open(const QString& uri, const QString& text, const QString& languageId = u"html"_qs);
    void change(const QString& uri, int version, const QJsonArray& changes);

    // Closes standard input and waits for the process to end. False on a timeout.
    bool waitForExit();
    QProcess& process() { return m_process; }
    QByteArray standardError() { return m_process.readAllStandardError(); }

private:
    bool readOne(); // waits for and reads one message into m_inbox
    QJsonObject takeFirst(const std::function<bool(const QJsonObject&)>& wanted);

    QProcess m_process;
    QByteArray m_buffer;
    QVector<QJsonObject> m_inbox;
    int m_lastId = 0;
};

QJsonObject lspPosition(int line, int character);
QJsonObject lspRange(int startLine, int startCharacter, int endLine, int endCharacter);
