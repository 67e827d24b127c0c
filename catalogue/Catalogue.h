#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

// Every snippet of the five category windows, read from the windows' own data and templates:
// the terminal commands and the exports show exactly what the windows show.

struct CatalogueChoice
{
    QString key;     // "content/1012": window key and the choice's control id, stable
    QString name;    // "title": ASCII, unique in its window
    QString caption; // the choice's caption in its window
    QString snippet; // as the window holds it: CRLF between lines
};

struct CatalogueWindow
{
    QString key;     // "content"
    QString caption; // the window's caption
    QVector<CatalogueChoice> choices;
};

struct CatalogueEntry
{
    const CatalogueWindow* window = nullptr;
    const CatalogueChoice* choice = nullptr;

    // "内容页标签/文章标题"
    QString captionPath() const { return window->caption + u'/' + choice->caption; }
};

// The five windows in the order of the main window's buttons, choices in data order.
const QVector<CatalogueWindow>& snippetCatalogue();

// The choices named by `query`: by key ("content/1012"), by window key and ASCII name
// ("content/title"), by window caption or key and choice caption ("内容页标签/文章标题",
// "content/文章标题"), or by the choice caption alone ("文章标题"). ASCII is compared
// ignoring case. Only a caption can name several choices; none match, an empty list.
QVector<CatalogueEntry> findCatalogueEntries(QStringView query);

// Up to `count` entries whose key, name or captions come closest to `query`, best first.
// None for a query far longer than any name, which no typing slip explains.
QVector<CatalogueEntry> closestCatalogueEntries(QStringView query, int count);

// The snippet with plain line feeds, as text files and terminals want it.
QString withLineFeeds(const QString& snippet);

// The entries one of the generator's lists offers, in the order they are added, each once.
QStringList arclistEntries(int comboBoxId);
