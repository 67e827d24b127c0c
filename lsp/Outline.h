#pragma once

#include "dedecms/TemplateParser.h"
#include "lsp/Protocol.h"
#include "lsp/TextDocument.h"

#include <QJsonArray>

// The outline: every page-level `{dede:...}` tag in order, with its Chinese description, and
// as its children the tags of an inner text DedeCMS parses as a page (channelartlist).
QList<lsp::DocumentSymbol> documentSymbols(const ParsedTemplate& parsed);

// A fold for each block tag over more than one line; its end tag stays in sight.
QJsonArray foldingRanges(const TextDocument& document, const ParsedTemplate& parsed);
