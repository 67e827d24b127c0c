/*
 * Detects an opener whose `}` is missing. This shows up as an attribute name (or, for a dotted
 * name, its value) holding markup bytes, because the following text was read in as attributes. The
 * first such attribute ends the check with true so the caller judges the tag no further. If that
 * text instead comes from a quote cut short, the stray-quote report is used in place of the
 * missing-brace one.
 */
#include "dedecms/rules/Rules.h"

#include <algorithm>
#include <utility>

using namespace Qt::Literals::StringLiterals;

const CheckRule& missingBraceRule()
{
    static const CheckRule rule{
        Rule::MissingBrace, "missing-brace", Severity::Error, u"开始标签缺少 }"_s,
        uR"txt(开始标签的属性后面少了 }，DedeCMS 把后面的文字（HTML、[field:] 标签、别的标签）
都当成属性读进去：单标签会吞掉后面的内容，块标签的内层模板变成空的（改用默认模板或不输出）。

例：{dede:sql sql="select count(*) as c from dede_archives"·共有：[field:c/]篇{/dede:sql}
改：{dede:sql sql="select count(*) as c from dede_archives"}·共有：[field:c/]篇{/dede:sql})txt"_s};
    return rule;
}

bool checkMissingBrace(CheckContext& context, const TagView& tag)
{
    const AttributeView* previous = nullptr;
    for (const AttributeView& attribute : tag) {
        // For a dotted name the text after the dot is held in value, so that is what gets tested.
        const QByteArrayView name = attribute.fromDottedName ? attribute.value : attribute.name;
        // previous advances before the test, so before always holds the attribute just ahead of
        // this one, even when that one was skipped.
        const AttributeView* before = std::exchange(previous, &attribute);
        if (!hasMarkupByte(name))
            continue;
        // The rest of the value, up to its own closing quote, read as a name.
        if (before && before->quote && attribute.nameSpan.begin == before->valueSpan.end + 1 &&
            name.contains(before->quote)) {
            reportStrayQuote(context, *before, attribute);
            return true;
        }
        context.report(Rule::MissingBrace, CheckContext::openerSpan(tag), [&] {
            return Diagnostic{
                .message =
                    context.opener(tag) + u" 的开始标签缺少 }：DedeCMS 把后面的"_s +
                    quoted(context.decoded(name.trimmed()).left(kExcerptLength)) +
                    u"也当成属性读了进去，"_s +
                    (tag.selfClosed ? u"这段文字从页面上消失。"_s : u"内层模板因此为空。"_s) +
                    u"请在属性后补上 }（单标签写 /}）。"_s};
        });
        return true;
    }
    return false;
}
