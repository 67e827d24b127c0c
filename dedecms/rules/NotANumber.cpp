/*
 * Warns when an attribute whose value DedeCMS splices into SQL holds something other than a number
 * list. Values listed as a word by any of the attribute's value rules are let through, as are
 * values ending in `/`. The consequence text comes from the attribute's notNumberEffect.
 */
#include "dedecms/rules/Rules.h"

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

const CheckRule& notANumberRule()
{
    static const CheckRule rule{
        Rule::NotANumber, "not-a-number", Severity::Warning, u"要写数字的属性不是数字"_s,
        uR"txt(这个属性的值被原样拼进 SQL 语句（如 LIMIT 的条数、栏目 ID 列表），写成“5条”、“html”这样的
文字时 SQL 出错，整个标签什么也不输出。

例：{dede:arclist row='5条' typeid='html'/}
改：{dede:arclist row='5' typeid='3'/})txt"_s};
    return rule;
}

// Numbers DedeCMS splices into SQL (value_effects.tsv): other text is an SQL error.
void checkNotANumber(CheckContext& context, const TagView& tag, const AttributeInfo& known,
                     const AttributeView& attribute, const ValueRules& rules)
{
    // A value ending in the `/` of a misplaced `/}` is the self-closed-block rule's.
    if (known.notNumberEffect.isEmpty() || isNumberList(attribute.value) ||
        attribute.value.endsWith('/'))
        return;
    // A value found in any rule's word list is accepted text, not a malformed number.
    const bool aWordOfItsOwn = std::any_of(rules.begin(), rules.end(), [&](const ValueRule* r) {
        return r->words.contains(attribute.value);
    });
    if (aWordOfItsOwn)
        return;
    context.report(Rule::NotANumber, attribute.valueSpan, [&] {
        return Diagnostic{.message = u"{dede:"_s + context.decoded(tag.name) + u"} 的属性 "_s +
                                     context.decoded(attribute.name) + u" 要写数字，"_s +
                                     quoted(context.decoded(attribute.value)) + u"不是数字："_s +
                                     consequence(known.notNumberEffect, {}) +
                                     u"。请只写数字（多个用英文逗号分隔）。"_s};
    });
}
