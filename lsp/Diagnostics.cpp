/*
 * Turns parser diagnostics into Language Server Protocol JSON: protocolDiagnostics writes the
 * whole array by hand through one JsonWriter and one PositionCursor, and quickFixes builds code
 * actions for diagnostics touching a range. Both go through writeDiagnostic, so a diagnostic
 * inside a code action matches the published one. Messages are escaped into JSON strings first and
 * appended raw.
 */
#include "lsp/Diagnostics.h"

#include "lsp/Protocol.h"

#include <QHash>
#include <QJsonDocument>

using namespace Qt::Literals::StringLiterals;

namespace {

// `message`: the diagnostic's message as a JSON string.
void writeDiagnostic(lsp::JsonWriter& json, PositionCursor& positions, const Diagnostic& diagnostic,
                     QByteArrayView message)
{
    // message must already be a quoted, escaped JSON string, since it is appended raw.
    json.raw(R"({"range":)").range(positions, diagnostic.span.begin, diagnostic.span.end);
    json.raw(R"(,"severity":)")
        .number(int(diagnostic.severity == Severity::Error ? lsp::DiagnosticSeverity::Error
                                                           : lsp::DiagnosticSeverity::Warning));
    json.raw(R"(,"code":)").utf8String(diagnostic.code);
    json.raw(R"(,"source":"Quarnel","message":)").raw(message).raw("}");
}

QByteArray jsonString(const QString& text)
{
    lsp::JsonWriter json;
    json.string(text);
    return json.take();
}

QJsonObject protocolDiagnostic(const TextDocument& document, const Diagnostic& diagnostic)
{
    lsp::JsonWriter json;
    PositionCursor positions(document);
    writeDiagnostic(json, positions, diagnostic, jsonString(diagnostic.message));
    // The hand-written JSON is parsed back into an object so it fits inside the QJsonObject-built
    // action.
    return QJsonDocument::fromJson(json.take()).object();
}

} // namespace

lsp::JsonText protocolDiagnostics(const TextDocument& document,
                                  const QList<Diagnostic>& diagnostics)
{
    lsp::JsonWriter json;
    PositionCursor positions(document);
    // A mistake repeated gives the same message many times: each is written out once.
    QHash<QString, QByteArray> messages;
    json.raw("[");
    for (qsizetype i = 0; i < diagnostics.size(); ++i) {
        if (i > 0)
            json.raw(",");
        // operator[] inserts an empty entry for a new message, which the next line fills; a cached
        // value is never empty, since a JSON string has at least its two quotes.
        QByteArray& message = messages[diagnostics[i].message];
        if (message.isEmpty())
            message = jsonString(diagnostics[i].message);
        writeDiagnostic(json, positions, diagnostics[i], message);
    }
    json.raw("]");
    return {json.take()};
}

QJsonArray quickFixes(const TextDocument& document, const QList<Diagnostic>& diagnostics,
                      const QString& uri, qsizetype begin, qsizetype end)
{
    QJsonArray actions;
    const auto offer = [&](const Diagnostic& diagnostic, const QList<TextEdit>& change,
                           const QString& title, bool preferred) {
        QJsonArray edits;
        for (const TextEdit& edit : change)
            edits.append(
                QJsonObject{{u"range"_s, lsp::jsonRange(document, edit.span.begin, edit.span.end)},
                            {u"newText"_s, QString::fromUtf8(edit.replacement)}});
        actions.append(QJsonObject{
            {u"title"_s, title},
            {u"kind"_s, u"quickfix"_s},
            {u"diagnostics"_s, QJsonArray{protocolDiagnostic(document, diagnostic)}},
            {u"isPreferred"_s, preferred},
            {u"edit"_s, QJsonObject{{u"changes"_s, QJsonObject{{uri, edits}}}}},
        });
    };
    for (const Diagnostic& diagnostic : diagnostics) {
        // Only diagnostics overlapping begin to end, both ends included, get actions; one with
        // both a fix and a suggestion gets two.
        if (diagnostic.span.end < begin || diagnostic.span.begin > end)
            continue;
        if (!diagnostic.fix.isEmpty())
            offer(diagnostic, diagnostic.fix, u"修复："_s + diagnostic.fixSummary, true);
        // A rename to the closest known name: likely, not certain, so not preferred.
        if (!diagnostic.suggestion.isEmpty())
            offer(diagnostic, diagnostic.suggestion, diagnostic.suggestionSummary, false);
    }
    return actions;
}
