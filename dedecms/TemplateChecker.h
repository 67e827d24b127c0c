#pragma once

#include "dedecms/CheckRules.h"
#include "dedecms/TemplateEncoding.h"
#include "dedecms/TemplateParser.h"

#include <QList>
#include <QSet>
#include <QString>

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
};

// The diagnostics of `bytes` in `encoding` (decided with detectEncoding, or forced; Unknown
// is not checked), by position, suppressed ones left out. Rules whose code is in
// `disabledCodes` are not reported. For the tags themselves use parseTemplate.
QList<Diagnostic> checkTemplate(QByteArrayView bytes, TemplateEncoding encoding,
                                const QSet<QByteArray>& disabledCodes = {});

// `bytes` with the fixes of `diagnostics` applied; an edit overlapping an earlier one is left
// out (checking again finds what is left).
QByteArray applyFixes(QByteArrayView bytes, const QList<Diagnostic>& diagnostics);
