#include "lsp/Diagnostics.h"

#include "dedecms/CheckRules.h"
#include "lsp/Protocol.h"

using namespace Qt::Literals::StringLiterals;

namespace {

QJsonObject protocolDiagnostic(const TextDocument& document, const Diagnostic& diagnostic)
{
    return {{u"range"_s, lsp::jsonRange(document, diagnostic.span.begin, diagnostic.span.end)},
            {u"severity"_s,
             int(diagnostic.severity == Severity::Error ? lsp::DiagnosticSeverity::Error
                                                        : lsp::DiagnosticSeverity::Warning)},
            {u"code"_s, QString::fromUtf8(diagnostic.code)},
            {u"source"_s, u"Quarnel"_s},
            {u"message"_s, diagnostic.message}};
}

} // namespace

QJsonArray protocolDiagnostics(const TextDocument& document, const QList<Diagnostic>& diagnostics)
{
    QJsonArray published;
    for (const Diagnostic& diagnostic : diagnostics)
        published.append(protocolDiagnostic(document, diagnostic));
    return published;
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
