#include "dedecms/rules/Rules.h"

using namespace Qt::Literals::StringLiterals;

const CheckRule& chineseQuoteRule()
{
    static const CheckRule rule{
        Rule::ChineseQuote, "chinese-quote", Severity::Warning, u"属性值用了中文引号"_s,
        uR"txt(DedeCMS 只认英文引号 ' 和 "。写成中文引号“5”时，引号本身也成了值的一部分：数字变成了
“5”这样的文字（拼进 SQL 时查询出错），可选值对不上。

例：{dede:arclist row=“5”/}
改：{dede:arclist row='5'/}（--fix 会替换成英文引号）)txt"_s};
    return rule;
}
