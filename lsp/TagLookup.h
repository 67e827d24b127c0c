#pragma once

#include "dedecms/TemplateParser.h"

// The innermost tag whose span holds `offset` (its end included, where a caret stands after
// typing): a page-level tag, or one nested in the inner text of a tag DedeCMS parses again
// as a page (channelartlist). Null when there is none.
const TemplateTag* tagAt(const ParsedTemplate& parsed, qsizetype offset);
