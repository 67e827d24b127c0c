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

// The choice named by its key ("content/1012"), by its window key and ASCII name
// ("content/title") or its window and choice captions ("内容页标签/文章标题"). ASCII is
// compared ignoring case. An entry with null pointers when nothing matches.
CatalogueEntry findCatalogueEntry(QStringView query);

// Up to `count` entries whose key, name or captions come closest to `query`, best first.
QVector<CatalogueEntry> closestCatalogueEntries(QStringView query, int count);

// The snippet with plain line feeds, as text files and terminals want it.
QString withLineFeeds(const QString& snippet);

// The entries one of the generator's lists offers, in the order they are added, each once.
QStringList arclistEntries(int comboBoxId);
