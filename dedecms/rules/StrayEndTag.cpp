/*
 * Reports {/dede:NAME} end tags that no opener matched, and guesses the cause from the latest page
 * tags. checkStrayEndTags walks the end-tag marker positions in context.endTagMarkers between
 * begin and end, reads each name up to its '}', and reports the whole end tag. strayHint reads the
 * ring buffer recentTags, which holds the last of the pageTagCount page tags seen. A non-empty
 * loop names the loop tag whose inner template holds the range, and this changes the message.
 */
#include "dedecms/rules/Rules.h"

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

const CheckRule& strayEndTagRule()
{
    static const CheckRule rule{
        Rule::StrayEndTag, "stray-end-tag", Severity::Warning, u"多余的结束标签"_s,
        uR"txt(结束标签 {/dede:名称} 前面没有对应的开始标签（或开始标签已经用 /} 结束）。
DedeCMS 把它当普通文字原样输出到页面上。常见原因：开始标签写成了 {dede:名称 .../}，
或开始标签的大小写、名称和结束标签不一致。

例：{dede:arclist row=5/}<li>[field:title/]</li>{/dede:arclist}
改：{dede:arclist row=5}<li>[field:title/]</li>{/dede:arclist})txt"_s};
    return rule;
}

namespace {

// Why an end tag has no opening tag, judged from the few page tags before it.
QString strayHint(const CheckContext& context, QByteArrayView name)
{
    // The ring keeps at most kRecentTags entries; when fewer tags have been seen so far, only
    // those are read.
    const qsizetype recent = std::min(context.pageTagCount, CheckContext::kRecentTags);
    for (qsizetype back = 1; back <= recent; ++back) {
        // Walks from newest (back = 1) to oldest. For example, with a ring of 8 and pageTagCount
        // 10, back 1 reads slot 9 % 8 = 1.
        const RecentTag& tag =
            context.recentTags[(context.pageTagCount - back) % CheckContext::kRecentTags];
        const QByteArrayView rawName =
            context.text().sliced(tag.rawNameSpan.begin, tag.rawNameSpan.size());
        const QString opener = u"{dede:"_s + context.decoded(rawName);
        // The self-closed test comes first because an exact name also passes the case-insensitive
        // comparison below.
        if (rawName == name && tag.selfClosed)
            return u"（"_s + opener + u" 已经用 /} 结束了，开始标签请去掉 /）"_s;
        if (rawName.compare(name, Qt::CaseInsensitive) == 0)
            return u"（结束标签的名称要和 "_s + opener + u" 大小写一致）"_s;
    }
    return {};
}

} // namespace

void checkStrayEndTags(CheckContext& context, qsizetype begin, qsizetype end, QByteArrayView loop)
{
    const QByteArrayView text = context.text().first(end);
    const QByteArrayView marker = pageNamespace().endTagPrefix;
    // next gives a negative position once no marker is left, and the bound keeps the marker itself
    // inside end.
    for (qsizetype at = context.endTagMarkers.next(begin); at >= 0 && at + marker.size() <= end;
         at = context.endTagMarkers.next(at + 1)) {
        const qsizetype nameBegin = at + marker.size();
        qsizetype close = nameBegin;
        // The name scan stops at kMaxTagNameBytes, at a newline or at the range end. A scan that
        // did not land on '}' is not an end tag and is skipped.
        while (close < end && close < nameBegin + kMaxTagNameBytes && text[close] != '}' &&
               text[close] != '\n')
            ++close;
        if (close >= end || text[close] != '}')
            continue;
        const QByteArrayView name = text.sliced(nameBegin, close - nameBegin);
        context.report(Rule::StrayEndTag, {at, close + 1}, [&] {
            return Diagnostic{
                .message =
                    u"结束标签 {/dede:"_s + context.decoded(name) + u"} 前面没有对应的开始标签"_s +
                    (loop.isEmpty() ? strayHint(context, name) : QString()) +
                    (loop.isEmpty()
                         ? u"：DedeCMS 把它当普通文字原样输出。"_s
                         : u"：它在 {dede:"_s + context.decoded(loop) +
                               u"} 的内层模板里，DedeCMS 把它当普通文字，每一行都原样输出一次。"_s)};
        });
    }
}
