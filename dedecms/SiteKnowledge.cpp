/*
 * Answers the lookups of SiteKnowledge and SiteModel, and the free functions declared beside them.
 * Each lookup goes through a QHash or NameTable that index() builds from a list. It falls back to
 * a linear search of that list when the index's size differs from the list's size. index() also
 * resolves every category's three template settings into paths below the templates folder and
 * records, per path, the ascending ids of the models using it; modelsServedBy and modelsOfTemplate
 * read that map. The rest builds the stock models and flags, the database summary, category paths
 * and near-name or near-id suggestions.
 */
#include "dedecms/SiteKnowledge.h"

#include "dedecms/Spelling.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <algorithm>
#include <cstdlib>
#include <type_traits>

using namespace Qt::Literals::StringLiterals;

namespace {

// A template as a path below the templates folder ("default/list_article.htm"): from a
// file's path, empty when it lies elsewhere.
QString templateBelowFolder(const SiteKnowledge& site, const QString& templateFile)
{
    // The trailing '/' makes the prefix test stop at a folder boundary, so "/site/templetsX/a.htm"
    // does not match "/site/templets/". cleanPath also merges the "//" that root + '/' +
    // "/templets" gives. mid() then leaves a key such as "default/list_article.htm".
    const QString templates = QDir::cleanPath(site.root + u'/' + site.templatesFolder) + u'/';
    const QString file = QDir::cleanPath(QFileInfo(templateFile).absoluteFilePath());
    return file.startsWith(templates) ? file.mid(templates.size()) : QString();
}

// From a category's setting: "{style}/list_article.htm", "/default/list_article.htm".
QString templateNamed(const SiteKnowledge& site, const QString& setting)
{
    // With style "default", "{style}/list_article.htm" becomes "default/list_article.htm". Leading
    // slashes are removed so "/default/list_article.htm" gives the same key, matching what
    // templateBelowFolder returns for the file.
    QString name = QString(setting).replace(u"{style}"_s, site.style).trimmed();
    while (name.startsWith(u'/'))
        name.remove(0, 1);
    return QDir::cleanPath(name);
}

// The indexes' key for a name: the bytes a template holds are used as they are, without a
// copy; a QString is encoded.
QByteArray nameKey(QAnyStringView name)
{
    // visit() calls the lambda with the view's real type. Only a UTF-8 view is wrapped with
    // fromRawData, so its result is valid only while the viewed text lives. Latin-1 and UTF-16
    // views are converted to owned UTF-8.
    return name.visit([](auto text) {
        if constexpr (std::is_same_v<decltype(text), QUtf8StringView>)
            return QByteArray::fromRawData(reinterpret_cast<const char*>(text.data()), text.size());
        else
            return text.toString().toUtf8();
    });
}

// Through the index when it covers the list, else (a list changed since it was indexed)
// by searching it.
template <typename T, typename Key, typename Matches>
const T* findIndexed(const QList<T>& items, const QHash<Key, qsizetype>& at, const Key& key,
                     Matches matches)
{
    // The index was built from the list at the last index(). A different size means it no longer
    // describes the list, so `matches` is run over the items in order and the first hit is
    // returned.
    if (at.size() != items.size()) {
        const auto found = std::find_if(items.begin(), items.end(), matches);
        return found == items.end() ? nullptr : &*found;
    }
    const qsizetype i = at.value(key, -1);
    // Absent keys give -1, and any position outside the list gives null rather than an element.
    return i >= 0 && i < items.size() ? &items[i] : nullptr;
}

template <typename T>
const T* findNamed(const QList<T>& items, const NameTable& at, QAnyStringView name,
                   const QString& (*nameOf)(const T&))
{
    // QAnyStringView::equal compares across encodings, so UTF-8 bytes from a template match a
    // QString name. Letter case counts.
    if (at.size() != items.size()) {
        const auto found = std::find_if(items.begin(), items.end(), [&](const T& item) {
            return QAnyStringView::equal(nameOf(item), name);
        });
        return found == items.end() ? nullptr : &*found;
    }
    const qsizetype i = at.find(nameKey(name));
    return i >= 0 && i < items.size() ? &items[i] : nullptr;
}

template <typename T, typename KeyOf>
QHash<std::invoke_result_t<KeyOf, const T&>, qsizetype> positions(const QList<T>& items,
                                                                  KeyOf keyOf)
{
    // QHash::insert replaces an earlier value, so a duplicate id leaves the hash smaller than the
    // list. Every later lookup in that list then takes the search, which finds the first item with
    // that id.
    QHash<std::invoke_result_t<KeyOf, const T&>, qsizetype> at;
    for (qsizetype i = 0; i < items.size(); ++i)
        at.insert(keyOf(items[i]), i);
    return at;
}

int modelId(const SiteModel& model)
{
    return model.id;
}
int categoryId(const SiteCategory& category)
{
    return category.id;
}
// These are named functions rather than lambdas so that findNamed and namePositions can deduce T
// from the function pointer type; deduction does not look through a lambda's conversion.
const QString& fieldName(const SiteField& field)
{
    return field.name;
}
const QString& flagLetter(const SiteFlag& flag)
{
    return flag.letter;
}
const QString& settingName(const SiteSetting& setting)
{
    return setting.name;
}
const QString& tagName(const SiteTag& tag)
{
    return tag.name;
}

// The first of equal names is the one found, as a search of the list would find it.
template <typename T>
NameTable namePositions(const QList<T>& items, const QString& (*nameOf)(const T&))
{
    // A repeated name is not counted by NameTable, so its size falls below the list's and
    // findNamed searches that list instead.
    NameTable at;
    for (qsizetype i = 0; i < items.size(); ++i)
        at.insert(nameOf(items[i]).toUtf8(), i);
    return at;
}

QByteArray lowerAscii(QAnyStringView name)
{
    // "MyFunc" and "myfunc" both become "myfunc", so lookups ignore ASCII letter case as PHP does
    // for function names.
    return nameKey(name).toLower();
}

} // namespace

