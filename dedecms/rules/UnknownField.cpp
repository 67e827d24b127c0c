#include "dedecms/rules/Rules.h"

using namespace Qt::Literals::StringLiterals;

const CheckRule& unknownFieldRule()
{
    static const CheckRule rule{
        Rule::UnknownField, "unknown-field", Severity::Warning, u"外层标签不提供这个字段"_s,
        uR"txt(内层模板里的 [field:名称/] 由外层的循环标签按名称填入；外层标签不提供这个名称时输出为空。
常见原因是拼写错误或把别的标签的字段抄了过来。arclist 的附加表字段要用 addfields 和 channelid 指定。

例：{dede:arclist}[field:url/]{/dede:arclist}
改：{dede:arclist}[field:arcurl/]{/dede:arclist})txt"_s};
    return rule;
}
