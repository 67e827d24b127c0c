#include "lsp/Outline.h"

#include "dedecms/TemplateKnowledge.h"
#include "lsp/Protocol.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// SymbolKind values.
enum SymbolKind
{
    Field = 8,
    Struct = 23
};

QJsonArray symbolsOf(const TextDocument& document, const QList<TemplateTag>& tags)
{
    QJsonArray symbols;
    for (const TemplateTag& tag : tags) {
        QJsonObject symbol{
            {u"name"_s, QString::fromUtf8(tag.rawName)},
            {u"kind"_s, tag.selfClosed ? Field : Struct},
            {u"range"_s, jsonRange(document, tag.span.begin, tag.span.end)},
            {u"selectionRange"_s, jsonRange(document, tag.rawNameSpan.begin, tag.rawNameSpan.end)},
        };
        if (const TagInfo* info = TemplateKnowledge::instance().tag(tag.name))
            symbol.insert(u"detail"_s, info->meaning);
        if (!tag.nested.isEmpty())
            symbol.insert(u"children"_s, symbolsOf(document, tag.nested));
        symbols.append(symbol);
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

QJsonArray documentSymbols(const TextDocument& document, const ParsedTemplate& parsed)
{
    return symbolsOf(document, parsed.tags);
}

QJsonArray foldingRanges(const TextDocument& document, const ParsedTemplate& parsed)
{
    QJsonArray ranges;
    appendFolds(ranges, document, parsed.tags);
    return ranges;
}
