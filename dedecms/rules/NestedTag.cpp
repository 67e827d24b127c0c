/*
 * Warns when a loop tag's inner template contains a page-tag opener, which DedeCMS prints as text
 * in every row instead of running it. Only the first opener found is reported.
 */
#include "dedecms/rules/Rules.h"

using namespace Qt::Literals::StringLiterals;

const CheckRule& nestedTagRule()
{
    static const CheckRule rule{
        Rule::NestedTag, "nested-tag", Severity::Warning, u"循环标签的内层模板里有 {dede:} 标签"_s,
        uR"txt(除 channelartlist、flinktype 外，循环标签的内层模板只按 [field:] 解析，里面的 {dede:...}
不会执行，而是原样输出在每一行里。

例：{dede:arclist}<li>{dede:field.title/}</li>{/dede:arclist}
改：{dede:arclist}<li>[field:title/]</li>{/dede:arclist})txt"_s};
    return rule;
}

void checkNestedTag(CheckContext& context, const TagView& tag)
{
    const QByteArrayView opener = pageNamespace().opener;
    // Cutting the text at innerSpan.end keeps the search, which starts at innerSpan.begin, from
    // finding openers in the end tag or later text. A negative result means none was found.
    const qsizetype at =
        findMarker(context.text().first(tag.innerSpan.end), opener, tag.innerSpan.begin);
    if (at < 0)
        return;
    context.report(Rule::NestedTag, {at, at + opener.size()}, [&] {
        return Diagnostic{.message =
                              context.opener(tag) +
                              u"} 的内层模板只解析 [field:] 标签，这里的 {dede:...} 不会执行，"
                              u"而是原样输出在每一行里。请改用 [field:名称/]。"_s};
    });
}
