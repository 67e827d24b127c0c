#include "dedecms/rules/Rules.h"

using namespace Qt::Literals::StringLiterals;

const CheckRule& emptyValueRule()
{
    static const CheckRule rule{
        Rule::EmptyValue, "empty-value", Severity::Warning, u"属性值为空，标签不输出"_s,
        uR"txt(大多数属性写成空值时 DedeCMS 按默认值处理，但有的空值会被直接用进查询：
likearticle 的 row=''（LIMIT 后面为空）让查询出错，整个标签什么也不输出。

例：{dede:likearticle row='' titlelen=''}…{/dede:likearticle}（titlelen='' 无害）
改：写上条数，或删掉 row 以使用默认值。)txt"_s};
    return rule;
}
