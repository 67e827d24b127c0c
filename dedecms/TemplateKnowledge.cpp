#include "dedecms/TemplateKnowledge.h"

#include "dedecms/TemplateKnowledgeTables.h"

#include <QSet>

#include <algorithm>
#include <cstring>

using namespace Qt::Literals::StringLiterals;

const AttributeInfo* TagInfo::attribute(QByteArrayView attributeName) const
{
    for (const AttributeInfo& info : attributes)
        // Sizes first: most names differ in length, and the check runs for every attribute.
        if (info.name.size() == attributeName.size() &&
            std::memcmp(info.name.constData(), attributeName.data(), attributeName.size()) == 0)
            return &info;
    return nullptr;
}

namespace {

char16_t asciiLower(char16_t c)
{
    return c >= 'A' && c <= 'Z' ? char16_t(c - 'A' + 'a') : c;
}

} // namespace

void AttributeInfo::lowerValues()
{
    loweredValues.clear();
    asciiValues = true;
    const auto add = [&](const QString& value) {
        QByteArray bytes;
        bytes.reserve(value.size());
        for (const QChar c : value) {
            if (c.unicode() >= 0x80)
                asciiValues = false;
            bytes.append(char(asciiLower(c.unicode())));
        }
        loweredValues.append(bytes);
    };
    add(defaultValue);
    for (const QString& value : std::as_const(values))
        add(value);
    if (!asciiValues)
        loweredValues.clear();
}

bool AttributeInfo::accepts(QByteArrayView word) const
{
    if (asciiValues) {
        // A byte of 0x80 or more stays so when lowered, and so never equals an ASCII one,
        // as the general comparison finds too.
        const qsizetype n = word.size();
        for (const QByteArray& value : loweredValues) {
            if (value.size() != n)
                continue;
            qsizetype i = 0;
            while (i < n && char(asciiLower(uchar(word[i]))) == value[i])
                ++i;
            if (i == n)
                return true;
        }
        return false;
    }
    const auto same = [&](const QString& value) {
        if (value.size() != word.size())
            return false;
        for (qsizetype i = 0; i < word.size(); ++i) {
            const char16_t v = value[i].unicode();
            const uchar w = uchar(word[i]);
            if (v < 0x80 && w < 0x80) {
                // ASCII, nearly every case: no Unicode table needed.
                if (asciiLower(v) != asciiLower(w))
                    return false;
            } else if (value[i].toLower() != QChar::fromLatin1(word[i]).toLower()) {
                return false;
            }
        }
        return true;
    };
    return same(defaultValue) || std::any_of(values.begin(), values.end(), same);
}

namespace {

bool hasTemplateUse(const QStringList& where)
{
    return !where.isEmpty() &&
           !(where.size() == 1 && (where[0] == u"data"_s || where[0] == u"none"_s));
}

} // namespace

namespace {

// The rows of a table, header dropped, each split at tabs; the last cells may be missing.
QList<QStringList> rows(QByteArrayView table)
{
    QList<QStringList> result;
    const QStringList lines = QString::fromUtf8(table).split(u'\n', Qt::SkipEmptyParts);
    for (qsizetype i = 1; i < lines.size(); ++i) {
        QStringList cells = lines[i].split(u'\t');
        while (cells.size() < 7)
            cells.append(QString());
        result.append(cells);
    }
    return result;
}

TagForm formNamed(const QString& form)
{
    if (form == u"block")
        return TagForm::Block;
    if (form == u"single")
        return TagForm::Single;
    return TagForm::Either;
}

// fields.tsv's generic rows: "any column of the query" rather than a column called so.
bool isGenericField(const QString& name)
{
    return name == u"列名" || name == u"键名";
}

} // namespace

