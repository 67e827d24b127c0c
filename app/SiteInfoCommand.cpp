/*
 * Builds and prints the --site-info report, and supplies the site-finding helpers other commands
 * share. runSiteInfoCommand parses the arguments, finds the site root at or above the given folder
 * and reads the site, with or without its database. siteInfoText then assembles the whole report
 * as one string from the per-section helpers, and it is written to standard output as UTF-8. The
 * category section comes from appendCategoryTree, which formats each row with categoryLine.
 */
#include "app/SiteInfoCommand.h"

#include "app/ArgumentText.h"
#include "app/ErrorOutput.h"
#include "app/FilePaths.h"
#include "resources/AppIdentity.h"
#include "site/SiteReader.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QHash>
#include <QSet>

#include <cstdio>

using namespace Qt::Literals::StringLiterals;

namespace {

// Only the first origin is tested for Stock. Every origin is named as a database table when its
// kind is Table and as a file otherwise, and the names are joined with the Chinese enumeration
// comma.
QString originText(const QList<FactOrigin>& origins)
{
    if (origins.isEmpty())
        return u"站点没有给出"_s;
    if (origins.first().kind == FactOrigin::Stock)
        return u"DedeCMS 自带（站点没有给出）"_s;
    QStringList places;
    for (const FactOrigin& origin : origins)
        places.append((origin.kind == FactOrigin::Table ? u"数据库表 "_s : u"文件 "_s) +
                      origin.name);
    return places.join(u"、"_s);
}

// Falls back to the bare number, for example "模型 7", so a category whose model id the site does
// not list still prints.
QString modelName(const SiteKnowledge& site, int id)
{
    const SiteModel* model = site.model(id);
    return model ? model->name : u"模型 %1"_s.arg(id);
}

// The kind picks one of the three names only when it is 0 to 2; any other value is shown as its
// number. Each template is listed only where that kind of category uses it: the index template for
// a cover, the list template for a list, and the article template for anything but an external
// link.
QString categoryLine(const SiteKnowledge& site, const SiteCategory& category)
{
    static const QString kinds[] = {u"列表"_s, u"封面"_s, u"外部链接"_s};
    QString line =
        u"%1 %2（%3，%4"_s.arg(category.id)
            .arg(category.name, modelName(site, category.modelId),
                 category.kind >= 0 && category.kind < 3 ? kinds[category.kind]
                                                         : u"类型 %1"_s.arg(category.kind));
    if (category.hidden)
        line += u"，隐藏"_s;
    line += u'）';
    QStringList templates;
    if (!category.indexTemplate.isEmpty() && category.kind == SiteCategory::Cover)
        templates.append(u"封面 "_s + category.indexTemplate);
    if (!category.listTemplate.isEmpty() && category.kind == SiteCategory::List)
        templates.append(u"列表 "_s + category.listTemplate);
    if (!category.articleTemplate.isEmpty() && category.kind != SiteCategory::Link)
        templates.append(u"文档 "_s + category.articleTemplate);
    if (!templates.isEmpty())
        line += u" 模板："_s + templates.join(u"，"_s);
    return line;
}

// The categories as a tree: each below its parent, an orphan or a parent loop at the top.
// Walked without recursion and indented at most 16 levels: a hand-made cache may hold a chain
// of any depth.
void appendCategoryTree(const SiteKnowledge& site, QString* text)
{
    QSet<int> ids;
    for (const SiteCategory& category : site.categories)
        ids.insert(category.id);
    QHash<int, QList<const SiteCategory*>> children;
    QList<const SiteCategory*> tops;
    for (const SiteCategory& category : site.categories) {
        // A parent id of 0, the category's own id, or an id no category has cannot hold the
        // category, so such a category starts at the top.
        if (category.parentId != 0 && category.parentId != category.id &&
            ids.contains(category.parentId))
            children[category.parentId].append(&category);
        else
            tops.append(&category);
    }
    QSet<const SiteCategory*> shown;
    // Stands in for recursion; each walk empties it, so one list serves every call of showFrom.
    QList<std::pair<const SiteCategory*, int>> pending;
    const auto showFrom = [&](const SiteCategory* start) {
        pending.append({start, 0});
        while (!pending.isEmpty()) {
            // Depth sets the indent: 2 spaces at the top and 2 more per level, capped so that
            // depth 16 and depth 40 both get 34 spaces.
            const auto [category, depth] = pending.takeLast();
            // Stops a category from appearing twice, and ends a walk that comes round a parent
            // loop again.
            if (shown.contains(category))
                continue;
            shown.insert(category);
            *text +=
                QString(2 * std::min(depth, 16) + 2, u' ') + categoryLine(site, *category) + u'\n';
            // Children are pushed last first, so they pop, and print, in the order the site lists
            // them.
            const QList<const SiteCategory*> below = children.value(category->id);
            for (auto it = below.crbegin(); it != below.crend(); ++it)
                pending.append({*it, depth + 1});
        }
    };
    for (const SiteCategory* top : tops)
        showFrom(top);
    // The categories in a parent loop all have a parent that exists, so none of them became a top.
    // This pass starts each unshown one as a top of its own; categories already shown are skipped
    // at once.
    for (const SiteCategory& category : site.categories) // in a parent loop, none is a top
        showFrom(&category);
}

// The report, in Chinese: each kind of fact, where it came from, and what could not be read.
QString siteInfoText(const SiteKnowledge& site)
{
    QString text = u"站点根目录：%1\n"_s.arg(shownArgument(site.root));
    text += u"数据库：%1\n"_s.arg(site.database.summary());

    text += u"\n来源：\n"_s;
    // Each section's label paired with the list of places its facts came from, printed in this
    // order.
    const std::pair<QString, const QList<FactOrigin>*> origins[] = {
        {u"模型"_s, &site.modelsFrom},        {u"栏目"_s, &site.categoriesFrom},
        {u"属性（flag）"_s, &site.flagsFrom}, {u"系统参数"_s, &site.settingsFrom},
        {u"函数"_s, &site.functionsFrom},     {u"标签"_s, &site.tagsFrom},
    };
    for (const auto& [what, from] : origins)
        text += u"  %1：%2\n"_s.arg(what, originText(*from));

    text += u"\n模型（%1 个）：\n"_s.arg(site.models.size());
    for (const SiteModel& model : site.models) {
        text += u"  %1 %2（%3，附加表 %4）\n"_s.arg(model.id).arg(model.name, model.nid,
                                                                  model.addonTable);
        // A field is marked as usable on list pages when the model's list fields name it.
        for (const SiteField& field : model.fields)
            text += u"    %1 %2 %3%4\n"_s.arg(
                field.name, field.itemName, field.type,
                model.listFields.contains(field.name) ? u"（列表页可用）"_s : QString());
    }

    text += u"\n栏目（%1 个）：\n"_s.arg(site.categories.size());
    appendCategoryTree(site, &text);

    text += u"\n属性（flag）：\n"_s;
    for (const SiteFlag& flag : site.flags)
        text += u"  %1 %2\n"_s.arg(flag.letter, flag.name);

    text += u"\n系统参数（%1 个）：\n"_s.arg(site.settings.size());
    for (const SiteSetting& setting : site.settings)
        text += setting.description.isEmpty()
                    ? u"  %1\n"_s.arg(setting.name)
                    : u"  %1 %2\n"_s.arg(setting.name, setting.description);

    // The functions are joined with commas on a single line, not one per line.
    text += u"\n函数（%1 个）：%2\n"_s.arg(site.functions.size()).arg(site.functions.join(u", "_s));
    text += u"\n标签（%1 个）：\n"_s.arg(site.tags.size());
    for (const SiteTag& tag : site.tags)
        text += u"  %1（%2）\n"_s.arg(tag.name, tag.attributes.join(u", "_s));

    // This section is added only when reading the site left something unread.
    if (!site.problems.isEmpty()) {
        text += u"\n没能读取的：\n"_s;
        for (const QString& problem : site.problems)
            text += u"  %1\n"_s.arg(problem);
    }
    return text;
}

} // namespace

