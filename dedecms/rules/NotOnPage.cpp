#include "dedecms/rules/Rules.h"

#include "dedecms/Spelling.h"

using namespace Qt::Literals::StringLiterals;

const CheckRule& notOnPageRule()
{
    static const CheckRule rule{
        Rule::NotOnPage, "not-on-page", Severity::Warning,
        u"这种页面不执行这个标签或没有这个字段"_s,
        uR"txt(每种页面（首页、栏目列表页、文档页、TAG 页、搜索页……）由不同的页面类生成，
它们执行的标签和 {dede:field} 提供的字段各不相同。模板的文件名决定它是哪种页面
（index.htm 首页，list_*.htm 栏目列表，article_*.htm 文档页，search.htm 搜索页……），
不属于这些名字的模板按所有页面判断，只有哪种页面都不执行时才提示。
页面不执行的标签（如文档页里的 {dede:pagelist}）和页面没有的字段输出为空。

例：栏目列表页 list_article.htm 里的 {dede:field name='typeurl'/}（列表页没有 typeurl，输出为空）
改：列表页用 {dede:type}<a href="[field:typelink/]">…</a>{/dede:type} 或 {dede:field name='typeid'/} 等它有的字段。)txt"_s};
    return rule;
}

namespace {

// What the page kinds of page_kinds.tsv are called in messages.
QString pageKindsText(const QStringList& kinds)
{
    static const QHash<QString, QString> names{
        {u"index"_s, u"首页/频道封面"_s},     {u"list"_s, u"栏目列表页"_s},
        {u"sg"_s, u"单表模型列表页"_s},       {u"article"_s, u"文档页"_s},
        {u"taglist"_s, u"TAG 列表页"_s},      {u"taglist-all"_s, u"TAG 索引页"_s},
        {u"spec"_s, u"专题列表页"_s},         {u"search"_s, u"搜索页"_s},
        {u"freelist"_s, u"自由列表页"_s},     {u"sgpage"_s, u"单页"_s},
        {u"sitemap"_s, u"站点地图"_s},        {u"rss"_s, u"RSS 页"_s},
        {u"any"_s, u"各种使用标签库的页面"_s}};
    QStringList words;
    for (const QString& kind : kinds)
        words.append(names.value(kind, kind));
    return words.join(u'、');
}

// The field contexts of fields.tsv that a page kind's `{dede:field}` reads; home pages and
// channel covers are one page kind.
QStringList pageFieldContexts(const QString& kind)
{
    if (kind == u"index")
        return {u"page:index"_s, u"page:cover"_s};
    if (kind == u"sg") // a single-table list reads the same category row as a list
        return {u"page:list"_s};
    return {u"page:"_s + kind};
}

// DedeCMS's own search and TAG pages ask {dede:field} for keywords and description, which
// the tables say those page classes do not set: judged once that is settled on a running site.
bool judgesPageFields(const QString& kind)
{
    return kind != u"search" && kind != u"taglist";
}

// The names `{dede:field}` has on this file's pages (or in a category's inner page), worked
// out once: null when they cannot be judged.
const QSet<QByteArray>* pageFieldNames(CheckContext& context, bool categoryInner)
{
    std::optional<QSet<QByteArray>>& names =
        categoryInner ? context.innerPageFields : context.pageFields;
    if (names)
        return names->isEmpty() ? nullptr : &*names;
    const TemplateKnowledge& knowledge = context.knowledge();
    QStringList contexts;
    if (categoryInner)
        contexts = {u"channelartlist(page)"_s};
    bool known = true;
    for (const QString& kind : categoryInner ? QStringList() : context.page().kinds) {
        const qsizetype before = contexts.size();
        for (const QString& fieldContext : knowledge.fieldContexts())
            for (const QString& own : pageFieldContexts(kind))
                if (fieldContext == own || fieldContext.startsWith(own + u':'))
                    contexts.append(fieldContext);
        known = known && judgesPageFields(kind) && contexts.size() > before;
    }
    names.emplace();
    if (!known)
        return nullptr; // a page whose fields are not known
    for (const QString& fieldContext : std::as_const(contexts)) {
        if (knowledge.takesAnyField(fieldContext)) {
            // A channel model's fields: the site's, where it knows the models served.
            const QSet<QByteArray>* site = context.siteModelFields({}, false);
            if (!site) {
                names->clear();
                return nullptr;
            }
            names->unite(*site);
            continue;
        }
        names->unite(knowledge.fieldNames(fieldContext));
    }
    return names->isEmpty() ? nullptr : &*names;
}

} // namespace

void checkNotOnPage(CheckContext& context, const TagView& tag, const TagInfo& info)
{
    // Tags of every library page are not judged by page: a template a site never loads as
    // such a page (a mobile search page) may hold them.
    if (info.onEveryLibraryPage || context.page().includes(info.pageBits))
        return;
    context.report(Rule::NotOnPage, CheckContext::openerSpan(tag), [&] {
        return Diagnostic{.message =
                              pageKindsText(context.page().kinds) + u"不执行 "_s +
                              context.opener(tag) + u"}（它只在"_s + pageKindsText(info.pages) +
                              u"上执行），这里输出为空。请删掉它，或换成这种页面支持的标签。"_s};
    });
}

// `{dede:field name='x'/}` and `{dede:field.x/}`: names the page kinds do not have.
void checkPageField(CheckContext& context, const TagView& tag)
{
    const AttributeView* nameAttribute = tag.attribute("name");
    if (!nameAttribute || nameAttribute->value.isEmpty() || nameAttribute->value == "array" ||
        nameAttribute->value.contains('.'))
        return;
    const bool inOwner = !context.pageOwner.isEmpty();
    if (inOwner && context.pageOwnerName != "channelartlist")
        return;
    const QSet<QByteArray>* names = pageFieldNames(context, inOwner);
    const QByteArrayView name = nameAttribute->value;
    if (!names || names->contains(QByteArray::fromRawData(name.data(), name.size())))
        return;
    const QByteArray wordingKey = context.pageOwner.toByteArray() + '\0' + name.toByteArray();
    context.reportWordedOnce(Rule::NotOnPage, nameAttribute->valueSpan, wordingKey, [&] {
        Diagnostic found{
            .message = (inOwner ? u"{dede:"_s + context.decoded(context.pageOwner) + u"} 的内层"_s
                                : pageKindsText(context.page().kinds)) +
                       u"没有字段 "_s + context.decoded(name) +
                       u"，{dede:field} 在这里输出为空。"_s};
        CheckContext::suggestRename(found, nameAttribute->valueSpan,
                                    closestName(names->values(), name), {}, {},
                                    u"请换成这种页面有的字段，或改用能取到它的标签。"_s);
        return found;
    });
}
