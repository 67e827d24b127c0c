/*
 * Turns a parsed template's tag tree into outline symbols and folding ranges, recursing into each
 * tag's nested tags. A self-closed tag becomes a Field symbol and a block tag a Struct. A tag
 * known to TemplateKnowledge carries its meaning as detail.
 */
#include "lsp/Outline.h"

#include "dedecms/TemplateKnowledge.h"

using namespace Qt::Literals::StringLiterals;

namespace {

QList<lsp::DocumentSymbol> symbolsOf(const QList<TemplateTag>& tags)
{
    QList<lsp::DocumentSymbol> symbols;
    symbols.reserve(tags.size());
    for (const TemplateTag& tag : tags) {
        const TagInfo* info = TemplateKnowledge::instance().tag(tag.name);
        symbols.append({tag.rawName,
                        tag.selfClosed ? lsp::SymbolKind::Field : lsp::SymbolKind::Struct,
                        info ? info->meaning : QString(), tag.span.begin, tag.span.end,
                        tag.rawNameSpan.begin, tag.rawNameSpan.end, symbolsOf(tag.nested)});
    }
    return symbols;
}

void appendFolds(QJsonArray& ranges, const TextDocument& document, const QList<TemplateTag>& tags)
{
    for (const TemplateTag& tag : tags) {
        appendFolds(ranges, document, tag.nested);
        if (tag.selfClosed)
            continue;
        const int startLine = document.positionAt(tag.span.begin).line;
        const int endLine = document.positionAt(tag.closerSpan.begin).line - 1;
        if (endLine > startLine)
            ranges.append(QJsonObject{{u"startLine"_s, startLine}, {u"endLine"_s, endLine}});
    }
}

} // namespace

QList<lsp::DocumentSymbol> documentSymbols(const ParsedTemplate& parsed)
{
    return symbolsOf(parsed.tags);
}

QJsonArray foldingRanges(const TextDocument& document, const ParsedTemplate& parsed)
{
    QJsonArray ranges;
    appendFolds(ranges, document, parsed.tags);
    return ranges;
}