QString noSiteText(const QString& start)
{
    return QCoreApplication::translate("CommandLine",
                                       "no DedeCMS site at or above %1 (a site's folder holds "
                                       "include/common.inc.php and data/common.inc.php)")
        .arg(shownArgument(start));
}

QString siteRootNamed(const QString& argument)
{
    // Links and ".." are resolved before the search, so the returned root is a real path. A folder
    // that cannot be resolved gives an empty root without any search.
    const QByteArray resolved = resolvedPath(bytesFromArgument(argument));
    return resolved.isEmpty() ? QString() : findSiteRoot(argumentFromBytes(resolved));
}

bool asksForSiteInfo(const QStringList& arguments)
{
    // Skips the program's path, so only the real arguments are searched, and the option counts
    // wherever it stands among them.
    return arguments.mid(1).contains(u"--site-info"_s);
}

int runSiteInfoCommand(const QStringList& arguments)
{
    const QString programName = applicationNameFromPath(arguments.value(0));
    QCommandLineParser parser;
    parser.addOptions({QCommandLineOption(u"site-info"_s), QCommandLineOption(u"no-database"_s)});
    // Parse errors and too many folders both return whatever printError returns.
    if (!parser.parse(arguments))
        return printError(programName, shownArgument(parser.errorText()));
    const QStringList folders = parser.positionalArguments();
    if (folders.size() > 1)
        return printError(programName, QCoreApplication::translate(
                                           "CommandLine", "--site-info takes one folder at most"));
    // With no folder given, the search starts at the current folder.
    const QString start = folders.value(0, u"."_s);
    const QString root = findSiteRoot(start);
    if (root.isEmpty()) {
        printError(programName, noSiteText(start));
        return 1;
    }
    SiteReadOptions options;
    options.readDatabase = !parser.isSet(u"no-database"_s);
    const QByteArray report = siteInfoText(readSite(root, options)).toUtf8();
    std::fwrite(report.constData(), 1, report.size(), stdout);
    // A failed flush of standard output, such as a full disk or a closed pipe, gives 2 instead of
    // 0.
    return std::fflush(stdout) == 0 ? 0 : 2;
}
