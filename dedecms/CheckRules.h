#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// The checker's rules: each has a stable ASCII code, a severity and a page of Chinese
// documentation (`Quarnel --explain CODE`). Errors are what makes DedeCMS print its parser
// error or stop reading tags; warnings are what it silently ignores or mishandles.

enum class Severity
{
    Error,
    Warning
};

// Every rule, one file each in dedecms/rules/ (its code, severity and page).
enum class Rule
{
    MissingEndTag,
    EmptyTagName,
    StrayEndTag,
    MissingBrace,
    UnclosedTag,
    UnknownTag,
    UnknownAttribute,
    BadValue,
    EmptyValue,
    NotOnPage,
    NotANumber,
    ChineseQuote,
    UnknownAddfield,
    CharsetMismatch,
    UnknownRuleCode,
    UnknownField,
    SelfClosedBlock,
    UnknownFunction,
    SignedFunction,
    UnpairedQuote,
    IgnoredTag,
    NestedTag,
    GbkByte,
    UnknownCategory,
    UnknownModel,
    UnknownFlag,
    UnknownSetting,
};

struct CheckRule
{
    Rule rule;
    QByteArray code; // "missing-end-tag"
    Severity severity;
    QString title;       // one line, Chinese
    QString explanation; // the page: what DedeCMS does, an example, how to fix it
};

// In the order of Rule.
const QList<CheckRule>& checkRules();
const CheckRule& checkRule(Rule rule);
// The rule with this code, or null.
const CheckRule* findCheckRule(QByteArrayView code);
