/*
 * Reports attribute quotes that DedeCMS will misread. checkUnpairedQuotes walks the tag's
 * attributes and, for each one with an unclosed quote, decides between two cases. If the tag has
 * an attribute end and the same quote appears later on the same line of the inner text, a } inside
 * the quotes cut the value short. Otherwise the quote is simply never closed. reportStrayQuote
 * covers a value cut short by a second quote, and its span runs from the cut value to the end of
 * the name that follows.
 */
#include "dedecms/rules/Rules.h"

using namespace Qt::Literals::StringLiterals;

const CheckRule& unpairedQuoteRule()
{
    static const CheckRule rule{
        Rule::UnpairedQuote, "unpaired-quote", Severity::Warning, u"属性引号没有配对"_s,
        uR"txt(属性值的引号没有在属性里闭合：DedeCMS 把后面所有属性都读进这个值，后面的属性全部丢失。
引号里的 } 同样会截断属性：DedeCMS 在第一个没有反斜杠的 } 处结束属性，引号里 } 后面的部分变成内层模板。

例：{dede:arclist titlelen='30 row=5}…{/dede:arclist}
改：{dede:arclist titlelen='30' row=5}…{/dede:arclist}。值里需要 } 时请改写表达式避开它。)txt"_s};
    return rule;
}

// A quote inside a quoted value, as `currentstyle="<li class="on">"` writes: the tag still
// ends at its `}`, the value ends at the inner quote and the rest is a name.
void reportStrayQuote(CheckContext& context, const AttributeView& cut, const AttributeView& rest)
{
    // The span covers the whole misread stretch, from the start of the cut value to the end of the
    // leftover name.
    context.report(Rule::UnpairedQuote, {cut.valueSpan.begin, rest.nameSpan.end}, [&] {
        const QString quote = QString(QChar::fromLatin1(cut.quote));
        return Diagnostic{
            .message =
                u"属性 "_s + context.decoded(cut.name) + u" 的值里有 "_s + quote +
                u"：DedeCMS 在这里结束它的值，值只剩"_s + quoted(context.decoded(cut.value)) +
                u"，后面的"_s + quoted(context.decoded(rest.name.trimmed()).left(kExcerptLength)) +
                u"被读成一个不认识的属性名而忽略。请把值里的 "_s + quote + u" 换成另一种引号。"_s};
    });
}

bool checkUnpairedQuotes(CheckContext& context, const TagView& tag)
{
    for (const AttributeView& attribute : tag) {
        if (!attribute.unclosedQuote)
            continue;
        const QString quote = QString(QChar::fromLatin1(attribute.quote));
        if (tag.hasAttributeEnd) {
            // The quote closes after the `}`: the brace sits inside the value.
            const QByteArrayView rest = context.inner(tag);
            // Only the inner text is searched: a matching quote there before any newline means the
            // } fell inside the value. For example, in a='x}y' the tag's attributes end at }, the
            // inner text starts with "y'", closing is 1 and the brace case is chosen.
            const qsizetype closing = rest.indexOf(attribute.quote);
            const qsizetype lineEnd = rest.indexOf('\n');
            if (closing >= 0 && (lineEnd < 0 || closing < lineEnd)) {
                // An empty value gives no place to point at, so the tag's opener is marked
                // instead; otherwise the span reaches from the value to where the inner text
                // begins.
                const ByteSpan span =
                    attribute.valueSpan.isEmpty()
                        ? CheckContext::openerSpan(tag)
                        : ByteSpan{attribute.valueSpan.begin, tag.innerSpan.begin};
                context.report(Rule::UnpairedQuote, span, [&] {
                    return Diagnostic{
                        .message =
                            u"属性 "_s + context.decoded(attribute.name) +
                            u" 的值里有 }：DedeCMS 在这个 } 处结束属性，值只剩"_s +
                            quoted(context.decoded(attribute.value)) +
                            u"，} 后面的部分（含后面的属性）变成了内层模板。请改写这个值，避开 }。"_s};
                });
                // The function returns true at the first brace case, and no later attribute is
                // checked.
                return true;
            }
        }
        // This is reached either when the tag has no attribute end or when no closing quote
        // follows on the same line; the span covers the name through the end of the value.
        context.report(
            Rule::UnpairedQuote, {attribute.nameSpan.begin, attribute.valueSpan.end}, [&] {
                return Diagnostic{
                    .message = u"属性 "_s + context.decoded(attribute.name) + u" 的引号 "_s +
                               quote + u" 没有配对：DedeCMS 把"_s +
                               quoted(context.decoded(attribute.value).left(kExcerptLength)) +
                               u"整段当作它的值，后面的属性全部不生效。请在值的结尾补上 "_s +
                               quote + u"。"_s};
            });
    }
    // False is returned when only plain unclosed quotes were reported, or none at all.
    return false;
}
