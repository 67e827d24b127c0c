#pragma once

#include "dedecms/CheckRules.h"
#include "dedecms/TemplateEncoding.h"

#include <QList>
#include <QString>

// What DedeCMS would do wrong with a snippet as it stands, found by the template checker
// when asked: the windows show snippets exactly, the terminal and the exports say this too.

struct SnippetNote
{
    TextPosition at; // in the snippet, line breaks counted as one
    Severity severity;
    QByteArray code;
    QString message;

    // "2:5: 错误: message [code]"
    QString line() const;
};

QList<SnippetNote> snippetNotes(const QString& snippet);
