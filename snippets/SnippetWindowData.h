#pragma once

#include <QString>
#include <QVector>

// A snippet window is data: its template, the code box, the panes it navigates in
// order, and what each radio choice puts into the code box. The same data feeds the
// catalogue the terminal commands and exports read, so every choice also has an ASCII name.

struct PanePage
{
    int paneId = 0;
    QString path; // under the promotional site address
};

struct SnippetChoice
{
    int id = 0;
    QString name; // ASCII, unique in its window: "publish-time"
    QString snippet;
};

struct SnippetWindowData
{
    QString key; // ASCII, unique among the windows: "content"
    int templateNumber = 0;
    int codeBoxId = 0;
    QVector<PanePage> panes; // navigation order
    QVector<SnippetChoice> choices;

    const QString* snippetFor(int choiceId) const;
};

// The five category windows.
const SnippetWindowData& hotTagsSnippets();            // template 131
const SnippetWindowData& homePageTagsSnippets();       // template 135
const SnippetWindowData& listPageTagsSnippets();       // template 136
const SnippetWindowData& contentPageTagsSnippets();    // template 138
const SnippetWindowData& databaseStatementsSnippets(); // template 140
