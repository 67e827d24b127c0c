#include "dedecms/rules/Rules.h"

using namespace Qt::Literals::StringLiterals;

const CheckRule& unknownFunctionRule()
{
    static const CheckRule rule{
        Rule::UnknownFunction, "unknown-function", Severity::Warning,
        u"function 调用了未定义的函数"_s,
        uR"txt(function 属性里的表达式由 PHP 执行；调用 PHP 和 DedeCMS 都没有定义的函数会让页面出现致命错误
（生成失败或空白）。函数名不区分大小写。

例：[field:pubdate function="MyDat('Y-m-d',@me)"/]
改：[field:pubdate function="MyDate('Y-m-d',@me)"/]。自定义函数请写在 include/extend.func.php。)txt"_s};
    return rule;
}
