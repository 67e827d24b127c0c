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

// `choiceKey` ("list/1026") says which page the snippet is written for: home page tags are
// judged as the home page, list page tags as a list page, content page tags as a document
// page, the others as any page.
QList<SnippetNote> snippetNotes(const QString& snippet, const QString& choiceKey = {});
