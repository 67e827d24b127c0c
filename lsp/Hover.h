#pragma once

#include "dedecms/TemplateParser.h"
#include "lsp/TextDocument.h"

#include <QJsonValue>

// The hover at `offset`: for a tag's name, one of its attributes or a `[field:]` name in its
// inner text, the Chinese description, default and allowed values; null elsewhere.
QJsonValue hoverAt(const TextDocument& document, const ParsedTemplate& parsed, qsizetype offset);
