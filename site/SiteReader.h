#pragma once

#include "dedecms/SiteKnowledge.h"

#include <QHash>
#include <QSet>
#include <QString>

#include <functional>

// Finding a DedeCMS site and reading what it knows about itself.

// The nearest folder at or above `path` (a file or a folder) that holds both
// include/common.inc.php and data/common.inc.php; empty when there is none.
QString findSiteRoot(const QString& path);

// Which site the templates of a folder are judged against, as --check and --lsp both decide:
// the site given on the command line (--site DIR), else the one the folder's project
// configuration names ("site" in .quarnel-check.json), else the nearest site above the folder.
class SiteLocator
{
public:
    // The folder a configuration names as the site, as written (relative to the configuration
    // made absolute) and with its links resolved (empty when it does not exist).
    struct Named
    {
        QString given;
        QString resolved;
    };
    // What the configuration for a folder names; `given` empty when it names no site or
    // configurations are not read.
    using NamedBy = std::function<Named(const QString& folder)>;
    // Hears of a named folder that holds no site, once for each.
    using NoSite = std::function<void(const QString& given)>;

    // `givenRoot`: the root of the site given on the command line, empty when none was.
    SiteLocator(QString givenRoot, NamedBy namedBy, NoSite noSite);

    // The root for the templates in `folder` (links resolved; empty for a template not on
    // disk), empty when they belong to no site: DedeCMS's stock facts then. Each folder is
    // decided once.
    QString rootFor(const QString& folder);

private:
    QString m_givenRoot;
    NamedBy m_namedBy;
    NoSite m_noSite;
    QHash<QString, QString> m_roots; // by folder; empty: no site
    QSet<QString> m_saidNoSite;
};

struct SiteReadOptions
{
    bool readDatabase = true;
    int databaseTimeoutSeconds = 3;
};

// Everything the site at `root` says about itself: its files first, then its database, whose
// tables are the fuller account of models, categories, flags and settings. What could not
// be read is in `problems` and `database`; what neither gave stays DedeCMS's stock facts.
SiteKnowledge readSite(const QString& root, const SiteReadOptions& options = {});
