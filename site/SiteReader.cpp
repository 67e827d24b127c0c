/*
 * Builds a SiteKnowledge from a site folder. readSite starts from stock models and flags, lets
 * each file reader replace the facts it finds, and reads the database last, so its tables override
 * the caches. SiteFolder resolves paths below the root and turns each read or decode failure into
 * a line in site->problems. SiteLocator caches, per folder, which site root it belongs to, found
 * by walking upward with findSiteRoot.
 */
#include "site/SiteReader.h"

#include "site/SiteDatabase.h"
#include "site/SiteFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <algorithm>
#include <dirent.h>

using namespace Qt::Literals::StringLiterals;

namespace {

class SiteFolder
{
public:
    SiteFolder(const QString& root, SiteKnowledge* site) : m_root(root), m_site(site) {}

    // The text of a file below the root: empty when it is missing or cannot be read (noted as
    // a problem); bytes that are neither UTF-8 nor GBK are noted, and the rest is used.
    QString text(const QString& relative, bool* exists = nullptr)
    {
        const QByteArray bytes = this->bytes(relative, exists);
        bool valid = true;
        QString text = decodeSiteText(bytes, &valid);
        // Invalid bytes do not discard the text: the UTF-8 decoding with replacement characters is
        // still returned.
        if (!valid)
            problem(relative, u"有既不是 UTF-8 也不是 GBK 的字节，只读了能读的部分"_s);
        return text;
    }

    QByteArray bytes(const QString& relative, bool* exists = nullptr)
    {
        const SiteFile file = readSiteFile(path(relative));
        // exists is true only for a file that was actually read; one that exists but was refused
        // is reported and counts as absent.
        if (exists)
            *exists = file.exists && file.problem.isEmpty();
        if (!file.problem.isEmpty())
            problem(relative, file.problem);
        return file.bytes;
    }

    // The names of the files in a folder below the root ending in `suffix`, sorted. A name
    // that is not UTF-8 cannot be opened by name later: it is reported instead.
    QStringList files(const QString& folder, const QString& suffix)
    {
        QStringList names;
        DIR* dir = opendir(QFile::encodeName(path(folder)).constData());
        // A missing or unreadable folder gives an empty list, with no problem noted.
        if (!dir)
            return names;
        while (const dirent* entry = readdir(dir)) {
            const QByteArray name(entry->d_name);
            // Suffixes are compared as bytes, so only an ASCII suffix matches as written.
            if (!name.endsWith(suffix.toLatin1()))
                continue;
            // A new decoder for each entry keeps one bad name from marking the following ones as
            // errors.
            QStringDecoder utf8(QStringDecoder::Utf8);
            const QString decoded = utf8.decode(name);
            if (utf8.hasError())
                problem(folder + u'/' + decoded, u"文件名不是有效的 UTF-8，没有读取"_s);
            else
                names.append(decoded);
        }
        closedir(dir);
        // readdir order depends on the file system, and sorting makes the list the same on each
        // run.
        std::sort(names.begin(), names.end());
        return names;
    }

    QString path(const QString& relative) const { return m_root + u'/' + relative; }

    void problem(const QString& relative, const QString& what)
    {
        m_site->problems.append(u"%1: %2"_s.arg(relative, what));
    }

private:
    QString m_root;
    SiteKnowledge* m_site;
};

void readSettingsCache(SiteFolder& folder, SiteKnowledge* site)
{
    const QString path = u"data/config.cache.inc.php"_s;
    bool exists = false;
    const QString php = folder.text(path, &exists);
    // An absent or unreadable cache leaves the settings, their origin, the style and the templates
    // folder untouched.
    if (!exists)
        return;
    // A setting PHP computes ($cfg_cmspath.'/templets') is still a name {dede:global} prints.
    QStringList names;
    const QHash<QString, QString> values = phpSettings(php, &names);
    // Readable and computed names are joined with no repeats between them; values are not kept,
    // and each setting's second field is left empty.
    names += values.keys();
    std::sort(names.begin(), names.end());
    for (const QString& name : names)
        site->settings.append({name, {}});
    site->settingsFrom = {{FactOrigin::File, path}};
    // Style and templates folder change only when the cache gives them a non-empty plain value.
    if (const QString style = values.value(u"cfg_df_style"_s); !style.isEmpty())
        site->style = style;
    if (const QString templates = values.value(u"cfg_templets_dir"_s); !templates.isEmpty())
        site->templatesFolder = templates;
}

// The names DedeCMS sets before any setting is read: the database's in data/common.inc.php,
// the addresses include/common.inc.php computes ($cfg_templeturl = $cfg_mainsite...). Only
// the names are kept.
void readProgramSettings(SiteFolder& folder, SiteKnowledge* site)
{
    QStringList names;
    for (const QString& file : {u"data/common.inc.php"_s, u"include/common.inc.php"_s}) {
        QStringList computed;
        // A missing file yields empty text and so no names; both readable and computed names are
        // taken.
        names += phpSettings(folder.text(file), &computed).keys();
        names += computed;
    }
    std::sort(names.begin(), names.end());
    // A name set in both files appears once.
    names.removeDuplicates();
    site->programSettings = names;
}

void readCatalogCache(SiteFolder& folder, SiteKnowledge* site)
{
    const QString path = u"data/cache/inc_catalog_base.inc"_s;
    bool exists = false;
    const QByteArray cache = folder.bytes(path, &exists);
    if (!exists)
        return;
    QStringList problems;
    // The cache replaces any categories; the database read later replaces them again if arctype
    // can be read.
    site->categories = catalogCategories(cache, &problems);
    for (const QString& problem : problems)
        folder.problem(path, problem);
    site->categoriesFrom = {{FactOrigin::File, path}};
}

void readFunctions(SiteFolder& folder, SiteKnowledge* site)
{
    // extend.func.php is always tried, and each autoloaded helper adds its own file; files not
    // read add neither functions nor an origin.
    QStringList files{u"include/extend.func.php"_s};
    for (const QString& helper : autoloadedHelpers(folder.text(u"data/helper.inc.php"_s)))
        files.append(u"include/helpers/%1.helper.php"_s.arg(helper));
    for (const QString& file : files) {
        bool exists = false;
        const QString php = folder.text(file, &exists);
        if (!exists)
            continue;
        site->functions += phpFunctions(php);
        site->functionsFrom.append({FactOrigin::File, file});
    }
    // A function defined in several files is listed once, at its first place.
    site->functions.removeDuplicates();
}

void readTags(SiteFolder& folder, SiteKnowledge* site)
{
    const QString taglib = u"include/taglib"_s;
    const QString suffix = u".lib.php"_s;
    for (const QString& file : folder.files(taglib, suffix)) {
        bool exists = false;
        const QString path = taglib + u'/' + file;
        const QString php = folder.text(path, &exists);
        if (exists)
            site->tags.append({file.chopped(suffix.size()), tagAttributes(php)});
    }
    // The origin is the folder itself, set only when at least one tag file was read.
    if (!site->tags.isEmpty())
        site->tagsFrom = {{FactOrigin::File, taglib + u'/'}};
}

} // namespace

