#include "dedecms/rules/Rules.h"

#include "dedecms/Spelling.h"

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

const CheckRule& unknownAddfieldRule()
{
    static const CheckRule rule{
        Rule::UnknownAddfield, "unknown-addfield", Severity::Warning,
        u"addfields 里的字段不在模型附加表里"_s,
        uR"txt(arclist 的 addfields 指定从频道模型附加表里多取哪些字段；名字不在这个模型的附加表里时
SQL 出错，整个列表什么也不输出。默认模型（文章 1、图集 2、软件 3、商品 6、分类信息 -8 等）
的字段可以核对；自定义模型的字段只有站点的数据库知道，读到站点的数据库时按它核对，否则不检查。

例：{dede:arclist channelid='6' addfields='jinqiu'}…{/dede:arclist}（商品模型没有 jinqiu）
改：addfields='price,trueprice'，或在后台给模型添加这个字段。)txt"_s};
    return rule;
}

// arclist's addfields with a stock channel model: a name its addon table lacks empties the
// whole list (the query fails).
bool checkUnknownAddfield(CheckContext& context, const TagView& tag, const TagInfo& attributes)
{
    if (!attributes.readsAddfields)
        return false;
    const QByteArrayView addfields = tag.value("addfields");
    if (addfields.isEmpty())
        return false;
    const QByteArrayView channel = tag.value("channelid");
    if (!isNumber(channel))
        return false;
    const QString fieldContext = u"page:article:"_s + QString::fromUtf8(channel.trimmed());
    QList<QByteArray> columns;
    for (const FieldInfo& field : context.knowledge().fields(fieldContext))
        if (field.source.startsWith(u"dede_addon"))
            columns.append(field.name);
    // The site's model: the columns every extra table has, and the model's own fields.
    const SiteKnowledge* site = context.site();
    const SiteModel* model =
        site && readFromSite(site->modelsFrom) ? site->model(channel.trimmed().toInt()) : nullptr;
    const QList<FieldInfo>& everyTable = context.knowledge().fields(u"page:article"_s);
    const auto inEveryTable = [&](const FieldInfo& field) {
        return field.source.startsWith(u"addon table.");
    };
    const auto isColumn = [&](QByteArrayView name) {
        return columns.contains(name) ||
               (model &&
                (model->field(QUtf8StringView(name)) ||
                 std::any_of(everyTable.begin(), everyTable.end(), [&](const FieldInfo& f) {
                     return f.name == name && inEveryTable(f);
                 })));
    };
    if (columns.isEmpty() && !model)
        return false; // a custom model, and its site not known
    const AttributeView* attribute = tag.attribute("addfields");
    // Only the first name the table lacks is reported.
    return !everyCommaItem(addfields, [&](QByteArrayView item) {
        const QByteArrayView name = item.trimmed();
        if (name.isEmpty() || isColumn(name))
            return true;
        context.report(Rule::UnknownAddfield, attribute->valueSpan, [&] {
            if (model) {
                for (const FieldInfo& field : everyTable)
                    if (inEveryTable(field) && !columns.contains(field.name))
                        columns.append(field.name);
                for (const SiteField& field : model->fields)
                    if (!columns.contains(field.name.toUtf8()))
                        columns.append(field.name.toUtf8());
            }
            Diagnostic found{
                .message =
                    u"addfields 里的 "_s + context.decoded(name) + u" 不是频道模型 "_s +
                    context.decoded(channel.trimmed()) +
                    u" 附加表的字段：查询出错，这个标签整个为空，什么也不输出。可用的字段："_s +
                    QString::fromUtf8(columns.join(',')) + u"。"_s};
            // Named only: which column was meant is the writer's choice.
            const QByteArray closest = closestName(columns, name);
            if (!closest.isEmpty())
                found.message += u"是否想写 "_s + QString::fromUtf8(closest) + u"？"_s;
            return found;
        });
        return false;
    });
}
