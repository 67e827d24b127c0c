#pragma once

#include "dedecms/SiteKnowledge.h"

// Finding a DedeCMS site and reading what it knows about itself.

// The nearest folder at or above `path` (a file or a folder) that holds both
// include/common.inc.php and data/common.inc.php; empty when there is none.
QString findSiteRoot(const QString& path);

struct SiteReadOptions
{
    bool readDatabase = true;
    int databaseTimeoutSeconds = 3;
};

// Everything the site at `root` says about itself: its files first, then its database, whose
// tables are the fuller account of models, categories, flags and settings. What could not
// be read is in `problems` and `database`; what neither gave stays DedeCMS's stock facts.
SiteKnowledge readSite(const QString& root, const SiteReadOptions& options = {});
