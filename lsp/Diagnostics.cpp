#include "lsp/Diagnostics.h"

#include "lsp/Protocol.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// DiagnosticSeverity values.
enum ProtocolSeverity
{
    ErrorSeverity = 1,
    WarningSeverity = 2
};

QJsonObject protocolDiagnostic(const TextDocument& document, const Diagnostic& diagnostic)
{
    return {
        {u"range"_s, jsonRange(document, diagnostic.span.begin, diagnostic.span.end)},
        {u"severity"_s, diagnostic.severity == Severity::Error ? ErrorSeverity : WarningSeverity},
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
    const auto offer = [&](const Diagnostic& diagnostic, const QList<TextEdit>& change,
                           const QString& title, bool preferred) {
        QJsonArray edits;
        for (const TextEdit& edit : change)
            edits.append(
                QJsonObject{{u"range"_s, jsonRange(document, edit.span.begin, edit.span.end)},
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
