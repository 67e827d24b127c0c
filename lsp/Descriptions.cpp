/*
 * Turns the template knowledge tables and an optional site into what completion and hover show:
 * value lists with meanings, field and setting lists, and Markdown descriptions. allowedValues
 * resolves an attribute's value sets by name; NamedFields merges field rows across contexts,
 * dropping repeated names and adding site model fields when a row stands for them; forPeople
 * rewrites table pointers in meaning texts before they are shown. attributeDescription calls
 * allowedValues, so hover lists the same fixed values completion falls back to.
 */
#include "lsp/Descriptions.h"

#include <QRegularExpression>
#include <QSet>

using namespace Qt::Literals::StringLiterals;

namespace {

const TemplateKnowledge& knowledge()
{
    return TemplateKnowledge::instance();
}

// values.tsv names its sets by tag and attribute ("arclist_orderby") or by attribute alone
// ("flag", "orderway"); a few attributes share another's set.
QStringList valueSetsOf(const TagInfo& tag, const QByteArray& attribute)
{
    const QString name = QString::fromUtf8(tag.name);
    const QString own = QString::fromUtf8(attribute);
    // Candidates in order, tag-specific set first: arclist and orderby give arclist_orderby, then
    // orderby.
    QStringList sets{name + u'_' + own, own};
    // Some attributes borrow another set: sort the tag's orderby set, noflag and att the flag set,
    // channelid channel_id, and att puts att_number first.
    if (attribute == "sort")
        sets.append(name + u"_orderby"_s);
    if (attribute == "noflag" || attribute == "att")
        sets.append(u"flag"_s);
    if (attribute == "att")
        sets.prepend(u"att_number"_s);
    if (attribute == "channelid")
        sets.append(u"channel_id"_s);
    const QStringList known = knowledge().valueSets();
    // Names with no loaded set are dropped, so the list may be empty.
    sets.removeIf([&](const QString& set) { return !known.contains(set); });
    return sets;
}

// Rows that describe a kind of value rather than a value to write.
bool isPlaceholder(const QString& value)
{
    return value == u"*" || value == u"(empty)" || value == u"数字" || value == u"逗号分隔";
}

QString formText(TagForm form, const QByteArray& name)
{
    const QString endTag = u"`{/dede:%1}`"_s.arg(QString::fromUtf8(name));
    switch (form) {
    case TagForm::Block:
        return u"块标签，以 %1 结束"_s.arg(endTag);
    case TagForm::Single:
        return u"单标签，以 `/}` 结束"_s;
    case TagForm::Either:
        break;
    }
    // Only the either form reaches here, through the break above; its text names both endings.
    return u"块标签（以 %1 结束，内层为每行模板）或单标签（`/}`，用默认模板）"_s.arg(endTag);
}

// fields.tsv's rows that stand for whatever fields a channel model has.
bool isModelFields(const FieldInfo& field)
{
    return field.open == u"model" || field.open == u"addfields";
}

// The fields named in some of fields.tsv's contexts, each once; where a context stands for a
// channel model's own fields too (a document or list page, arclist's addfields), those of
// the user's site's models.
class NamedFields
{
public:
    explicit NamedFields(const SiteKnowledge* site) : m_site(site) {}

    void add(const QList<FieldInfo>& from)
    {
        for (const FieldInfo& field : from) {
            // Generic rows ("列名": any column of the query) name no field to write.
            if (field.name.isEmpty() || uchar(field.name.front()) >= 0x80) {
                m_modelFields = m_modelFields || isModelFields(field);
                continue;
            }
            add(field.name, forPeople(field.meaning), field.source);
        }
    }