const SiteField* SiteModel::field(QAnyStringView name) const
{
    return findNamed(fields, fieldAt, name, fieldName);
}

const SiteModel* SiteKnowledge::model(int id) const
{
    return findIndexed(models, modelAt, id,
                       [id](const SiteModel& model) { return model.id == id; });
}

const SiteCategory* SiteKnowledge::category(int id) const
{
    return findIndexed(categories, categoryAt, id,
                       [id](const SiteCategory& category) { return category.id == id; });
}

const SiteFlag* SiteKnowledge::flag(QAnyStringView letter) const
{
    return findNamed(flags, flagAt, letter, flagLetter);
}

const SiteSetting* SiteKnowledge::setting(QAnyStringView name) const
{
    return findNamed(settings, settingAt, name, settingName);
}

const SiteTag* SiteKnowledge::tag(QAnyStringView name) const
{
    return findNamed(tags, tagAt, name, tagName);
}

bool SiteKnowledge::printsSetting(QAnyStringView name) const
{
    // Either table being stale sends both questions to a search. setting() checks its own index
    // again, and programSettings is compared case-sensitively.
    if (settingAt.size() != settings.size() || programSettingNames.size() != programSettings.size())
        return setting(name) ||
               std::any_of(programSettings.begin(), programSettings.end(),
                           [&](const QString& set) { return QAnyStringView::equal(set, name); });
    // One key serves both tables. programSettingNames stores 0 for each name, since only
    // membership is asked.
    const QByteArray key = nameKey(name);
    return settingAt.contains(key) || programSettingNames.contains(key);
}

