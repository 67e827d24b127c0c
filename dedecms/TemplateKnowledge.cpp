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
        while (cells.size() < 13)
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
        const QStringList pages = row[7].split(u',', Qt::SkipEmptyParts);
        if (row[3] == u"*") {
            tag.meaning = row[6];
            tag.pages = pages;
            tag.inner = row[11];
        } else {
            AttributeInfo attribute{row[3].toUtf8(), row[4], row[5].split(u'|', Qt::SkipEmptyParts),
                                    row[6]};
            attribute.lowerValues();
            attribute.pages = pages;
            attribute.read = row[10];
            tag.attributes.append(attribute);
        }
    }

    for (const QStringList& row : rows(value_effectsTable()))
        if (const auto found = m_tagIndex.find(row[0].toStdString()); found != m_tagIndex.end())
            for (AttributeInfo& attribute : m_tags[found->second].attributes)
                if (attribute.name == row[1].toUtf8())
                    (row[2] == u"(empty)" ? attribute.emptyEffect : attribute.notNumberEffect) =
                        row[3];

    for (const QStringList& row : rows(attribute_valuesTable())) {
        ValueRule rule{row[1],           row[3], row[4], row[5].split(u'|', Qt::SkipEmptyParts),
                       row[6] == u"yes", row[7], row[8]};
        m_valueRules[row[0].toUtf8() + ' ' + row[2].toUtf8()].append(rule);
    }
    for (const QStringList& row : rows(any_tag_attributesTable()))
        m_anyTagAttributes.insert(row[0].toUtf8());
    for (const QStringList& row : rows(functionsTable()))
        m_functions.insert(row[0].toLower().toUtf8());
    for (const QStringList& row : rows(dedetemplate_tagsTable()))
        m_secondEngineTags.insert(row[0].toUtf8());
    for (const QStringList& row : rows(page_kindsTable()))
        m_pageKinds.append({row[0].split(u'|'), row[1], row[3]});
    // A pattern with a folder is the more specific: plus/list_diyform.htm is no list_*.htm.
    std::stable_partition(m_pageKinds.begin(), m_pageKinds.end(), [](const PageKindRow& row) {
        return row.patterns.first().contains(u'/');
    });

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
        if (row[5] == u"model" || row[5] == u"any")
            m_anyField.insert(row[0]);
        m_fields[row[0]].append({row[1].toUtf8(), row[2], row[3], row[5]});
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
    return m_functions.contains(lowerName.toByteArray());
}

bool TemplateKnowledge::isAnyTagAttribute(QByteArrayView name) const
{
    return m_anyTagAttributes.contains(name.toByteArray());
}

bool TemplateKnowledge::isSecondEngineTag(QByteArrayView name) const
{
    return m_secondEngineTags.contains(name.toByteArray());
}

QList<const ValueRule*> TemplateKnowledge::valueRules(QByteArrayView tagName,
                                                      QByteArrayView attribute) const
{
    QList<const ValueRule*> found;
    const TagInfo* target = attributesOf(tag(tagName));
    if (!target)
        return found;
    const auto rules = m_valueRules.constFind(target->name + ' ' + attribute.toByteArray());
    if (rules != m_valueRules.cend())
        for (const ValueRule& rule : *rules)
            found.append(&rule);
    return found;
}

namespace {

// The tables' "any" in a pages column: every page kind that runs the tag library.
bool runsTagLibrary(const QString& kind)
{
    static const QStringList kinds{u"index"_s,    u"list"_s,    u"sg"_s,
                                   u"article"_s,  u"taglist"_s, u"spec"_s,
                                   u"freelist"_s, u"sgpage"_s,  u"sitemap"_s};
    return kinds.contains(kind);
}

// `text` against a pattern whose `*` stands for any run of characters, ignoring case.
bool fitsWildcard(QStringView pattern, QStringView text)
{
    const qsizetype star = pattern.indexOf(u'*');
    if (star < 0)
        return pattern.compare(text, Qt::CaseInsensitive) == 0;
    if (text.size() < star || pattern.first(star).compare(text.first(star), Qt::CaseInsensitive))
        return false;
    for (qsizetype from = star; from <= text.size(); ++from)
        if (fitsWildcard(pattern.sliced(star + 1), text.sliced(from)))
            return true;
    return false;
}

// A page_kinds.tsv pattern against the same number of trailing path parts.
bool fitsPattern(const QString& pattern, const QString& path)
{
    const QStringList parts = path.split(u'/', Qt::SkipEmptyParts);
    const qsizetype wanted = pattern.count(u'/') + 1;
    if (parts.size() < wanted)
        return false;
    return fitsWildcard(pattern, parts.mid(parts.size() - wanted).join(u'/'));
}

} // namespace

bool PageContext::includes(const QStringList& pages) const
{
    return std::any_of(kinds.begin(), kinds.end(), [&](const QString& kind) {
        return pages.contains(kind) || (pages.contains(u"any"_s) && runsTagLibrary(kind));
    });
}

PageContext TemplateKnowledge::pageContext(const QString& fileName) const
{
    QString path = QString(fileName).replace(u'\\', u'/');
    if (path.isEmpty())
        path = u"-"_s;
    for (const PageKindRow& row : m_pageKinds) {
        if (!std::any_of(row.patterns.begin(), row.patterns.end(),
                         [&](const QString& pattern) { return fitsPattern(pattern, path); }))
            continue;
        PageContext context;
        context.engine = row.engine;
        if (row.kinds.startsWith(u"(kind of the name without _m)")) {
            path.replace(path.size() - 6, 2, QString());
            return pageContext(path);
        }
        if (row.kinds == u"(includer)")
            return pageContext(QString()); // any page may include it
        if (!row.kinds.startsWith(u'('))
            context.kinds = row.kinds.split(u'|');
        return context;
    }
    return {};
}

bool ValueRule::accepts(QByteArrayView item) const
{
    if (match == u"free" || !closed)
        return true;
    const QString text = QString::fromUtf8(item);
    if (!defaultValue.isEmpty() && text.compare(defaultValue, Qt::CaseInsensitive) == 0)
        return true;
    if (match == u"number") {
        // PHP compares a number with a numeric string by value, white space around allowed.
        bool isNumber = false;
        const double number = text.trimmed().toDouble(&isNumber);
        return isNumber && (values.isEmpty() ||
                            std::any_of(values.begin(), values.end(), [&](const QString& value) {
                                return value.toDouble() == number;
                            }));
    }
    return std::any_of(values.begin(), values.end(), [&](const QString& value) {
        if (match == u"exact")
            return text == value;
        if (match == u"substring-icase")
            return text.contains(value, Qt::CaseInsensitive);
        if (match == u"sql") // SQL keywords ignore case and the spaces around them
            return text.trimmed().compare(value, Qt::CaseInsensitive) == 0;
        return text.compare(value, Qt::CaseInsensitive) == 0; // icase
    });
}
