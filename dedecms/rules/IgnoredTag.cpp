#include "dedecms/rules/Rules.h"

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
