#pragma once

#include "dedecms/CheckRules.h"
#include "dedecms/TemplateEncoding.h"
#include "dedecms/TemplateParser.h"

#include <QList>
#include <QSet>
#include <QString>

struct SiteKnowledge;

// Reads a template as DedeCMS does (TemplateParser) and says, in Chinese, what DedeCMS will
// do wrong with it: the rules of CheckRules.h. Nothing is reported for what DedeCMS handles
// correctly: HTML, comments, scripts, CSS braces, any other `{...}` text.
//
// A project or a place can switch rules off: `<!-- quarnel-disable CODE... -->` up to
// `<!-- quarnel-enable CODE... -->` (no code: every rule), and
// `<!-- quarnel-disable-next-line CODE... -->` for the line after the comment.

// Replace the bytes of `span` with `replacement`.
struct TextEdit
{
    ByteSpan span;
    QByteArray replacement;
    friend bool operator==(const TextEdit&, const TextEdit&) = default;
};

struct Diagnostic
{
    QByteArray code; // a CheckRule's code
    Severity severity = Severity::Warning;
    ByteSpan span;
    QString message; // Chinese: what DedeCMS will do and how to fix it
    // Present only where the fix is mechanical and certain; applying every edit fixes it.
    QList<TextEdit> fix;
    QString fixSummary; // Chinese, what `fix` changes; set whenever fix is
    // A likely but uncertain repair (a rename to the closest known name): offered in an
    // editor, never applied by --fix.
    QList<TextEdit> suggestion;
    QString suggestionSummary;
};

struct CheckOptions
{
    QSet<QByteArray> disabledCodes; // rules switched off (config, --severity does not use this)
    bool inlineConfig = true;       // honour <!-- quarnel-disable ... --> comments
    qsizetype maxDiagnostics = -1;  // keep at most this many (-1: all); the rest only counted
    QString fileName;               // the template's file name or path: its page kind
    const SiteKnowledge* site = nullptr; // the user's own site; null: the stock install only
};

struct CheckResult
{
    QList<Diagnostic> diagnostics; // by position
    qsizetype omitted = 0;         // found beyond maxDiagnostics, not kept
};

// The diagnostics of `bytes` in `encoding` (decided with detectEncoding, or forced; one that
// is not readable is not checked), by position, suppressed ones left out, judged for the page the
// file name says (any page when it says none). For the tags themselves use parseTemplate.
CheckResult checkTemplate(QByteArrayView bytes, TemplateEncoding encoding,
                          const CheckOptions& options = {});

// As checkTemplate, and fills `parsed` with what parseTemplate(bytes) would return, from the
// same reading of the bytes.
CheckResult checkTemplate(QByteArrayView bytes, TemplateEncoding encoding,
                          const CheckOptions& options, ParsedTemplate& parsed);

// `bytes` with the fixes of `diagnostics` applied; an edit overlapping an earlier one is left
// out (checking again finds what is left).
QByteArray applyFixes(QByteArrayView bytes, const QList<Diagnostic>& diagnostics);
