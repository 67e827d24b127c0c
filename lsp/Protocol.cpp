/*
 * Reads protocol parameters from JSON into structs and writes answers back as JSON. Each reader
 * returns nullopt when a field the method needs is missing or has the wrong type. Small answers
 * are built as QJsonObject. Symbol lists and diagnostics are written as text through JsonWriter,
 * with one PositionCursor shared by every range of an answer. responseText can splice such text
 * into a response.
 */
#include "lsp/Protocol.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QUrl>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <iterator>
#include <limits>
#include <utility>

using namespace Qt::Literals::StringLiterals;

namespace lsp {

namespace {

// Accepts only JSON numbers that are whole and within 0..INT_MAX: 3.0 gives 3, while 2.5, -1, the
// string "3" or NaN (floor(NaN) != NaN) give nullopt.
std::optional<int> naturalNumber(const QJsonValue& value)
{
    if (!value.isDouble())
        return std::nullopt;
    const double number = value.toDouble();
    if (number < 0 || number > std::numeric_limits<int>::max() || std::floor(number) != number)
        return std::nullopt;
    return int(number);
}

// A missing or non-object value becomes an empty object, whose fields fail naturalNumber, so it
// yields nullopt.
std::optional<ProtocolPosition> positionFromJson(const QJsonValue& value)
{
    const QJsonObject object = value.toObject();
    const std::optional<int> line = naturalNumber(object.value(u"line"));
    const std::optional<int> character = naturalNumber(object.value(u"character"));
    if (!line || !character)
        return std::nullopt;
    return ProtocolPosition{*line, *character};
}

// Both ends must be valid positions; nothing checks that start comes before end.
std::optional<std::pair<ProtocolPosition, ProtocolPosition>> rangeFromJson(const QJsonValue& value)
{
    const QJsonObject object = value.toObject();
    const std::optional<ProtocolPosition> start = positionFromJson(object.value(u"start"));
    const std::optional<ProtocolPosition> end = positionFromJson(object.value(u"end"));
    if (!start || !end)
        return std::nullopt;
    return std::pair{*start, *end};
}

// A missing or non-array value reads as an empty array, so absent means no Markdown.
bool listsMarkdown(const QJsonValue& formats)
{
    return formats.toArray().contains(u"markdown"_s);
}

// Removes a fence line such as "```html\n" at the start of any line and a "\n```" at the end of
// any line, then every "**" and every backtick. So "**id** `x`" becomes "id x"; other marks such
// as "#" or a single "*" stay.
QString withoutMarks(const QString& markdown)
{
    static const QRegularExpression fence(u"^```\\w*\\n|\\n```$"_s,
                                          QRegularExpression::MultilineOption);
    QString plain = markdown;
    plain.remove(fence);
    plain.remove(u"**"_s);
    plain.remove(u'`');
    return plain;
}

} // namespace

// Every capability the client leaves out reads as false through the toObject/toBool defaults.
ClientCapabilities clientCapabilitiesFromJson(const QJsonObject& initializeParams)
{
    const QJsonObject textDocument =
        initializeParams.value(u"capabilities").toObject().value(u"textDocument").toObject();
    const QJsonObject completionItem =
        textDocument.value(u"completion").toObject().value(u"completionItem").toObject();
    ClientCapabilities capabilities;
    capabilities.snippets = completionItem.value(u"snippetSupport").toBool();
    capabilities.markdownDocumentation =
        listsMarkdown(completionItem.value(u"documentationFormat"));
    capabilities.markdownHover =
        listsMarkdown(textDocument.value(u"hover").toObject().value(u"contentFormat"));
    capabilities.hierarchicalSymbols = textDocument.value(u"documentSymbol")
                                           .toObject()
                                           .value(u"hierarchicalDocumentSymbolSupport")
                                           .toBool();
    return capabilities;
}

// A non-empty uri that is not a local file gives an empty string; rootPath is read only when
// neither a workspace folder nor rootUri supplies a uri.
QString workspaceFolderFromJson(const QJsonObject& initializeParams)
{
    const QJsonArray folders = initializeParams.value(u"workspaceFolders").toArray();
    const QString uri = folders.isEmpty() ? initializeParams.value(u"rootUri").toString()
                                          : folders.first().toObject().value(u"uri").toString();
    if (!uri.isEmpty()) {
        const QUrl url(uri);
        return url.isLocalFile() ? url.toLocalFile() : QString();
    }
    return initializeParams.value(u"rootPath").toString();
}

// Rejects a uri that is not a string or is empty, so every handler can rely on a usable key.
std::optional<QString> documentUriFromJson(const QJsonObject& params)
{
    const QJsonValue uri = params.value(u"textDocument").toObject().value(u"uri");
    if (!uri.isString() || uri.toString().isEmpty())
        return std::nullopt;
    return uri.toString();
}

// Only the uri and a string text are required; a missing version reads as 0 and a missing
// languageId as empty.
std::optional<TextDocumentItem> didOpenFromJson(const QJsonObject& params)
{
    const QJsonObject item = params.value(u"textDocument").toObject();
    const std::optional<QString> uri = documentUriFromJson(params);
    if (!uri || !item.value(u"text").isString())
        return std::nullopt;
    return TextDocumentItem{*uri, item.value(u"languageId").toString(),
                            item.value(u"version").toInt(), item.value(u"text").toString()};
}

// A single change without string text, or with a "range" key that does not parse (including null),
// rejects the whole notification. A change without "range" has no range, meaning it replaces the
// whole text.
std::optional<DidChangeParams> didChangeFromJson(const QJsonObject& params)
{
    const std::optional<QString> uri = documentUriFromJson(params);
    if (!uri || !params.value(u"contentChanges").isArray())
        return std::nullopt;
    DidChangeParams change{
        *uri, params.value(u"textDocument").toObject().value(u"version").toInt(), {}};
    for (const auto& value : params.value(u"contentChanges").toArray()) {
        const QJsonObject object = value.toObject();
        if (!object.value(u"text").isString())
            return std::nullopt;
        ContentChange content{std::nullopt, object.value(u"text").toString()};
        if (object.contains(u"range")) {
            content.range = rangeFromJson(object.value(u"range"));
            if (!content.range)
                return std::nullopt;
        }
        change.changes.append(content);
    }
    return change;
}

std::optional<DocumentPositionParams> documentPositionFromJson(const QJsonObject& params)
{
    const std::optional<QString> uri = documentUriFromJson(params);
    const std::optional<ProtocolPosition> position = positionFromJson(params.value(u"position"));
    if (!uri || !position)
        return std::nullopt;
    return DocumentPositionParams{*uri, *position};
}

std::optional<DocumentRangeParams> documentRangeFromJson(const QJsonObject& params)
{
    const std::optional<QString> uri = documentUriFromJson(params);
    const auto range = rangeFromJson(params.value(u"range"));
    if (!uri || !range)
        return std::nullopt;
    return DocumentRangeParams{*uri, range->first, range->second};
}

QJsonObject jsonPosition(ProtocolPosition position)
{
    return {{u"line"_s, position.line}, {u"character"_s, position.character}};
}

// Byte offsets are turned into line/character positions through document.positionAt.
QJsonObject jsonRange(const TextDocument& document, qsizetype begin, qsizetype end)
{
    return {{u"start"_s, jsonPosition(document.positionAt(begin))},
            {u"end"_s, jsonPosition(document.positionAt(end))}};
}

QJsonObject markupContent(const QString& markdown, bool markdownTaken)
{
    if (markdownTaken)
        return {{u"kind"_s, u"markdown"_s}, {u"value"_s, markdown}};
    return {{u"kind"_s, u"plaintext"_s}, {u"value"_s, withoutMarks(markdown)}};
}

// The replacement range is computed once and shared by every item. The snippet is sent only when
// the client takes snippets and the item has one; otherwise plainText is sent with the PlainText
// format.
QJsonArray jsonCompletionItems(const QList<CompletionItem>& items, const TextDocument& document,
                               qsizetype begin, qsizetype end,
                               const ClientCapabilities& capabilities)
{
    // The protocol's InsertTextFormat numbers.
    enum InsertTextFormat
    {
        PlainText = 1,
        Snippet = 2
    };
    const QJsonObject range = jsonRange(document, begin, end);
    QJsonArray json;
    for (const CompletionItem& item : items) {
        const bool asSnippet = capabilities.snippets && !item.snippet.isEmpty();
        QJsonObject object{
            {u"label"_s, item.label},
            {u"kind"_s, int(item.kind)},
            {u"textEdit"_s, QJsonObject{{u"range"_s, range},
                                        {u"newText"_s, asSnippet ? item.snippet : item.plainText}}},
            {u"insertTextFormat"_s, asSnippet ? Snippet : PlainText}};
        // Clients that ignore filterText (eglot 1.9) match the symbol at point with
        // insertText; the textEdit, which every client prefers, still makes the edit.
        if (!item.filterText.isEmpty()) {
            object.insert(u"filterText"_s, item.filterText);
            object.insert(u"insertText"_s, item.filterText);
        }
        // Empty detail and documentation are left out rather than sent as empty strings.
        if (!item.detail.isEmpty())
            object.insert(u"detail"_s, item.detail);
        if (!item.documentation.isEmpty())
            object.insert(u"documentation"_s,
                          markupContent(item.documentation, capabilities.markdownDocumentation));
        json.append(object);
    }
    return json;
}

// Cuts off the spare room beyond m_size; exchange leaves m_text empty, so the next write starts a
// fresh buffer.
QByteArray JsonWriter::take()
{
    m_text.truncate(m_size);
    m_size = 0;
    return std::exchange(m_text, {});
}

// Grows to at least twice the current buffer, or enough for `more` with a floor of 256 bytes. An
// empty writer asked for 5 bytes resizes to 256; a full 256-byte buffer asked for 10 more resizes
// to max(512, 266) = 512.
void JsonWriter::makeRoom(qsizetype more)
{
    m_text.resize(std::max(2 * m_text.size(), m_size + std::max<qsizetype>(more, 256)));
}

// 24 chars hold any 64-bit value (at most 20 characters with the sign), so to_chars cannot run out
// of room here.
JsonWriter& JsonWriter::number(qsizetype value)
{
    // Four numbers a range: no allocation for each.
    char digits[24];
    const auto written = std::to_chars(std::begin(digits), std::end(digits), value);
    return raw(QByteArrayView(digits, written.ptr - digits));
}

JsonWriter& JsonWriter::string(const QString& value)
{
    return utf8String(value.toUtf8());
}

JsonWriter& JsonWriter::utf8String(QByteArrayView utf8)
{
    raw('"');
    // Runs of bytes that need no escape are copied whole.
    qsizetype copied = 0;
    for (qsizetype i = 0; i < utf8.size(); ++i) {
        const char c = utf8[i];
        if (c != '"' && c != '\\' && uchar(c) >= 0x20)
            continue;
        // Flushes the pending unescaped run before writing the escape.
        raw(utf8.sliced(copied, i - copied));
        if (c == '"' || c == '\\')
            raw('\\').raw(c);
        else
            raw("\\u00").raw(QByteArray::number(uchar(c), 16).rightJustified(2, '0'));
        copied = i + 1;
    }
    return raw(utf8.sliced(copied)).raw('"');
}

// The begin position is looked up before the end position through the same cursor.
JsonWriter& JsonWriter::range(PositionCursor& positions, qsizetype begin, qsizetype end)
{
    const ProtocolPosition start = positions.positionAt(begin);
    const ProtocolPosition stop = positions.positionAt(end);
    return raw(R"({"start":{"line":)")
        .number(start.line)
        .raw(R"(,"character":)")
        .number(start.character)
        .raw(R"(},"end":{"line":)")
        .number(stop.line)
        .raw(R"(,"character":)")
        .number(stop.character)
        .raw("}}");
}

namespace {

// Writes DocumentSymbol[] recursively. The name is UTF-8 already and goes through utf8String,
// while detail is a QString. detail and children are omitted when empty.
void writeTree(JsonWriter& json, const QList<DocumentSymbol>& symbols, PositionCursor& positions)
{
    json.raw("[");
    for (qsizetype i = 0; i < symbols.size(); ++i) {
        const DocumentSymbol& symbol = symbols[i];
        json.raw(i ? ",{" : "{").raw(R"("name":)").utf8String(symbol.name);
        json.raw(R"(,"kind":)").number(int(symbol.kind));
        if (!symbol.detail.isEmpty())
            json.raw(R"(,"detail":)").string(symbol.detail);
        json.raw(R"(,"range":)").range(positions, symbol.begin, symbol.end);
        json.raw(R"(,"selectionRange":)")
            .range(positions, symbol.selectionBegin, symbol.selectionEnd);
        if (!symbol.children.isEmpty()) {
            json.raw(R"(,"children":)");
            writeTree(json, symbol.children, positions);
        }
        json.raw("}");
    }
    json.raw("]");
}

// Flattens the tree in pre-order; each child's containerName is its parent's name, and top-level
// symbols have none. The comma test json.size() > 1 relies on the caller having written only "["
// before the first symbol. The uri arrives already quoted and is spliced raw.
void writeFlat(JsonWriter& json, const QList<DocumentSymbol>& symbols, PositionCursor& positions,
               const QByteArray& uri, QByteArrayView container)
{
    for (const DocumentSymbol& symbol : symbols) {
        json.raw(json.size() > 1 ? ",{" : "{").raw(R"("name":)").utf8String(symbol.name);
        json.raw(R"(,"kind":)").number(int(symbol.kind));
        json.raw(R"(,"location":{"uri":)").raw(uri).raw(R"(,"range":)");
        json.range(positions, symbol.begin, symbol.end).raw("}");
        if (!container.isEmpty())
            json.raw(R"(,"containerName":)").utf8String(container);
        json.raw("}");
        writeFlat(json, symbol.children, positions, uri, symbol.name);
    }
}

} // namespace

// The uri is quoted once into its own writer, so the flat form can copy it into every location
// without escaping it again.
JsonText jsonDocumentSymbols(const QList<DocumentSymbol>& symbols, const TextDocument& document,
                             const QString& uri, const ClientCapabilities& capabilities)
{
    JsonWriter json;
    PositionCursor positions(document);
    if (capabilities.hierarchicalSymbols) {
        writeTree(json, symbols, positions);
    } else {
        JsonWriter quotedUri;
        quotedUri.string(uri);
        json.raw("[");
        writeFlat(json, symbols, positions, quotedUri.take(), {});
        json.raw("]");
    }
    return {json.take()};
}

QJsonObject notification(const QString& method, const QJsonObject& params)
{
    return {{u"jsonrpc"_s, u"2.0"_s}, {u"method"_s, method}, {u"params"_s, params}};
}

// Any negative version leaves the "version" member out. The diagnostics text is spliced raw, so it
// must already be a JSON array.
QByteArray publishDiagnosticsText(const QString& uri, int version, const JsonText& diagnostics)
{
    JsonWriter json;
    json.raw(R"({"jsonrpc":"2.0","method":"textDocument/publishDiagnostics","params":{"uri":)")
        .string(uri);
    if (version >= 0)
        json.raw(R"(,"version":)").number(version);
    json.raw(R"(,"diagnostics":)").raw(diagnostics.text).raw("}}");
    return json.take();
}

// An error or a QJsonValue result goes through QJsonDocument. For JsonText, the message without a
// result is serialised, its closing brace dropped and the raw result appended:
// {"id":1,"jsonrpc":"2.0"} becomes {"id":1,"jsonrpc":"2.0","result":[...]}.
QByteArray responseText(const QJsonValue& id, const Reply& reply)
{
    QJsonObject message{{u"jsonrpc"_s, u"2.0"_s}, {u"id"_s, id}};
    if (const auto* error = std::get_if<ResponseError>(&reply)) {
        message.insert(u"error"_s,
                       QJsonObject{{u"code"_s, int(error->code)}, {u"message"_s, error->message}});
    } else if (const auto* result = std::get_if<QJsonValue>(&reply)) {
        message.insert(u"result"_s, *result);
    } else {
        // The result is spliced in as the last member.
        QByteArray text = QJsonDocument(message).toJson(QJsonDocument::Compact);
        // Compact output ends with the object's '}', which is the only byte removed.
        text.chop(1);
        return text + R"(,"result":)" + std::get<JsonText>(reply).text + '}';
    }
    return QJsonDocument(message).toJson(QJsonDocument::Compact);
}

} // namespace lsp
