/*
 * Warns on an empty value for any attribute whose knowledge entry has emptyEffect "empty", where
 * DedeCMS puts the empty value into its query instead of the default. The diagnostic marks the
 * attribute name, names the default that goes unused, and suggests deleting the whole attribute
 * through context.removalSpan.
 */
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

// `name=''` where DedeCMS uses the empty value instead of the default.
void checkEmptyValue(CheckContext& context, const AttributeInfo& known,
                     const AttributeView& attribute)
{
    if (known.emptyEffect != u"empty")
        return;
    context.report(Rule::EmptyValue, attribute.nameSpan, [&] {
        return Diagnostic{
            .message =
                u"属性 "_s + context.decoded(attribute.name) + u" 的值为空：DedeCMS 不用默认值 "_s +
                known.defaultValue +
                u"，而是把空值用进查询，查询出错，这个标签什么也不输出。请写上值，或删掉这个属性。"_s,
            .suggestion = {{context.removalSpan(attribute), {}}},
            .suggestionSummary = u"删掉空的 "_s + context.decoded(attribute.name)};
    });
}
