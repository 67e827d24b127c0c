#pragma once

#include "dedecms/TemplateParser.h"
#include "lsp/TextDocument.h"

#include <QJsonArray>

// The completion items at `offset` of `document` (whose parse is `parsed`):
// - after `{dede:`: the tags, block tags as a snippet with their end tag; after
//   `{dede:field.` the page's fields, after `{dede:global.` the site settings;
// - in a tag's attributes: those it reads and does not have yet, with their defaults;
//   in a value: the values the attribute takes, with their Chinese names;
// - after `[field:` inside a block: the fields that block provides;
// - on a word starting with `dede-`: the catalogue's snippets, named as the VS Code export
//   names them.
QJsonArray completionItems(const TextDocument& document, const ParsedTemplate& parsed,
                           qsizetype offset);
