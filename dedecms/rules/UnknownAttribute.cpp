#include "dedecms/rules/Rules.h"

using namespace Qt::Literals::StringLiterals;

const CheckRule& unknownAttributeRule()
{
    static const CheckRule rule{
        Rule::UnknownAttribute, "unknown-attribute", Severity::Warning, u"标签不读取这个属性"_s,
        uR"txt(这个标签的代码从不读取该属性，写了也没有任何效果。常见原因：拼写错误、从别的标签抄来的属性，
或前一个属性少了“=值”，使两个词被读成一个属性名（如 flag row=5 被读成属性“flag row”）。
属性名只有在后面跟着 = 时才转成小写。

例：{dede:channel type='son' noself='yes'}…{/dede:channel}
改：删掉 noself，或换成这个标签读取的属性。)txt"_s};
    return rule;
}