QString findSiteRoot(const QString& path)
{
    QFileInfo start(path);
    QString folder = QDir::cleanPath(start.absoluteFilePath());
    // A file path starts the search at the folder that holds it.
    if (!start.isDir())
        folder = QFileInfo(folder).path();
    for (;;) {
        // A root needs both common.inc.php files, so a folder with only one of them is passed
        // over.
        if (QFileInfo(folder + u"/include/common.inc.php"_s).isFile() &&
            QFileInfo(folder + u"/data/common.inc.php"_s).isFile())
            return folder;
        const QString parent = QFileInfo(folder).path();
        // At the file system root the parent is the folder itself, which ends the walk with no
        // site.
        if (parent == folder)
            return {};
        folder = parent;
    }
}

SiteLocator::SiteLocator(QString givenRoot, NamedBy namedBy, NoSite noSite)
    : m_givenRoot(std::move(givenRoot)), m_namedBy(std::move(namedBy)), m_noSite(std::move(noSite))
{
}

QString SiteLocator::rootFor(const QString& folder)
{
    // A given root is returned for every folder, and an empty folder gets it too, even when it is
    // empty.
    if (!m_givenRoot.isEmpty() || folder.isEmpty())
        return m_givenRoot;
    // Results are cached per folder, empty ones included, so m_namedBy and the upward walk run
    // once per folder.
    if (const auto known = m_roots.constFind(folder); known != m_roots.cend())
        return *known;
    QString root;
    const Named named = m_namedBy(folder);
    // With no name given, the search starts from the folder itself; with a name, only its resolved
    // path is searched, and an unresolved name means no site.
    if (named.given.isEmpty()) {
        root = findSiteRoot(folder);
    } else {
        root = named.resolved.isEmpty() ? QString() : findSiteRoot(named.resolved);
        // m_noSite is called once per given name, however many folders use it.
        if (root.isEmpty() && !m_saidNoSite.contains(named.given)) {
            m_saidNoSite.insert(named.given);
            m_noSite(named.given);
        }
    }
    m_roots.insert(folder, root);
    return root;
}

SiteKnowledge readSite(const QString& root, const SiteReadOptions& options)
{
    SiteKnowledge site;
    site.root = root;
    // Stock models and flags are the fallback, and the database replaces them when its tables can
    // be read.
    site.models = stockModels();
    site.modelsFrom = {{FactOrigin::Stock, {}}};
    site.flags = stockFlags();
    site.flagsFrom = {{FactOrigin::Stock, {}}};
    SiteFolder folder(root, &site);

    readSettingsCache(folder, &site);
    readProgramSettings(folder, &site);
    readCatalogCache(folder, &site);
    readFunctions(folder, &site);
    readTags(folder, &site);

    const QString commonInc = u"data/common.inc.php"_s;
    bool exists = false;
    const DatabaseSettings settings = databaseSettings(folder.text(commonInc, &exists));
    // A missing common.inc.php and settings with a problem both mean NotConfigured; only the
    // second adds a problem line.
    if (!exists) {
        site.database.outcome = DatabaseReport::NotConfigured;
    } else if (!settings.problem.isEmpty()) {
        folder.problem(commonInc, settings.problem);
        site.database.outcome = DatabaseReport::NotConfigured;
    } else if (!options.readDatabase) {
        site.database.outcome = DatabaseReport::Skipped;
    } else {
        readSiteDatabase(settings, &site, options.databaseTimeoutSeconds);
    }
    site.index();
    return site;
}
