#pragma once

#include "lsp/TextDocument.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QString>

#include <cstring>
#include <optional>
#include <variant>

// The protocol's messages as the server reads and writes them: the numbers it names once,
// the parameters it reads as structs (nothing when they are not what the method needs), and
// the JSON of what it answers. Every conversion between JSON and the structs is here.

namespace lsp {

enum class ErrorCode
{
    ParseError = -32700,
    InvalidRequest = -32600,
    MethodNotFound = -32601,
    InvalidParams = -32602,
    ServerNotInitialized = -32002,
    RequestCancelled = -32800,
};

enum class CompletionItemKind
{
    Function = 3,
    Field = 5,
    Property = 10,
    Keyword = 14,
    Snippet = 15,
    EnumMember = 20,
};

enum class SymbolKind
{
    Field = 8,
    Struct = 23,
};

enum class DiagnosticSeverity
{
    Error = 1,
    Warning = 2,
};

enum class MessageType
{
    Error = 1,
    Warning = 2,
};

enum class TextDocumentSyncKind
{
    Incremental = 2,
};

struct ResponseError
{
    ErrorCode code;
    QString message;
};
// A result written as JSON text already: large answers skip building JSON objects.
struct JsonText
{
    QByteArray text;
};
// What a request handler answers: a result or an error.
using Reply = std::variant<QJsonValue, JsonText, ResponseError>;

// What the client said it can take; absent means the plainest form.
struct ClientCapabilities
{
    bool snippets = false;              // completion items in snippet syntax
    bool markdownDocumentation = false; // Markdown in completion items' documentation
    bool markdownHover = false;         // Markdown in hovers
    bool hierarchicalSymbols = false;   // DocumentSymbol[] rather than SymbolInformation[]
};
ClientCapabilities clientCapabilitiesFromJson(const QJsonObject& initializeParams);
// The workspace's local folder: the first workspace folder, else rootUri, else rootPath;
// empty when the client names none or a remote one.
QString workspaceFolderFromJson(const QJsonObject& initializeParams);

struct TextDocumentItem
{
    QString uri;
    QString languageId;
    int version = 0;
    QString text;
};
std::optional<TextDocumentItem> didOpenFromJson(const QJsonObject& params);

struct ContentChange
{
    std::optional<std::pair<ProtocolPosition, ProtocolPosition>> range; // none: the whole text
    QString text;
};
struct DidChangeParams
{
    QString uri;
    int version = 0;
    QList<ContentChange> changes;
};
std::optional<DidChangeParams> didChangeFromJson(const QJsonObject& params);

// The uri of params.textDocument.
std::optional<QString> documentUriFromJson(const QJsonObject& params);

struct DocumentPositionParams
{
    QString uri;
    ProtocolPosition position;
};
std::optional<DocumentPositionParams> documentPositionFromJson(const QJsonObject& params);

struct DocumentRangeParams
{
    QString uri;
    ProtocolPosition start;
    ProtocolPosition end;
};
std::optional<DocumentRangeParams> documentRangeFromJson(const QJsonObject& params);

QJsonObject jsonPosition(ProtocolPosition position);
// The range of bytes [begin, end) of `document`.
QJsonObject jsonRange(const TextDocument& document, qsizetype begin, qsizetype end);

// MarkupContent: Markdown, or the same text without its marks where only plain text is taken.
QJsonObject markupContent(const QString& markdown, bool markdownTaken);

struct CompletionItem
{
    QString label;
    CompletionItemKind kind;
    QString detail;
    QString documentation; // Markdown
    QString filterText;    // what the client compares with the text typed; the label if empty
    QString snippet;       // the text to insert in snippet syntax, when it has placeholders
    QString plainText;     // the text to insert where snippets are not taken
};
// Items that all replace the bytes [begin, end) of `document`.
QJsonArray jsonCompletionItems(const QList<CompletionItem>& items, const TextDocument& document,
                               qsizetype begin, qsizetype end,
                               const ClientCapabilities& capabilities);

struct DocumentSymbol
{
    QByteArray name; // UTF-8, as written in the template
    SymbolKind kind;
    QString detail;
    qsizetype begin; // the whole tag
    qsizetype end;
    qsizetype selectionBegin; // its name
    qsizetype selectionEnd;
    QList<DocumentSymbol> children;
};
// A tree of DocumentSymbol, or the flat SymbolInformation[] with container names.
JsonText jsonDocumentSymbols(const QList<DocumentSymbol>& symbols, const TextDocument& document,
                             const QString& uri, const ClientCapabilities& capabilities);

// Writes JSON text straight into bytes, for answers too large to build as JSON objects.
class JsonWriter
{
public:
    qsizetype size() const { return m_size; }
    // The text written; the writer is empty after.
    QByteArray take();

    // Hundreds of thousands of short pieces for a long list: each is copied in place.
    JsonWriter& raw(QByteArrayView bytes)
    {
        if (m_text.size() - m_size < bytes.size())
            makeRoom(bytes.size());
        if (!bytes.isEmpty())
            std::memcpy(m_text.data() + m_size, bytes.data(), size_t(bytes.size()));
        m_size += bytes.size();
        return *this;
    }
    JsonWriter& raw(char c) { return raw(QByteArrayView(&c, 1)); }
    JsonWriter& number(qsizetype value);
    JsonWriter& string(const QString& value);
    // A string from text that is UTF-8 already (tag names, rule codes).
    JsonWriter& utf8String(QByteArrayView utf8);
    // The protocol's Range of bytes [begin, end) of the cursor's document.
    JsonWriter& range(PositionCursor& positions, qsizetype begin, qsizetype end);

private:
    void makeRoom(qsizetype more);

    QByteArray m_text; // written up to m_size, room to write in after
    qsizetype m_size = 0;
};

QJsonObject notification(const QString& method, const QJsonObject& params);
// textDocument/publishDiagnostics for `uri` (version -1: none) with a Diagnostic[] in JSON.
QByteArray publishDiagnosticsText(const QString& uri, int version, const JsonText& diagnostics);
// The whole response message to request `id`, as JSON text.
QByteArray responseText(const QJsonValue& id, const Reply& reply);

} // namespace lsp
