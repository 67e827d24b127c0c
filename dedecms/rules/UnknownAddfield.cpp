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

namespace {

// The columns every model's extra table has (aid, typeid, ...): the same for every template.
const QList<QByteArray>& everyTableColumns()
{
    static const QList<QByteArray> columns = [] {
        QList<QByteArray> names;
        for (const FieldInfo& field : TemplateKnowledge::instance().fields(u"page:article"_s))
            if (field.source.startsWith(u"addon table."))
                names.append(field.name);
        return names;
    }();
    return columns;
}

// The columns of a stock model's extra table by the id written (none for a custom model),
// worked out once per template and id: a page repeats the same few lists.
const QList<QByteArray>& stockColumns(CheckContext& context, QByteArrayView channel)
{
    auto& known = context.addonColumns;
    const QByteArray id = channel.trimmed().toByteArray();
    if (const auto found = known.find(id); found != known.end())
        return found->second;
    QList<QByteArray> columns;
    for (const FieldInfo& field :
         context.knowledge().fields(u"page:article:"_s + QString::fromUtf8(id)))
        if (field.source.startsWith(u"dede_addon"))
            columns.append(field.name);
    return known.emplace(id, std::move(columns)).first->second;
}

} // namespace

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
    const QList<QByteArray>& stock = stockColumns(context, channel);
    // The site's model: the columns every extra table has, and the model's own fields.
    const SiteKnowledge* site = context.site();
    const SiteModel* model = site && readFromSite(site->modelsFrom)
                                 ? site->model(wholeNumber(channel).value_or(0))
                                 : nullptr;
    const auto isColumn = [&](QByteArrayView name) {
        return stock.contains(name) || (model && (model->field(QUtf8StringView(name)) ||
                                                  everyTableColumns().contains(name)));
    };
    if (stock.isEmpty() && !model)
        return false; // a custom model, and its site not known
    const AttributeView* attribute = tag.attribute("addfields");
    // Only the first name the table lacks is reported.
    return !everyCommaItem(addfields, [&](QByteArrayView item) {
        const QByteArrayView name = item.trimmed();
        if (name.isEmpty() || isColumn(name))
            return true;
        context.report(Rule::UnknownAddfield, attribute->valueSpan, [&] {
            QList<QByteArray> columns = stock;
            if (model) {
                for (const QByteArray& column : everyTableColumns())
                    if (!columns.contains(column))
                        columns.append(column);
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
