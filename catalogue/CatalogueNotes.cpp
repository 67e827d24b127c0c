/*
 * Runs the template checker over a catalogue snippet and turns each diagnostic's byte offset into
 * a line and column. The snippet is first given plain line feeds and encoded as UTF-8. As a
 * result, positions count a line break as one, and the checker and the position table index the
 * same bytes. The window part of the choice key picks the page template name passed to the checker
 * as its file name.
 */
#include "catalogue/CatalogueNotes.h"

#include "catalogue/Catalogue.h"
#include "dedecms/TemplateChecker.h"

using namespace Qt::Literals::StringLiterals;

QString SnippetNote::line() const
{
    // Any severity other than Error prints as 警告.
    return u"%1:%2: %3: %4 [%5]"_s.arg(at.line).arg(at.column).arg(
        severity == Severity::Error ? u"错误"_s : u"警告"_s, message, QString::fromUtf8(code));
}

namespace {

// A template name DedeCMS loads for the page a window's snippets are written for.
QString pageTemplateOf(const QString& choiceKey)
{
    // "list/1026" gives "list". A key with no slash is taken whole, and an empty key gives an
    // empty window.
    const QString window = choiceKey.section(u'/', 0, 0);
    if (window == u"home")
        return u"index.htm"_s;
    if (window == u"list")
        return u"list_article.htm"_s;
    if (window == u"content")
        return u"article_article.htm"_s;
    // Any other window gets an empty name, so its snippet is checked as any page.
    return {};
}

} // namespace

QList<SnippetNote> snippetNotes(const QString& snippet, const QString& choiceKey)
{
    const QByteArray bytes = withLineFeeds(snippet).toUtf8();
    const QList<Diagnostic> diagnostics =
        checkTemplate(bytes, TemplateEncoding::Utf8, {.fileName = pageTemplateOf(choiceKey)})
            .diagnostics;
    // Built over the same bytes the checker read, so each diagnostic's span begin maps to the
    // right line and column.
    const TextPositions positions(bytes, TemplateEncoding::Utf8);
    QList<SnippetNote> notes;
    for (const Diagnostic& diagnostic : diagnostics)
        notes.append({positions.at(diagnostic.span.begin), diagnostic.severity, diagnostic.code,
                      diagnostic.message});
    return notes;
}
