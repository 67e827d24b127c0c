/*
 * Reports a tag the scan dropped, marking only its opener.
 */
#include "dedecms/rules/Rules.h"

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

const CheckRule& ignoredTagRule()
{
    static const CheckRule rule{
        Rule::IgnoredTag, "ignored-tag", Severity::Warning, u"标签被 DedeCMS 忽略"_s,
        uR"txt(标签的属性部分为空、标签名为空（如 {dede:.title/}），或属性部分超过 1024 字节。
DedeCMS 不执行这个标签，它的源码原样留在页面上。

改：写出标签名；很长的 function 表达式请写成 include/extend.func.php 里的函数再调用。)txt"_s};
    return rule;
}

void checkIgnoredTag(CheckContext& context, const DroppedTag& dropped)
{
    // The marked span stops at whichever ends first, the dropped span or the opener, so a drop
    // shorter than the opener is not overrun.
    const qsizetype openerEnd = dropped.span.begin + pageNamespace().opener.size();
    context.report(
        Rule::IgnoredTag, {dropped.span.begin, std::min(dropped.span.end, openerEnd)}, [&] {
            // A drop whose attributeLength exceeds kMaxAttributeBytes is worded as too long, with
            // both byte counts; every other drop is worded as an empty name.
            const QString why = dropped.attributeLength > kMaxAttributeBytes
                                    ? u"属性部分有 "_s + QString::number(dropped.attributeLength) +
                                          u" 字节，超过了 DedeCMS 接受的 "_s +
                                          QString::number(kMaxAttributeBytes) + u" 字节"_s
                                    : u"标签名为空"_s;
            return Diagnostic{.message =
                                  why + u"：DedeCMS 不执行这个标签，它的源码原样留在页面上。"_s};
        });
}
