#include "dedecms/rules/Rules.h"

using namespace Qt::Literals::StringLiterals;

const CheckRule& unknownTagRule()
{
    static const CheckRule rule{
        Rule::UnknownTag, "unknown-tag", Severity::Warning, u"DedeCMS 没有这个标签"_s,
        uR"txt(DedeCMS V5.7 的标签库和页面类都不实现这个标签名（或它只用在栏目字段数据里），
标签在页面上输出为空。常见原因是拼写错误。站点自己在 include/taglib/ 里加的标签无法从模板判断。

例：{dede:arclsit row=5/}
改：{dede:arclist row=5/}。可用的标签见 Quarnel --list。)txt"_s};
    return rule;
}
