#pragma once

#include "dedecms/TemplateParser.h"

// The page-level tag whose span holds `offset` (its end included, where a caret stands
// after typing), or null. Tags are in order and never overlap.
const TemplateTag* tagAt(const ParsedTemplate& parsed, qsizetype offset);
