#pragma once

#include "dedecms/SiteKnowledge.h"
#include "site/SiteFiles.h"

// Reads a site's models, categories, flags and settings from its MySQL or MariaDB database
// as DedeCMS reaches it, through Qt's MySQL driver (a plugin, loaded only here). Sends nothing
// but SELECT statements; every wait is bounded by `timeoutSeconds`.
//
// What it reads replaces what `site` holds for that kind of fact, with the table as origin;
// a table that cannot be read leaves the kind as it was. The report goes to `site->database`.
void readSiteDatabase(const DatabaseSettings& settings, SiteKnowledge* site,
                      int timeoutSeconds = 3);
