/*
 * Reports an opening tag ended by a plain } that DedeCMS, finding no end tag, runs on to a later
 * /}, swallowing everything between as its inner template. The message names where that /} lies
 * and how to write the tag either as a single tag or as a block.
 */
#include "dedecms/rules/Rules.h"

using namespace Qt::Literals::StringLiterals;

const CheckRule& unclosedTagRule()
{
    static const CheckRule rule{
        Rule::UnclosedTag, "unclosed-tag", Severity::Error, u"开始标签以 } 结束却没有结束标签"_s,
        uR"txt(开始标签以 } 结束，但后面没有 {/dede:名称}；DedeCMS 一直读到后面第一个 /}（通常是别的标签的结尾），
把中间的文字和标签都当成它的内层模板：这段内容从页面上消失，被吞掉的标签也不执行。
内层模板里出现的字面 /} 也会让标签提前在那里结束。

例：<title>{dede:field.title}</title>{dede:global.cfg_webname/}
改：<title>{dede:field.title/}</title>{dede:global.cfg_webname/}；块标签请补上结束标签。)txt"_s};
    return rule;
}

// An opener ended by `}` whose tag DedeCMS ends at a later `/}`.
void checkUnclosedTag(CheckContext& context, const TagView& tag)
{
    if (!tag.selfClosed || !tag.hasAttributeEnd)
        return;
    // The span ends at innerSpan.begin, so only the opener is marked, not the swallowed content.
    context.report(Rule::UnclosedTag, {tag.span.begin, tag.innerSpan.begin}, [&] {
        const QString opener = context.opener(tag);
        const QString rawName = context.decoded(tag.rawName);
        return Diagnostic{
            .message = opener + u" 的开始标签以 } 结束，后面却没有 {/dede:"_s + rawName + u"}"_s +
                       context.caseHint(tag.name, tag.innerSpan.begin, tag.span.end) +
                       u"：DedeCMS 一直读到"_s + context.place(tag.closerSpan.begin) +
                       u"的 /}，把中间的文字和标签都当成它的内层模板，这段内容从页面上消失。"
                       u"单标签请写成 "_s +
                       opener + u" .../}，块标签请补上 {/dede:"_s + rawName + u"}。"_s};
    });
}
