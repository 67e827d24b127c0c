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
