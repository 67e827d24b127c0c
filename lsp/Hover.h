#pragma once

#include "dedecms/SiteKnowledge.h"
#include "dedecms/TemplateParser.h"
#include "lsp/TextDocument.h"

#include <QJsonValue>

// The hover at `offset`: for a tag's name, one of its attributes or a `[field:]` name in its
// inner text, the Chinese description, default and allowed values (Markdown, or plain text
// where Markdown is not taken); on a `typeid` value, that category of the user's `site`
// (null: none known); null elsewhere.
QJsonValue hoverAt(const TextDocument& document, const ParsedTemplate& parsed, qsizetype offset,
                   bool markdownTaken, const SiteKnowledge* site = nullptr);
