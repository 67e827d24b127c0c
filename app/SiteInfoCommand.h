#pragma once

#include <QStringList>

// `Quarnel --site-info [DIR]`: what Quarnel reads from the DedeCMS site at or above DIR (the
// current folder by default), in Chinese, so a user can see what the checker knows.

// True when `arguments` (the program's path first) ask for --site-info.
bool asksForSiteInfo(const QStringList& arguments);

// Runs it and returns the exit code: 0 a site was read (whether or not its database could
// be), 1 no site was found, 2 a usage error.
int runSiteInfoCommand(const QStringList& arguments);

// "no DedeCMS site at or above DIR ...", for every command that looks for one.
QString noSiteText(const QString& start);

// The root of the site at or above the folder given with --site, links resolved; empty when
// there is none.
QString siteRootNamed(const QString& argument);
