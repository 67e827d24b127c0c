#include "dedecms/rules/Rules.h"

using namespace Qt::Literals::StringLiterals;

const CheckRule& signedFunctionRule()
{
    static const CheckRule rule{
        Rule::SignedFunction, "signed-function", Severity::Warning,
        u"function 表达式以 + 或 - 开头"_s,
        uR"txt(DedeCMS 执行“值 = 表达式;”。表达式以 + 或 - 开头时 PHP 把结果转成数字：
日期“2024-05-01 10:20”变成 2024，文字变成 0（0 又被当作空值不输出）。

例：{dede:field.pubdate function="+MyDate('Y-m-d H:i',@me)"/}
改：{dede:field.pubdate function="MyDate('Y-m-d H:i',@me)"/})txt"_s};
    return rule;
}
