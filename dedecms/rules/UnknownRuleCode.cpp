/*
 * Reports each code written in a quarnel-disable, quarnel-enable or quarnel-disable-next-line
 * comment that names no rule. The inline configuration collects those codes, and this check turns
 * each one into a diagnostic on its own span.
 */
#include "dedecms/rules/Rules.h"

using namespace Qt::Literals::StringLiterals;

const CheckRule& unknownRuleCodeRule()
{
    static const CheckRule rule{
        Rule::UnknownRuleCode, "unknown-rule-code", Severity::Warning,
        u"quarnel- 注释里的规则代码不存在"_s,
        uR"txt(<!-- quarnel-disable 代码 -->、<!-- quarnel-enable 代码 --> 和
<!-- quarnel-disable-next-line 代码 --> 里写的代码不是任何规则的代码（多半是拼错了），
这个代码什么也不关掉。只有 HTML 注释算数：写在属性值里或 <script> 里的同样文字不起作用。

例：<!-- quarnel-disable unknown-atribute -->
改：<!-- quarnel-disable unknown-attribute -->。所有代码见 Quarnel --explain。)txt"_s};
    return rule;
}

void checkUnknownRuleCodes(CheckContext& context, const InlineConfig& inlineConfig)
{
    // Every entry is reported on its own; an empty list reports nothing.
    for (const InlineConfig::UnknownCode& unknown : inlineConfig.unknownCodes())
        context.report(Rule::UnknownRuleCode, unknown.span, [&] {
            return Diagnostic{.message = u"quarnel- 注释里的规则代码 "_s +
                                         context.decoded(unknown.code) +
                                         u" 不存在，这个注释不会关掉任何规则。可用的代码见 Quarnel "
                                         u"--explain。"_s};
        });
}