void SiteKnowledge::index()
{
    // Every table is rebuilt from the lists as they are now. Each model's field table is stored in
    // that model, not in modelAt.
    modelAt = positions(models, modelId);
    for (SiteModel& model : models)
        model.fieldAt = namePositions(model.fields, fieldName);
    categoryAt = positions(categories, categoryId);
    flagAt = namePositions(flags, flagLetter);
    settingAt = namePositions(settings, settingName);
    tagAt = namePositions(tags, tagName);
    // NameTable has no clear(), so a fresh table replaces it.
    programSettingNames = {};
    for (const QString& name : std::as_const(programSettings))
        programSettingNames.insert(name.toUtf8(), 0);
    // Names differing only in case collapse in the set, leaving it smaller than `functions`.
    // definesFunction then scans the list instead.
    lowerFunctionNames.clear();
    for (const QString& name : std::as_const(functions))
        lowerFunctionNames.insert(lowerAscii(name));
    modelsByTemplate.clear();
    // Most categories name the same few templates: each setting is resolved once.
    QHash<QString, QString> named;
    // Every category adds all three of its settings, so the map ends up non-empty whenever there
    // are categories. modelsServedBy relies on this to tell an indexed site from one that was not.
    for (const SiteCategory& category : std::as_const(categories))
        for (const QString* used :
             {&category.indexTemplate, &category.listTemplate, &category.articleTemplate}) {
            auto name = named.find(*used);
            if (name == named.end())
                name = named.insert(*used, templateNamed(*this, *used));
            // operator[] creates an empty list for a template seen the first time.
            QList<int>& models = modelsByTemplate[*name];
            if (!models.contains(category.modelId))
                models.insert(std::lower_bound(models.begin(), models.end(), category.modelId),
                              category.modelId);
        }
}

QString DatabaseReport::summary() const
{
    // Database, place and user are formatted once for the cases that name them. UnknownDatabase
    // uses place and database separately.
    const QString where = u"%1（%2，用户 %3）"_s.arg(database, place, user);
    switch (outcome) {
    case NotConfigured:
        return u"没有读取数据库：data/common.inc.php 没有给出可用的数据库设置"_s;
    case Skipped:
        return u"没有读取数据库（--no-database）"_s;
    case Reached:
        return u"已读取数据库 %1，表前缀 %2，字符集 %3"_s.arg(where, prefix, charset);
    case PartlyRead:
        return u"已连接数据库 %1，但有表读不出：%2"_s.arg(where, detail);
    case Refused:
        return u"连不上数据库 %1：那里没有数据库服务器在运行（%2）"_s.arg(where, detail);
    case WrongPassword:
        return u"数据库 %1拒绝登录：用户名或密码不对（%2）"_s.arg(where, detail);
    case UnknownDatabase:
        return u"数据库服务器 %1 上没有名为 %2 的数据库，或用户 %3 无权使用它"_s.arg(
            place, database, user);
    case TimedOut:
        return u"数据库 %1没有应答，已超时（%2）"_s.arg(where, detail);
    case UnsafePrefix:
        return u"没有查询数据库：表前缀 \"%1\" 只能由字母、数字和下划线组成"_s.arg(prefix);
    case NoDriver:
        return u"没有读取数据库：缺少 Qt 的 MySQL 驱动（Debian 上请安装 libqt6sql6-mysql）"_s;
    case Failed:
        break;
    }
    // Failed breaks out of the switch to this generic line, which carries `detail`.
    return u"读取数据库 %1失败：%2"_s.arg(where, detail);
}

QList<SiteModel> stockModels()
{
    const auto model = [](int id, const char* nid, const QString& name, const char* table) {
        SiteModel stock;
        stock.id = id;
        stock.nid = QString::fromLatin1(nid);
        stock.name = name;
        stock.addonTable = QString::fromLatin1(table);
        return stock;
    };
    return {
        model(1, "article", u"普通文章"_s, "dede_addonarticle"),
        model(2, "image", u"图片集"_s, "dede_addonimages"),
        model(3, "soft", u"软件"_s, "dede_addonsoft"),
        model(6, "shop", u"商品"_s, "dede_addonshop"),
        model(-1, "spec", u"专题"_s, "dede_addonspec"),
        model(-8, "infos", u"分类信息"_s, "dede_addoninfos"),
    };
}

QList<SiteFlag> stockFlags()
{
    return {{u"h"_s, u"头条"_s}, {u"c"_s, u"推荐"_s}, {u"f"_s, u"幻灯"_s}, {u"a"_s, u"特荐"_s},
            {u"s"_s, u"滚动"_s}, {u"b"_s, u"加粗"_s}, {u"p"_s, u"图片"_s}, {u"j"_s, u"跳转"_s}};
}

