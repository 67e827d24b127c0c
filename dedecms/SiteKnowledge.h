#pragma once

#include "dedecms/NameTable.h"

#include <QAnyStringView>
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

// What Quarnel knows about one DedeCMS site: its models, categories, flags, settings,
// functions and tags, each with the place it was read from. Plain data, so the checker and
// the language server can ask it without knowing how it was read.

// A file below the site root or a database table a kind of fact was read from.
struct FactOrigin
{
    enum Kind
    {
        Stock, // nothing read: DedeCMS's own install
        File,  // `name` is a path relative to the site root
        Table, // `name` is a table name, prefix included
    };
    Kind kind = Stock;
    QString name;
};

struct SiteField
{
    QString name;     // the column in the model's extra table
    QString itemName; // its Chinese name, as the admin pages show it
    QString type;     // text, htmltext, img, select, ...
};

struct SiteModel
{
    int id = 0;         // what channelid= takes
    QString nid;        // article, image, ...
    QString name;       // 普通文章, ...
    QString addonTable; // the extra table, prefix included
    QList<SiteField> fields;
    QStringList listFields; // the fields list pages select too

    // A name as the template writes it (UTF-8 bytes) or as a QString.
    const SiteField* field(QAnyStringView name) const;
    NameTable fieldAt; // made by SiteKnowledge::index()
};

struct SiteCategory
{
    enum Kind
    {
        List = 0,
        Cover = 1,
        Link = 2,
    };
    int id = 0; // what typeid= takes
    int parentId = 0;
    int modelId = 0;
    int kind = List;
    bool hidden = false;
    QString name;
    QString directory;
    QString indexTemplate; // "{style}/index_article.htm"
    QString listTemplate;
    QString articleTemplate;
};

struct SiteFlag
{
    QString letter;
    QString name;
};

struct SiteSetting
{
    QString name;        // cfg_...
    QString description; // from the database only
};

struct SiteTag
{
    QString name;
    QStringList attributes;
};

// How the site's database was reached, or why it was not. Never holds the password.
struct DatabaseReport
{
    enum Outcome
    {
        NotConfigured,   // data/common.inc.php names no usable database
        Skipped,         // --no-database
        Reached,         // every table read
        PartlyRead,      // reached, but a table could not be read
        Refused,         // no server at that place
        WrongPassword,   // the server turned the user away
        UnknownDatabase, // the server has no such database
        TimedOut,        // no answer within the timeout
        UnsafePrefix,    // the table prefix is not letters, digits and '_': no query sent
        NoDriver,        // Qt's MySQL driver is not installed
        Failed,          // anything else; `detail` says what
    };
    Outcome outcome = NotConfigured;
    QString place;    // "localhost:3306", "localhost:/run/mysqld/mysqld.sock"
    QString database; // its name
    QString user;
    QString prefix;
    QString charset;
    QString detail; // the server's own words, or which table failed

    // One line in Chinese: what happened and, when it failed, why.
    QString summary() const;
};

struct SiteKnowledge
{
    QString root;                              // empty: no site, DedeCMS's stock facts only
    QString style = QStringLiteral("default"); // cfg_df_style
    QString templatesFolder = QStringLiteral("/templets"); // cfg_templets_dir

    QList<SiteModel> models;
    QList<SiteCategory> categories;
    QList<SiteFlag> flags;
    QList<SiteSetting> settings;
    QStringList functions;
    QList<SiteTag> tags;
    // cfg_ names the site's include/common.inc.php sets itself ($cfg_templeturl, ...):
    // {dede:global} prints them though no setting holds them.
    QStringList programSettings;

    // Where each kind of fact came from; empty when nothing gave it.
    QList<FactOrigin> modelsFrom, categoriesFrom, flagsFrom, settingsFrom, functionsFrom, tagsFrom;
    DatabaseReport database;
    QStringList problems; // "path: what could not be read", in Chinese

    // Names are asked as the template writes them (UTF-8 bytes), or as a QString.
    const SiteModel* model(int id) const;
    const SiteCategory* category(int id) const;
    const SiteFlag* flag(QAnyStringView letter) const;
    const SiteSetting* setting(QAnyStringView name) const;
    const SiteTag* tag(QAnyStringView name) const;
    // True when {dede:global} prints `name` on the site: a setting, or set by the program.
    bool printsSetting(QAnyStringView name) const;

    // Where each model, field, category, flag, setting and tag is in its list, by id or by
    // name as bytes, so that the checker asks one hash per name instead of searching a large
    // site or decoding names. readSite makes it; whoever changes those lists afterwards calls
    // index() again (a list whose length no longer matches its index is searched instead).
    void index();
    QHash<int, qsizetype> modelAt, categoryAt;
    NameTable flagAt, settingAt, tagAt;
    NameTable programSettingNames;
    QSet<QByteArray> lowerFunctionNames;
    QHash<QString, QList<int>> modelsByTemplate; // "default/list_article.htm": model ids
};

// DedeCMS's own models and flags, as a fresh install has them (no fields: those are the
// checker's stock tables).
QList<SiteModel> stockModels();
QList<SiteFlag> stockFlags();

// "新闻中心 › 公司动态": the category's name after its ancestors' (empty for no such id).
QString categoryPath(const SiteKnowledge& site, int categoryId);

// The ids of the models whose categories use `templateFile` (a path to a file below the
// site's templates folder) as their index, list or document template, ascending.
QList<int> modelsServedBy(const SiteKnowledge& site, const QString& templateFile);

// True when `from` names a file or a table of the site: the site said it, DedeCMS's stock
// install did not.
bool readFromSite(const QList<FactOrigin>& from);

// The models whose fields a template prints: the one `channelId` names (0: none named), else
// those whose categories use `templateFile`; none when the site's models were not read.
QList<const SiteModel*> modelsOfTemplate(const SiteKnowledge& site, const QString& templateFile,
                                         int channelId);

// True when the site defines the function itself (PHP ignores case in function names).
bool definesFunction(const SiteKnowledge& site, QAnyStringView name);

// At most `count` of `candidates` closest to `wanted` by edit distance, closest first (the
// first of equals); none beyond the edits "did you mean" allows for its length.
QStringList closestNames(const QString& wanted, const QStringList& candidates, int count = 3);
// At most `count` of `ids` closest to `wanted` by value, closest first (the first of equals).
QList<int> closestIds(int wanted, const QList<int>& ids, int count = 3);
