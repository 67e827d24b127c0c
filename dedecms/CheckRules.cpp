/*
 * Builds the table of every checker rule once and looks rules up in it, either by their Rule value
 * or by their ASCII code; checkRule finds a rule by its position, so the list must stay in the
 * order of the Rule enum.
 */
#include "dedecms/CheckRules.h"

#include "dedecms/rules/Rules.h"

const QList<CheckRule>& checkRules()
{
    // A function-local static, so the list is built on the first call and reused by every later
    // one.
    static const QList<CheckRule> rules = [] {
        QList<CheckRule> all;
        for (const CheckRule* rule : {
                 &missingEndTagRule(),    &emptyTagNameRule(),    &strayEndTagRule(),
                 &missingBraceRule(),     &unclosedTagRule(),     &unknownTagRule(),
                 &unknownAttributeRule(), &badValueRule(),        &emptyValueRule(),
                 &notOnPageRule(),        &notANumberRule(),      &chineseQuoteRule(),
                 &unknownAddfieldRule(),  &charsetMismatchRule(), &unknownRuleCodeRule(),
                 &unknownFieldRule(),     &selfClosedBlockRule(), &unknownFunctionRule(),
                 &signedFunctionRule(),   &unpairedQuoteRule(),   &ignoredTagRule(),
                 &nestedTagRule(),        &gbkByteRule(),         &unknownCategoryRule(),
                 &unknownModelRule(),     &unknownFlagRule(),     &unknownSettingRule(),
             })
            all.append(*rule);
        return all;
    }();
    return rules;
}

const CheckRule& checkRule(Rule rule)
{
    // Indexes by the enum's value; the assertion catches a list whose order has drifted from Rule.
    const CheckRule& found = checkRules()[qsizetype(rule)];
    Q_ASSERT(found.rule == rule);
    return found;
}

const CheckRule* findCheckRule(QByteArrayView code)
{
    // A linear scan over the rules; a code that matches none gives null.
    for (const CheckRule& rule : checkRules())
        if (rule.code == code)
            return &rule;
    return nullptr;
}
