#include "lsp/TagLookup.h"

#include <algorithm>

const TemplateTag* tagAt(const ParsedTemplate& parsed, qsizetype offset)
{
    const auto after =
        std::upper_bound(parsed.tags.cbegin(), parsed.tags.cend(), offset,
                         [](qsizetype at, const TemplateTag& tag) { return at < tag.span.begin; });
    if (after == parsed.tags.cbegin())
        return nullptr;
    const TemplateTag& tag = *(after - 1);
    return offset <= tag.span.end ? &tag : nullptr;
}
