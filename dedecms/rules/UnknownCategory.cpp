/*
 * Reports a typeid id for which the user's site has no category, once the site's categories were
 * read. checkUnknownCategory walks the comma items of the value and stops at the first missing id.
 * The diagnostic, built only when reported, lists the ids closest to it together with each one's
 * category path.
 */
#include "dedecms/rules/Rules.h"

using namespace Qt::Literals::StringLiterals;

const CheckRule& unknownCategoryRule()
{
    static const CheckRule rule{
        Rule::UnknownCategory, "unknown-category", Severity::Warning, u"站点没有这个栏目"_s,
        uR"txt(typeid 指定从哪个栏目（及其下级栏目）取内容。站点没有这个 id 的栏目时，DedeCMS 照样拿它去查，
一条也查不到：只写了这一个 id 的标签输出为空，写了几个 id 时这一个不起作用。
只有知道站点时才检查：模板在站点文件夹里（或用 --site 指定），栏目取自站点的数据库或
data/cache/inc_catalog_base.inc。提示里列出 id 最接近的栏目和它们的位置。

例：{dede:arclist typeid='99'}…{/dede:arclist}（站点没有栏目 99）
改：typeid 写成站点里的栏目 id，Quarnel --site-info 列出全部栏目。)txt"_s};
    return rule;
}

void checkUnknownCategory(CheckContext& context, const AttributeView& typeids)
{
    const SiteKnowledge* site = context.site();
    // With no site, or with categories not read from the site, nothing is judged.
    if (!site || !readFromSite(site->categoriesFrom))
        return;
    // A lone id empties the tag, while one among several only drops out; this decides the message
    // wording.
    const bool oneItem = !typeids.value.contains(',');
    // Only the first id the site lacks is reported.
    everyCommaItem(typeids.value, [&](QByteArrayView item) {
        // An item wholeNumber cannot read becomes 0, and any id at or below 0 is passed over just
        // like one the site has.
        const int id = wholeNumber(item).value_or(0);
        if (id <= 0 || site->category(id))
            return true;
        context.report(Rule::UnknownCategory, typeids.valueSpan, [&] {
            QList<int> ids;
            for (const SiteCategory& category : site->categories)
                ids.append(category.id);
            QStringList closest;
            // closestIds picks from every category id; a site with no categories yields an empty
            // list and the "no categories yet" wording.
            for (int near : closestIds(id, ids))
                closest.append(QString::number(near) + u' ' + categoryPath(*site, near));
            return Diagnostic{
                .message =
                    u"站点没有 id 为 "_s + QString::number(id) +
                    u" 的栏目：DedeCMS 按它查不到任何内容，"_s +
                    (oneItem ? u"这个标签输出为空。"_s : u"typeid 里的这一项不起作用。"_s) +
                    (closest.isEmpty() ? u"站点还没有栏目。"_s
                                       : u"最接近的栏目："_s + closest.join(u'、') + u"。"_s)};
        });
        return false;
    });
}
