#include "catalogue/CatalogueNotes.h"

#include "catalogue/Catalogue.h"
#include "dedecms/TemplateChecker.h"

using namespace Qt::Literals::StringLiterals;

QString SnippetNote::line() const
{
    return u"%1:%2: %3: %4 [%5]"_s.arg(at.line).arg(at.column).arg(
        severity == Severity::Error ? u"错误"_s : u"警告"_s, message, QString::fromUtf8(code));
}

QList<SnippetNote> snippetNotes(const QString& snippet)
{
    const QByteArray bytes = withLineFeeds(snippet).toUtf8();
    const QList<Diagnostic> diagnostics = checkTemplate(bytes, TemplateEncoding::Utf8).diagnostics;
    const TextPositions positions(bytes, TemplateEncoding::Utf8);
    QList<SnippetNote> notes;
    for (const Diagnostic& diagnostic : diagnostics)
        notes.append({positions.at(diagnostic.span.begin), diagnostic.severity, diagnostic.code,
                      diagnostic.message});
    return notes;
}
