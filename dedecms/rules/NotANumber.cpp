#include "dedecms/rules/Rules.h"

using namespace Qt::Literals::StringLiterals;

const CheckRule& notANumberRule()
{
    static const CheckRule rule{
        Rule::NotANumber, "not-a-number", Severity::Warning, u"要写数字的属性不是数字"_s,
        uR"txt(这个属性的值被原样拼进 SQL 语句（如 LIMIT 的条数、栏目 ID 列表），写成“5条”、“html”这样的
文字时 SQL 出错，整个标签什么也不输出。

例：{dede:arclist row='5条' typeid='html'/}
改：{dede:arclist row='5' typeid='3'/})txt"_s};
    return rule;
}
