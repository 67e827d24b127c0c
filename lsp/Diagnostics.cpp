#include "lsp/Diagnostics.h"

#include "dedecms/CheckRules.h"
#include "lsp/Protocol.h"

#include <QJsonDocument>

using namespace Qt::Literals::StringLiterals;

namespace {

void writeDiagnostic(lsp::JsonWriter& json, const TextDocument& document,
                     const Diagnostic& diagnostic)
{
    json.raw(R"({"range":)").range(document, diagnostic.span.begin, diagnostic.span.end);
    json.raw(R"(,"severity":)")
        .number(int(diagnostic.severity == Severity::Error ? lsp::DiagnosticSeverity::Error
                                                           : lsp::DiagnosticSeverity::Warning));
    json.raw(R"(,"code":)").string(QString::fromUtf8(diagnostic.code));
    json.raw(R"(,"source":"Quarnel","message":)").string(diagnostic.message).raw("}");
}

QJsonObject protocolDiagnostic(const TextDocument& document, const Diagnostic& diagnostic)
{
    lsp::JsonWriter json;
    writeDiagnostic(json, document, diagnostic);
    return QJsonDocument::fromJson(json.text()).object();
}

} // namespace

lsp::JsonText protocolDiagnostics(const TextDocument& document,
                                  const QList<Diagnostic>& diagnostics)
{
    lsp::JsonWriter json;
    json.raw("[");
    for (qsizetype i = 0; i < diagnostics.size(); ++i) {
        if (i > 0)
            json.raw(",");
        writeDiagnostic(json, document, diagnostics[i]);
    }
    json.raw("]");
    return {json.text()};
}

QJsonArray quickFixes(const TextDocument& document, const QList<Diagnostic>& diagnostics,
                      const QString& uri, qsizetype begin, qsizetype end)
{
    QJsonArray actions;
    for (const Diagnostic& diagnostic : diagnostics) {
        if (diagnostic.fix.isEmpty() || diagnostic.span.end < begin || diagnostic.span.begin > end)
            continue;
        QJsonArray edits;
        for (const TextEdit& edit : diagnostic.fix)
            edits.append(
                QJsonObject{{u"range"_s, lsp::jsonRange(document, edit.span.begin, edit.span.end)},
                            {u"newText"_s, QString::fromUtf8(edit.replacement)}});
        const CheckRule* rule = findCheckRule(diagnostic.code);
        actions.append(QJsonObject{
            {u"title"_s, u"修复：%1"_s.arg(rule ? rule->title : diagnostic.message)},
            {u"kind"_s, u"quickfix"_s},
            {u"diagnostics"_s, QJsonArray{protocolDiagnostic(document, diagnostic)}},
            {u"isPreferred"_s, true},
            {u"edit"_s, QJsonObject{{u"changes"_s, QJsonObject{{uri, edits}}}}},
        });
    }
    return actions;
}
