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