TemplateKnowledge::TemplateKnowledge()
{
    for (const QStringList& row : rows(tagsTable())) {
        const QByteArray name = row[0].toUtf8();
        auto found = m_tagIndex.find(name.toStdString());
        if (found == m_tagIndex.end()) {
            TagInfo tag;
            tag.name = name;
            tag.form = formNamed(row[1]);
            tag.where = row[2].split(u',', Qt::SkipEmptyParts);
            tag.templateTag = hasTemplateUse(tag.where);
            found = m_tagIndex.emplace(name.toStdString(), m_tags.size()).first;
            m_tags.append(tag);
        }
        TagInfo& tag = m_tags[found->second];
        if (row[3] == u"*")
            tag.meaning = row[6];
        else {
            tag.attributes.append(
                {row[3].toUtf8(), row[4], row[5].split(u'|', Qt::SkipEmptyParts), row[6]});
            tag.attributes.last().lowerValues();
        }
    }

    for (const QStringList& row : rows(valuesTable())) {
        if (!m_valueSets.contains(row[0]))
            m_valueSetNames.append(row[0]);
        m_valueSets[row[0]].append({row[1], row[2], row[3]});
        // "等同arclist": the alias reads its target's attributes.
        if (row[0] == u"tag_alias" && row[2].startsWith(u"等同"))
            if (const auto alias = m_tagIndex.find(row[1].toStdString()); alias != m_tagIndex.end())
                m_tags[alias->second].aliasOf = row[2].mid(2).toUtf8();
    }

    for (const QStringList& row : rows(fieldsTable())) {
        if (!m_fields.contains(row[0]))
            m_fieldContexts.append(row[0]);
        if (isGenericField(row[1]))
            m_anyField.insert(row[0]);
        m_fields[row[0]].append({row[1].toUtf8(), row[2], row[3]});
        m_fieldNames[row[0]].insert(row[1].toUtf8());
    }

    for (const TagInfo& tag : std::as_const(m_tags)) {
        const TagInfo* target = attributesOf(&tag);
        const QString name = QString::fromUtf8(target->name);
        QStringList contexts;
        for (const QString& context : std::as_const(m_fieldContexts))
            if (context == name || (name == u"list" && context.startsWith(u"list@")))
                contexts.append(context);
        m_contextsOfTag.insert(tag.name, contexts);
    }
}

const TemplateKnowledge& TemplateKnowledge::instance()
{
    // Kept until the process ends and never destroyed: freeing the tables at exit would
    // only cost a terminal command time.
    static const TemplateKnowledge* const knowledge = new TemplateKnowledge;
    return *knowledge;
}

const TagInfo* TemplateKnowledge::tag(QByteArrayView name) const
{
    // Found by a view of the bytes: no copy per tag.
    const auto found = m_tagIndex.find(std::string_view(name.data(), name.size()));
    return found == m_tagIndex.end() ? nullptr : &m_tags[found->second];
}

const TagInfo* TemplateKnowledge::attributesOf(const TagInfo* info) const
{
    if (info && !info->aliasOf.isEmpty())
        if (const TagInfo* target = tag(info->aliasOf))
            return target;
    return info;
}

const QStringList& TemplateKnowledge::fieldContextsOf(const QByteArray& tagName) const
{
    static const QStringList none;
    const auto found = m_contextsOfTag.constFind(tagName);
    return found == m_contextsOfTag.cend() ? none : *found;
}

const QList<FieldInfo>& TemplateKnowledge::fields(const QString& context) const
{
    static const QList<FieldInfo> none;
    const auto found = m_fields.constFind(context);
    return found == m_fields.cend() ? none : *found;
}

const QSet<QByteArray>& TemplateKnowledge::fieldNames(const QString& context) const
{
    static const QSet<QByteArray> none;
    const auto found = m_fieldNames.constFind(context);
    return found == m_fieldNames.cend() ? none : *found;
}

const QList<ValueInfo>& TemplateKnowledge::valueSet(const QString& set) const
{
    static const QList<ValueInfo> none;
    const auto found = m_valueSets.constFind(set);
    return found == m_valueSets.cend() ? none : *found;
}

bool TemplateKnowledge::isKnownFunction(QByteArrayView lowerName) const
{
    // PHP's functions that templates use, and the functions DedeCMS defines in its include/
    // folder that take a field value.
    static const QSet<QByteArray> known{
        "abs",
        "addslashes",
        "array_slice",
        "base64_encode",
        "ceil",
        "count",
        "date",
        "explode",
        "floatval",
        "floor",
        "html_entity_decode",
        "htmlentities",
        "htmlspecialchars",
        "iconv",
        "implode",
        "in_array",
        "intval",
        "is_numeric",
        "json_encode",
        "lcfirst",
        "ltrim",
        "max",
        "mb_strlen",
        "mb_substr",
        "md5",
        "min",
        "nl2br",
        "number_format",
        "preg_replace",
        "rawurlencode",
        "round",
        "rtrim",
        "sprintf",
        "str_ireplace",
        "str_pad",
        "str_repeat",
        "str_replace",
        "strip_tags",
        "stripslashes",
        "strlen",
        "strpos",
        "strrev",
        "strtolower",
        "strtotime",
        "strtoupper",
        "substr",
        "substr_count",
        "time",
        "trim",
        "ucfirst",
        "ucwords",
        "urlencode",
        "wordwrap",
        // DedeCMS
        "cn_midstr",
        "cn_substr",
        "cn_substrr",
        "dede_htmlspecialchars",
        "getcururl",
        "getdatemk",
        "getdatetimemk",
        "getfileurl",
        "getonetypeurla",
        "getrankstar",
        "gettypeurl",
        "html2text",
        "iscommend",
        "litimgurls",
        "mydate",
        "sphtml2text",
        "text2html",
        // language constructs
        "array",
        "empty",
        "isset",
    };
    return known.contains(lowerName.toByteArray());
}