    QList<FieldInfo> take()
    {
        // Model fields are added only with a site and only after all table rows, so a table row
        // wins over a site field of the same name.
        if (m_site && m_modelFields)
            for (const SiteModel& model : m_site->models)
                for (const SiteField& field : model.fields)
                    add(field.name.toUtf8(), u"%1（%2）"_s.arg(field.itemName, model.name),
                        model.addonTable + u'.' + field.name);
        return std::move(m_fields);
    }

private:
    void add(const QByteArray& name, const QString& meaning, const QString& source)
    {
        // First occurrence wins: a later row with the same name, even with another meaning, is
        // dropped.
        if (m_seen.contains(name))
            return;
        m_seen.insert(name);
        m_fields.append({name, meaning, source, {}});
    }

    const SiteKnowledge* m_site;
    bool m_modelFields = false;
    QList<FieldInfo> m_fields;
    QSet<QByteArray> m_seen;
};

} // namespace

QString forPeople(const QString& tableText)
{
    // Text without '.tsv' is returned unchanged, skipping the regular expressions.
    if (!tableText.contains(u".tsv"))
        return tableText;
    static const QRegularExpression valuesNote(u"（见values\\.tsv[^）]*）"_s);
    static const QRegularExpression values(u"见values\\.tsv( [a-z_]+)?"_s);
    static const QRegularExpression tags(u"见tags\\.tsv ([a-z]+)"_s);
    static const QRegularExpression fields(u"字段表见fields\\.tsv"_s);
    // Any other pointer to a table says nothing to a person: dropped with its comma.
    static const QRegularExpression otherTable(u"[，；]?见[a-z_]+\\.tsv"_s);
    // Order matters: the bracketed values note goes whole before the bare values pointer is
    // rewritten, and any pointer left after the three rewrites is removed last with a comma or
    // semicolon before it.
    QString text = tableText;
    text.remove(valuesNote);
    text.replace(values, u"见补全列表中的可选值"_s);
    // The captured tag name is kept, so a pointer to tags.tsv arclist becomes one to the
    // {dede:arclist} description.
    text.replace(tags, u"见 {dede:\\1} 标签的说明"_s);
    text.replace(fields, u"字段见 {dede:field. 之后的补全列表"_s);
    text.remove(otherTable);
    return text;
}

QList<NamedValue> allowedValues(const TagInfo& tag, const AttributeInfo& attribute)
{
    // Sets and meanings are looked up under the attribute-giving tag, not the tag as written.
    const TagInfo& owner = *knowledge().attributesOf(&tag);
    const QStringList sets = valueSetsOf(owner, attribute.name);
    // Searches the sets in order and takes the first row with this value; a value found in none
    // gets an empty meaning.
    const auto meaningOf = [&](const QString& value) {
        for (const QString& set : sets)
            for (const ValueInfo& info : knowledge().valueSet(set))
                if (info.value == value)
                    return info.meaning;
        return QString();
    };
    QList<NamedValue> values;
    // An attribute's own value list wins; only without one is the first known set listed, minus
    // its placeholder rows.
    if (!attribute.values.isEmpty()) {
        for (const QString& value : attribute.values)
            values.append({value, forPeople(meaningOf(value))});
        return values;
    }
    if (!sets.isEmpty())
        for (const ValueInfo& info : knowledge().valueSet(sets.first()))
            if (!isPlaceholder(info.value))
                values.append({info.value, forPeople(info.meaning)});
    return values;
}

QList<FieldInfo> pageFields(const SiteKnowledge* site)
{
    NamedFields fields(site);
    for (const QString& context : knowledge().fieldContexts())
        if (context.startsWith(u"page:"))
            fields.add(knowledge().fields(context));
    return fields.take();
}

QList<NamedValue> globalVariables(const SiteKnowledge* site)
{
    QList<NamedValue> stock;
    for (const ValueInfo& info : knowledge().valueSet(u"global_var"_s))
        if (!isPlaceholder(info.value))
            stock.append({info.value, forPeople(info.meaning)});
    if (!site)
        return stock;
    QList<NamedValue> variables;
    QSet<QString> seen;
    // Site settings come first, in the site's order; one with no description borrows the stock
    // meaning of the same name.
    for (const SiteSetting& setting : site->settings) {
        QString meaning = setting.description;
        for (const NamedValue& known : std::as_const(stock))
            if (meaning.isEmpty() && known.value == setting.name)
                meaning = known.meaning;
        variables.append({setting.name, meaning});
        seen.insert(setting.name);
    }
    // Then each stock variable the site does not define, so no stock name repeats a site setting.
    for (const NamedValue& known : std::as_const(stock))
        if (!seen.contains(known.value))
            variables.append(known);
    return variables;
}