QString categoryPath(const SiteKnowledge& site, int categoryId)
{
    // The walk goes from the category up its parent links and prepends each name, so the root
    // comes first. For category 5 "公司动态" under 2 "新闻中心", with no category 0, the result is "新闻中心 ›
    // 公司动态". It stops when category() gives null or an id repeats.
    QStringList names;
    QSet<int> seen; // a parent loop in a hand-edited table must not hang
    for (const SiteCategory* category = site.category(categoryId);
         category && !seen.contains(category->id); category = site.category(category->parentId)) {
        seen.insert(category->id);
        names.prepend(category->name);
    }
    return names.join(u" › "_s);
}

QList<int> modelsServedBy(const SiteKnowledge& site, const QString& templateFile)
{
    const QString name = templateBelowFolder(site, templateFile);
    if (name.isEmpty())
        return {};
    // An empty map with categories present means index() was never run. In that case a copy is
    // indexed on every call, so each call copies the whole site.
    if (!site.modelsByTemplate.isEmpty() || site.categories.isEmpty())
        return site.modelsByTemplate.value(name);
    SiteKnowledge indexed = site; // not indexed: made by hand
    indexed.index();
    return indexed.modelsByTemplate.value(name);
}

bool readFromSite(const QList<FactOrigin>& from)
{
    // An empty list, or one holding only Stock origins, gives false.
    return std::any_of(from.begin(), from.end(),
                       [](const FactOrigin& origin) { return origin.kind != FactOrigin::Stock; });
}

QList<const SiteModel*> modelsOfTemplate(const SiteKnowledge& site, const QString& templateFile,
                                         int channelId)
{
    QList<const SiteModel*> models;
    if (!readFromSite(site.modelsFrom))
        return models;
    // A named channel decides alone: its model if the site has it, otherwise none, whatever
    // templates it serves.
    if (channelId != 0) {
        if (const SiteModel* model = site.model(channelId))
            models.append(model);
        return models;
    }
    for (int id : modelsServedBy(site, templateFile))
        if (const SiteModel* model = site.model(id))
            models.append(model);
    return models;
}

bool definesFunction(const SiteKnowledge& site, QAnyStringView name)
{
    // The set answers only when it matches the list one to one. Otherwise each defined name is
    // compared ignoring case.
    if (site.lowerFunctionNames.size() == site.functions.size())
        return site.lowerFunctionNames.contains(lowerAscii(name));
    return std::any_of(site.functions.begin(), site.functions.end(), [&](const QString& defined) {
        return QAnyStringView::compare(name, defined, Qt::CaseInsensitive) == 0;
    });
}

QStringList closestNames(const QString& wanted, const QStringList& candidates, int count)
{
    // "titel" has length 5, so two edits are allowed, and "title" is kept at distance 2. A
    // candidate equal to `wanted` has distance 0 and is kept first.
    const qsizetype allowed = editsAllowed(wanted.size());
    QList<std::pair<qsizetype, QString>> scored;
    for (const QString& candidate : candidates) {
        const qsizetype distance = editDistance(wanted, candidate, allowed);
        if (distance <= allowed)
            scored.append({distance, candidate});
    }
    // A stable sort keeps the candidates' own order among equal distances.
    std::stable_sort(scored.begin(), scored.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    QStringList closest;
    for (qsizetype i = 0; i < scored.size() && i < count; ++i)
        closest.append(scored[i].second);
    return closest;
}

QList<int> closestIds(int wanted, const QList<int>& ids, int count)
{
    // By distance, then by place in the list: only the first `count` are put in order.
    QList<std::pair<qint64, qsizetype>> ranked;
    ranked.reserve(ids.size());
    for (qsizetype i = 0; i < ids.size(); ++i)
        ranked.append({std::abs(qint64(ids[i]) - wanted), i});
    // count is clamped to [0, size]; a negative count gives an empty list.
    const auto end = ranked.begin() + std::min<qsizetype>(std::max(count, 0), ranked.size());
    // Pairs compare distance first, then position. For wanted 10 with ids [12, 8, 30] and count 2,
    // the pairs are (2,0), (2,1), (20,2), giving [12, 8].
    std::partial_sort(ranked.begin(), end, ranked.end());
    QList<int> closest;
    for (auto each = ranked.begin(); each != end; ++each)
        closest.append(ids[each->second]);
    return closest;
}
