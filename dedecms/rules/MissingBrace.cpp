#include "dedecms/rules/Rules.h"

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
