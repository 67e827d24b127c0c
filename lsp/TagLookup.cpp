/*
 * Finds the innermost tag at an offset by binary search over tags that are sorted and never
 * overlap, descending into the nested tags of each tag it hits.
 */
#include "lsp/TagLookup.h"

#include <algorithm>

namespace {

// Tags in order, never overlapping.
const TemplateTag* tagIn(const QList<TemplateTag>& tags, qsizetype offset)
{
    // upper_bound finds the first tag starting after `offset`, so the one before it is the last
    // tag starting at or before it. With tags [0,5] and [10,20], offset 12 gives [10,20]; offset 7
    // gives [0,5], which then fails the end test.
    const auto after =
        std::upper_bound(tags.cbegin(), tags.cend(), offset,
                         [](qsizetype at, const TemplateTag& tag) { return at < tag.span.begin; });
    if (after == tags.cbegin())
        return nullptr;
    const TemplateTag& tag = *(after - 1);
    if (offset > tag.span.end)
        return nullptr;
    const TemplateTag* inner = tagIn(tag.nested, offset);
    return inner ? inner : &tag;
}

} // namespace

const TemplateTag* tagAt(const ParsedTemplate& parsed, qsizetype offset)
{
    return tagIn(parsed.tags, offset);
}
