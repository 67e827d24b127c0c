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
    QStringList sets{name + u'_' + own, own};
    if (attribute == "sort")
        sets.append(name + u"_orderby"_s);
    if (attribute == "noflag" || attribute == "att")
        sets.append(u"flag"_s);
    if (attribute == "att")
        sets.prepend(u"att_number"_s);
    if (attribute == "channelid")
        sets.append(u"channel_id"_s);
    const QStringList known = knowledge().valueSets();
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
    return u"块标签（以 %1 结束，内层为每行模板）或单标签（`/}`，用默认模板）"_s.arg(endTag);
}

// fields.tsv's generic rows ("列名": any column of the query) name no field to write.
void appendNamedFields(QList<FieldInfo>& fields, QSet<QByteArray>& seen,
                       const QList<FieldInfo>& from)
{
    for (const FieldInfo& field : from) {
        if (field.name.isEmpty() || uchar(field.name.front()) >= 0x80 || seen.contains(field.name))
            continue;
        seen.insert(field.name);
        fields.append(field);
        fields.last().meaning = forPeople(field.meaning);
    }
}

} // namespace

QString forPeople(const QString& tableText)
{
    if (!tableText.contains(u".tsv"))
        return tableText;
    static const QRegularExpression valuesNote(u"（见values\\.tsv[^）]*）"_s);
    static const QRegularExpression values(u"见values\\.tsv( [a-z_]+)?"_s);
    static const QRegularExpression tags(u"见tags\\.tsv ([a-z]+)"_s);
    static const QRegularExpression fields(u"字段表见fields\\.tsv"_s);
    // Any other pointer to a table says nothing to a person: dropped with its comma.
    static const QRegularExpression otherTable(u"[，；]?见[a-z_]+\\.tsv"_s);
    QString text = tableText;
    text.remove(valuesNote);
    text.replace(values, u"见补全列表中的可选值"_s);
    text.replace(tags, u"见 {dede:\\1} 标签的说明"_s);
    text.replace(fields, u"字段见 {dede:field. 之后的补全列表"_s);
    text.remove(otherTable);
    return text;
}

QList<NamedValue> allowedValues(const TagInfo& tag, const AttributeInfo& attribute)
{
    const TagInfo& owner = *knowledge().attributesOf(&tag);
    const QStringList sets = valueSetsOf(owner, attribute.name);
    const auto meaningOf = [&](const QString& value) {
        for (const QString& set : sets)
            for (const ValueInfo& info : knowledge().valueSet(set))
                if (info.value == value)
                    return info.meaning;
        return QString();
    };
    QList<NamedValue> values;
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

QList<FieldInfo> pageFields()
{
    QList<FieldInfo> fields;
    QSet<QByteArray> seen;
    for (const QString& context : knowledge().fieldContexts())
        if (context.startsWith(u"page:"))
            appendNamedFields(fields, seen, knowledge().fields(context));
    return fields;
}

QList<NamedValue> globalVariables()
{
    QList<NamedValue> variables;
    for (const ValueInfo& info : knowledge().valueSet(u"global_var"_s))
        if (!isPlaceholder(info.value))
            variables.append({info.value, forPeople(info.meaning)});
    return variables;
}

QList<FieldInfo> blockFields(const QByteArray& tagName)
{
    QList<FieldInfo> fields;
    QSet<QByteArray> seen;
    for (const QString& context : knowledge().fieldContextsOf(tagName))
        appendNamedFields(fields, seen, knowledge().fields(context));
    return fields;
}

QString tagDescription(const TagInfo& tag)
{
    QString text = u"**{dede:%1}** %2\n\n%3"_s.arg(
        QString::fromUtf8(tag.name), forPeople(tag.meaning), formText(tag.form, tag.name));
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
    if (!field.source.isEmpty())
        text += u"\n\n来源：`%1`"_s.arg(field.source);
    return text;
}
