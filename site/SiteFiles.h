#pragma once

#include "dedecms/SiteKnowledge.h"

#include <QByteArray>
#include <QHash>
#include <QString>

// Reading a site's PHP and cache files as text, never running them. Each parser takes what
// DedeCMS itself writes and skips what it cannot read.

// Larger than any file DedeCMS writes by far; a bigger one is not read.
inline constexpr qint64 kSiteFileLimit = 8 * 1024 * 1024;

struct SiteFile
{
    bool exists = false;
    QByteArray bytes;
    QString problem; // why it exists but was not read (not a regular file, too large, ...)
};

// A regular file only, opened without blocking (a FIFO never hangs the read), at most `limit`
// bytes.
SiteFile readSiteFile(const QString& path, qint64 limit = kSiteFileLimit);

// UTF-8 when the bytes are valid UTF-8, else GBK (GB18030); `valid` false when they are
// neither, the text then being UTF-8 with the bad bytes replaced.
QString decodeSiteText(const QByteArray& bytes, bool* valid = nullptr);

// The `$cfg_NAME = value;` assignments of a PHP file with a plain quoted or numeric value,
// the last one winning as in PHP; names assigned some other way go to `unreadable`.
QHash<QString, QString> phpSettings(const QString& php, QStringList* unreadable = nullptr);

// How DedeCMS reaches its database (data/common.inc.php). The password stays in here.
struct DatabaseSettings
{
    QString host;   // empty with `socket` for a local socket
    int port = 0;   // 0: the default
    QString socket; // "localhost:/path" names one
    QString user;
    QString password;
    QString database;
    QString prefix = QStringLiteral("dede_");
    QString charset = QStringLiteral("utf8");
    QString problem; // why no connection should be tried

    QString place() const;
};

DatabaseSettings databaseSettings(const QString& commonIncPhp);

// True for a table prefix that can go into a statement as it is.
bool isSafeTablePrefix(const QString& prefix);

// data/cache/inc_catalog_base.inc: `$cfg_Cs[ID]=array(PARENT, MODEL, ISPART, 'BASE64');`.
QList<SiteCategory> catalogCategories(const QByteArray& cache, QStringList* problems);

// Every `function NAME(` of a PHP file.
QStringList phpFunctions(const QString& php);

// The helper names `$cfg_helper_autoload = array(...)` loads (data/helper.inc.php), only
// names a file name can be made of.
QStringList autoloadedHelpers(const QString& php);

// The attributes a tag library file reads: `GetAtt('x')` and `$attlist = 'a|1,b|2'`.
QStringList tagAttributes(const QString& php);

// A model's `fieldset`: its `<field:NAME key="value" ...>` start tags, in order. `unread`
// counts the `<field:` starts that could not be read.
QList<SiteField> fieldsetFields(const QString& fieldset, int* unread = nullptr);
