#pragma once

#include "dedecms/TemplateChecker.h"
#include "lsp/TextDocument.h"

#include <optional>

// The editor hands over decoded text; DedeCMS reads the file's bytes. A template saved in
// GBK is therefore checked as the GBK bytes it is saved as (the 1024-byte attribute limit
// counts those), and what is found is brought back to the editor's text.

// The encoding of the file at `path` as it is on disk; without a readable file, the one its
// text declares (`charset=gbk` and the like), UTF-8 otherwise.
TemplateEncoding savedEncoding(const QString& path, const QString& text);

// The diagnostics of `document` saved in `encoding`, with offsets and edits in its UTF-8.
// When the bytes checked are the document's own (saved in UTF-8) and `parsed` is empty, the
// same reading fills it with their tags.
QList<Diagnostic> checkAsSaved(const TextDocument& document, TemplateEncoding encoding,
                               const CheckOptions& options, std::optional<ParsedTemplate>& parsed);
