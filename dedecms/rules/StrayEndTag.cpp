#include "dedecms/rules/Rules.h"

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
