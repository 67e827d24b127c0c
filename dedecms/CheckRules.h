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

struct CheckRule
{
    QByteArray code; // "missing-end-tag"
    Severity severity;
    QString title;       // one line, Chinese
    QString explanation; // the page: what DedeCMS does, an example, how to fix it
};

const QList<CheckRule>& checkRules();
// The rule with this code, or null.
const CheckRule* findCheckRule(QByteArrayView code);
