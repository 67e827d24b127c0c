/*
 * Checks one attribute value against the allowed-value rules of every page kind the file may be,
 * and warns only when all of them reject it. It picks the text to blame (one comma item or the
 * whole value) and gathers every rule's allowed words for the message and a spelling suggestion.
 * It then reports at the value's span; badValueRule holds the rule's fixed name, severity and help
 * text.
 */
#include "dedecms/rules/Rules.h"

#include "dedecms/Spelling.h"

using namespace Qt::Literals::StringLiterals;

const CheckRule& badValueRule()
{
    static const CheckRule rule{
        Rule::BadValue, "bad-value", Severity::Warning, u"属性值不在可选值里"_s,
        uR"txt(这个属性只认几个固定的值（排序方式 orderby、属性字母 flag、栏目类型 type 等）。
DedeCMS 比较的方式各不相同：有的区分大小写，有的不区分，有的只要值里含有这个词就算
（arclist 的 type='image.' 有效），逗号分隔的列表不去掉空格（flag='h, c' 里的“ c”不是 c）。
值不在里面时，按属性不同，DedeCMS 会：忽略它按默认值处理；找不到内容，整个标签为空；
把它原样拼进 SQL，查询出错，标签什么也不输出。提示里说明是哪一种。
同一个属性在不同页面上认的值也不同（如 {dede:list orderby='sortrank'} 只在 TAG 列表页有效），
模板文件名决定它是哪种页面。

例：{dede:arclist orderby='date'/}（不认识 date，按默认排序）
改：{dede:arclist orderby='pubdate'/}。可选值见提示。)txt"_s};
    return rule;
}

// The value against attribute_values.tsv, for every page kind this file may be: a warning
// only where no kind reads it and what DedeCMS then does is known.
bool checkBadValue(CheckContext& context, const TagView& tag, const AttributeView& attribute,
                   const ValueRules& rules)
{
    const QByteArrayView value = attribute.value;
    // One page kind that reads the value is enough to stay silent and return false.
    if (!rejectedByEvery(rules, value))
        return false;
    // Name the first item no rule reads, with the rule that splits as it does.
    const ValueRule* rule = rules.first();
    QByteArrayView rejected = value;
    for (const ValueRule* candidate : rules) {
        if (!candidate->splitsAtCommas)
            continue;
        for (QByteArrayView item : commaItems(value))
            if (!item.isEmpty() && !candidate->accepts(item)) {
                rule = candidate, rejected = item;
                break;
            }
        break;
    }
    // words keeps every rule's list, repeats included, for the spelling match; shown keeps each
    // word once, in first-seen order, for the message.
    QList<QByteArray> words;
    QStringList shown;
    for (const ValueRule* each : rules)
        for (const QString& word : each->values) {
            words.append(word.toUtf8());
            if (!shown.contains(word))
                shown.append(word);
        }
    const QByteArray closest = closestName(words, rejected.trimmed());
    context.report(Rule::BadValue, attribute.valueSpan, [&] {
        Diagnostic found{.message = u"{dede:"_s + context.decoded(tag.name) + u"} 的属性 "_s +
                                    context.decoded(attribute.name) + u" 不认识"_s +
                                    quoted(context.decoded(rejected)) + u"（可选："_s +
                                    shown.join(u'、') + u"）："_s +
                                    consequence(rule->others, rule->defaultValue) + u"。"_s};
        // A leading space on a comma item is named as the cause. Otherwise a rename is offered
        // only when the blamed text is as long as the whole value, so replacing the value span
        // cannot drop other comma items.
        if (rejected.startsWith(' ') && rule->splitsAtCommas)
            found.message += u"DedeCMS 不去掉逗号后的空格，请删掉它。"_s;
        else if (!closest.isEmpty() && rejected.size() == value.size())
            CheckContext::suggestRename(found, attribute.valueSpan, closest);
        return found;
    });
    return true;
}