QList<NamedValue> siteValues(const SiteKnowledge& site, QByteArrayView attribute)
{
    QList<NamedValue> values;
    if (attribute == "typeid") {
        for (const SiteCategory& category : site.categories) {
            const SiteModel* model = site.model(category.modelId);
            // The value is the category id as text; the label adds the model name only when the
            // model is found.
            values.append({QString::number(category.id),
                           model ? u"%1 · %2"_s.arg(categoryPath(site, category.id), model->name)
                                 : categoryPath(site, category.id),
                           categoryDescription(site, category)});
        }
    } else if (attribute == "channelid") {
        for (const SiteModel& model : site.models)
            values.append({QString::number(model.id), u"%1（%2）"_s.arg(model.name, model.nid)});
    } else if (attribute == "flag") {
        for (const SiteFlag& flag : site.flags)
            values.append({flag.letter, flag.name});
    }
    return values;
}

QString categoryDescription(const SiteKnowledge& site, const SiteCategory& category)
{
    QString text = u"**%1**（typeid %2）"_s.arg(categoryPath(site, category.id)).arg(category.id);
    if (const SiteModel* model = site.model(category.modelId))
        text +=
            u"\n\n模型：%1（channelid %2，%3）"_s.arg(model->name).arg(model->id).arg(model->nid);
    if (!category.listTemplate.isEmpty())
        text += u"\n\n列表模板：`%1`"_s.arg(category.listTemplate);
    return text;
}

QList<FieldInfo> blockFields(const QByteArray& tagName, const SiteKnowledge* site)
{
    NamedFields fields(site);
    // Contexts are merged in order, so an earlier context's meaning wins for a shared field name.
    for (const QString& context : knowledge().fieldContextsOf(tagName))
        fields.add(knowledge().fields(context));
    return fields.take();
}

QString tagDescription(const TagInfo& tag)
{
    QString text = u"**{dede:%1}** %2\n\n%3"_s.arg(
        QString::fromUtf8(tag.name), forPeople(tag.meaning), formText(tag.form, tag.name));
    // Alias and page-kind lines follow only when present.
    if (!tag.aliasOf.isEmpty())
        text += u"\n\n等同 `%1`"_s.arg(QString::fromUtf8(tag.aliasOf));
    if (!tag.where.isEmpty())
        text += u"\n\n适用页面：%1"_s.arg(tag.where.join(u", "_s));
    return text;
}

QString attributeDescription(const TagInfo& tag, const AttributeInfo& attribute)
{
    QString text =
        u"**%1**（%2）%3"_s.arg(QString::fromUtf8(attribute.name), QString::fromUtf8(tag.name),
                                forPeople(attribute.meaning));
    if (!attribute.defaultValue.isEmpty())
        text += u"\n\n默认值：`%1`"_s.arg(attribute.defaultValue);
    const QList<NamedValue> values = allowedValues(tag, attribute);
    if (!values.isEmpty()) {
        text += u"\n\n可选值："_s;
        for (const NamedValue& value : values)
            text += u"\n- `%1` %2"_s.arg(value.value, value.meaning);
    }
    return text;
}

QString fieldDescription(const FieldInfo& field)
{
    QString text = u"**%1** %2"_s.arg(QString::fromUtf8(field.name), field.meaning);
    // An empty source adds no line.
    if (!field.source.isEmpty())
        text += u"\n\n来源：`%1`"_s.arg(field.source);
    return text;
}
