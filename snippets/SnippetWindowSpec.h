#pragma once

#include <QString>
#include <QStringView>
#include <QVector>

#include <initializer_list>

// A snippet window is data: its template, the code box, the panes it navigates in
// order, and what each radio choice puts into the code box.

struct PanePage
{
    int paneId = 0;
    QString path; // under the promotional site address
};

struct SnippetChoice
{
    int id = 0;
    QString snippet;
};

struct SnippetWindowSpec
{
    int templateNumber = 0;
    int codeBoxId = 0;
    QVector<PanePage> panes; // navigation order
    QVector<SnippetChoice> choices;

    const QString* snippetFor(int choiceId) const;
};

// Joins snippet lines the way the edit control reports them: CRLF between lines,
// nothing after the last.
QString snippetLines(std::initializer_list<QStringView> lines);

// The five category windows.
const SnippetWindowSpec& hotDlgSpec();      // template 131
const SnippetWindowSpec& indexSpec();       // template 135
const SnippetWindowSpec& shopClassSpec();   // template 136
const SnippetWindowSpec& inClassSpec();     // template 138
const SnippetWindowSpec& accessClassSpec(); // template 140
