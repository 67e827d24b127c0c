#include "dedecms/rules/Rules.h"

#include "dedecms/Spelling.h"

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
    const SiteKnowledge* site = context.site();
    if (const SiteModel* model = site && readFromSite(site->modelsFrom)
                                     ? site->model(QString::fromUtf8(channel).trimmed().toInt())
                                     : nullptr)
        for (const QString& column : addonColumns(*model))
            if (!columns.contains(column.toUtf8()))
                columns.append(column.toUtf8());
    if (columns.isEmpty())
        return false; // a custom model, and its site not known
    const AttributeView* attribute = tag.attribute("addfields");
    for (const QByteArray& item : addfields.toByteArray().split(',')) {
        const QByteArray name = item.trimmed();
        if (name.isEmpty() || columns.contains(name))
            continue;
        context.report(Rule::UnknownAddfield, attribute->valueSpan, [&] {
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
        return true;
    }
    return false;
}
