#pragma once

#include "dedecms/SiteKnowledge.h"
#include "dedecms/TemplateParser.h"
#include "lsp/Protocol.h"
#include "lsp/TextDocument.h"

#include <QJsonArray>

// A ready-made piece of template offered after `dede-`: its name, what it is, its text.
struct NamedSnippet
{
    QString prefix; // starts with "dede-"
    QString description;
    QString text;
};

struct CompletionContext
{
    const TextDocument& document;
    const ParsedTemplate& parsed;
    qsizetype offset; // the caret
    const QList<NamedSnippet>& snippets;
    const lsp::ClientCapabilities& capabilities;
    const SiteKnowledge* site = nullptr; // the user's own site; null: DedeCMS's facts alone
};

// The completion items at the caret:
// - after `{dede:`: the tags, block tags with their end tag; after `{dede:field.` the page's
//   fields, after `{dede:global.` the site settings;
// - in a tag's attributes: those it reads and does not have yet, with their defaults;
//   in a value: the values the attribute takes, with their Chinese names (the site's
//   categories, models and flags for typeid, channelid and flag; the fields for
//   {dede:field name=});
// - after `[field:` inside a block: the fields that block provides;
// with a site, its models' own fields and its settings' descriptions join DedeCMS's.
// - on a word starting with `dede-`: the snippets.
// Snippet syntax only for clients that take it; the others get plain text.
QJsonArray completionItems(const CompletionContext& context);
