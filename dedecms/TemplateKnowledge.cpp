/*
 * Builds one process-wide catalogue of DedeCMS tags, attributes, attribute values, page kinds,
 * fields and function names from tab-separated tables, decoding them once when instance() is first
 * called. The constructor's order matters: tags are read first because value effects, value rules
 * and aliases find their tag through m_tagIndex, and fields are linked to tags last, once aliases
 * and field contexts exist. Each page kind gets one bit as it is first met, so a set of page kinds
 * is a mask. Lookups that find nothing return references to function-local empty statics rather
 * than null.
 */
#include "dedecms/TemplateKnowledge.h"

#include "dedecms/ByteWords.h"
#include "dedecms/TemplateKnowledgeTables.h"

#include <QSet>

#include <algorithm>
#include <iterator>

using namespace Qt::Literals::StringLiterals;

// The first attribute whose name ByteWords::sameName matches; null when none does.
const AttributeInfo* TagInfo::attribute(QByteArrayView attributeName) const
{
    for (const AttributeInfo& info : attributes)
        if (ByteWords::sameName(info.name, attributeName))
            return &info;
    return nullptr;
}

namespace {

// Only A–Z are lowered; every other code unit is returned unchanged, so no Unicode table is
// consulted.
char16_t asciiLower(char16_t c)
{
    return c >= 'A' && c <= 'Z' ? char16_t(c - 'A' + 'a') : c;
}

} // namespace

// Precomputes lowered byte copies of the default and the listed values for the fast path of
// accepts. The default is added even when empty, so an empty word is then accepted. If any value
// holds a character of 0x80 or above, the list is dropped and accepts falls back to comparing
// characters.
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

// True when `word` equals the default or a listed value, ignoring ASCII case; for example, values
// "desc|asc" accept "DESC". On the slow path, each byte of `word` is taken as a Latin-1 character.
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

// A tag is usable in templates unless its where list is empty or is exactly "data" or "none"; for
// example, "data,template" counts.
bool hasTemplateUse(const QStringList& where)
{
    return !where.isEmpty() &&
           !(where.size() == 1 && (where[0] == u"data"_s || where[0] == u"none"_s));
}

} // namespace

namespace {

// The rows of a table, header dropped, each split at tabs into `columns` cells (missing ones
// empty; the `skipped` one left empty), one row at a time. Only the cells the program reads
// are decoded, and only one row is held: the tables are read at every start, and memory
// touched for the first time costs more than the decoding.
class TableRows
{
public:
    // m_line starts past the first newline to drop the header; with no newline at all it becomes
    // 0, which readRow treats as the end, so no rows come out.
    TableRows(QByteArrayView table, qsizetype columns, qsizetype skipped = -1)
        : m_table(table), m_columns(columns), m_skipped(skipped), m_line(table.indexOf('\n') + 1)
    {
        m_row.resize(columns);
    }

    // Every row is read into the same m_row, so a reference from operator* is overwritten by the
    // next ++; anything kept must be copied.
    class Iterator
    {
    public:
        explicit Iterator(TableRows* table) : m_table(table) {}
        const QStringList& operator*() const { return m_table->m_row; }
        Iterator& operator++()
        {
            m_table->readRow();
            return *this;
        }
        bool operator==(std::default_sentinel_t) const { return m_table->m_done; }

    private:
        TableRows* m_table;
    };

    // Reads from where the last pass stopped, so a TableRows gives a single pass.
    Iterator begin()
    {
        readRow();
        return Iterator(this);
    }
    std::default_sentinel_t end() const { return {}; }

private:
    // Blank lines are skipped; m_line becomes -1 after the last line so the next call ends the
    // iteration.
    void readRow()
    {
        QByteArrayView text;
        while (text.isEmpty()) {
            if (m_line <= 0 || m_line >= m_table.size()) {
                m_done = true;
                return;
            }
            const qsizetype next = m_table.indexOf('\n', m_line);
            text = m_table.sliced(m_line, (next < 0 ? m_table.size() : next) - m_line);
            m_line = next < 0 ? -1 : next + 1;
        }
        qsizetype begin = 0;
        for (qsizetype cell = 0; cell < m_columns; ++cell) {
            // Cells past the last tab are cleared. For "a\tb" with 4 columns: cell 0 is "a"; cell
            // 1 is "b" and begin becomes 4; 4 > 3, so cells 2 and 3 are cleared. A skipped cell
            // still moves begin past its tab.
            const qsizetype tab = begin <= text.size() ? text.indexOf('\t', begin) : -1;
            if (begin > text.size() || cell == m_skipped)
                m_row[cell].clear();
            else
                m_row[cell] =
                    QString::fromUtf8(text.sliced(begin, (tab < 0 ? text.size() : tab) - begin));
            begin = tab < 0 ? text.size() + 1 : tab + 1;
        }
    }

    QByteArrayView m_table;
    qsizetype m_columns;
    qsizetype m_skipped;
    qsizetype m_line;
    QStringList m_row;
    bool m_done = false;
};

// Any other text, the empty cell included, means the tag may be written either way.
TagForm formNamed(const QString& form)
{
    if (form == u"block")
        return TagForm::Block;
    if (form == u"single")
        return TagForm::Single;
    return TagForm::Either;
}

} // namespace

namespace {

// The tables' "any" in a pages column: every page kind that runs the tag library.
const QStringList& libraryPageKinds()
{
    // Numbered first by the constructor, so these nine take bits 0 to 8 in this order.
    static const QStringList kinds{u"index"_s,    u"list"_s,    u"sg"_s,
                                   u"article"_s,  u"taglist"_s, u"spec"_s,
                                   u"freelist"_s, u"sgpage"_s,  u"sitemap"_s};
    return kinds;
}

} // namespace

// Later readers depend on earlier ones: effects, rules and aliases need m_tagIndex, and
// linkFieldContexts needs aliasOf and m_fieldContexts.
TemplateKnowledge::TemplateKnowledge()
{
    numberPageKinds(libraryPageKinds());
    readTags();
    readValueEffects();
    readValueRules();
    readAttributeNamesAndFunctions();
    readPageKinds();
    readValueSets();
    readFields();
    linkFieldContexts();
}

// A tag spans several rows keyed by column 0. The insert returns the existing index, or
// m_tags.size() for a new name, so form and where come from the tag's first row only.
void TemplateKnowledge::readTags()
{
    for (const QStringList& row : TableRows(tagsTable(), 12)) {
        const QByteArray name = row[0].toUtf8();
        const qsizetype index = m_tagIndex.insert(name, m_tags.size());
        if (index == m_tags.size()) {
            TagInfo tag;
            tag.name = name;
            tag.form = formNamed(row[1]);
            tag.where = row[2].split(u',', Qt::SkipEmptyParts);
            tag.templateTag = hasTemplateUse(tag.where);
            m_tags.append(tag);
        }
        TagInfo& tag = m_tags[index];
        const QStringList pages = row[7].split(u',', Qt::SkipEmptyParts);
        // A "*" row carries the tag's own facts. A pages cell with "any" sets onEveryLibraryPage,
        // and pageKindBits expands it to the nine library bits.
        if (row[3] == u"*") {
            tag.meaning = row[6];
            tag.pages = pages;
            numberPageKinds(pages);
            tag.pageBits = pageKindBits(pages);
            tag.onEveryLibraryPage = pages.contains(u"any"_s);
            tag.inner = row[11];
            tag.innerIsPage = tag.inner == u"dede";
            tag.innerIsRowTemplate = tag.inner == u"field" || tag.inner == u"field-regex";
        } else {
            // Any other row adds one attribute named in column 3, with its values split at '|'.
            // hasEffect is set only when column 10 reads exactly "yes".
            AttributeInfo attribute{row[3].toUtf8(), row[4], row[5].split(u'|', Qt::SkipEmptyParts),
                                    row[6]};
            attribute.lowerValues();
            attribute.pages = pages;
            attribute.read = row[10];
            attribute.hasEffect = attribute.read == u"yes";
            tag.readsAddfields = tag.readsAddfields || attribute.name == "addfields";
            tag.attributes.append(attribute);
        }
    }
}

// Rows whose tag is unknown are dropped; "(empty)" in column 2 fills emptyEffect and anything else
// fills notNumberEffect, on every attribute of that name.
void TemplateKnowledge::readValueEffects()
{
    for (const QStringList& row : TableRows(value_effectsTable(), 4))
        if (const qsizetype found = m_tagIndex.find(row[0].toUtf8()); found >= 0)
            for (AttributeInfo& attribute : m_tags[found].attributes)
                if (attribute.name == row[1].toUtf8())
                    (row[2] == u"(empty)" ? attribute.emptyEffect : attribute.notNumberEffect) =
                        row[3];
}

// The rule's page kind is numbered even when the tag is unknown and the rule is dropped. "*" and
// "any" get no bit of their own.
void TemplateKnowledge::readValueRules()
{
    for (const QStringList& row : TableRows(attribute_valuesTable(), 9)) {
        ValueRule rule{row[1],           row[3], row[4], row[5].split(u'|', Qt::SkipEmptyParts),
                       row[6] == u"yes", row[7], row[8]};
        rule.prepare();
        numberPageKinds({rule.pageKind});
        rule.pageBit = pageKindBits({rule.pageKind});
        if (const qsizetype found = m_tagIndex.find(row[0].toUtf8()); found >= 0)
            for (AttributeInfo& attribute : m_tags[found].attributes)
                if (attribute.name == row[2].toUtf8())
                    attribute.valueRules.append(rule);
    }
}

void TemplateKnowledge::readAttributeNamesAndFunctions()
{
    for (const QStringList& row : TableRows(any_tag_attributesTable(), 1))
        m_anyTagAttributes.append(row[0].toUtf8());
    // Only the names of its 1800 rows: split whole, the table would cost every start time.
    const QByteArrayView functions = functionsTable();
    // Only the text before each row's first tab is taken; a row without a tab gives an empty name
    // and is skipped. Names are stored lower-case, so isKnownFunction must be asked with a lowered
    // name.
    for (qsizetype line = functions.indexOf('\n') + 1; line > 0 && line < functions.size();) {
        const qsizetype end = functions.indexOf('\n', line);
        const QByteArrayView row =
            functions.sliced(line, (end < 0 ? functions.size() : end) - line);
        const qsizetype tab = row.indexOf('\t');
        // Most names are lower-case already: then the table's own bytes serve, uncopied.
        if (const QByteArrayView name = row.first(std::max<qsizetype>(tab, 0)); !name.isEmpty())
            m_functions.insert(
                std::none_of(name.begin(), name.end(), [](char c) { return c >= 'A' && c <= 'Z'; })
                    ? QByteArray::fromRawData(name.data(), name.size())
                    : name.toByteArray().toLower());
        line = end < 0 ? -1 : end + 1;
    }
}

// stable_partition keeps table order within each group, and only the first pattern of a row
// decides its group; pageContext takes the first row that fits.
void TemplateKnowledge::readPageKinds()
{
    for (const QStringList& row : TableRows(page_kindsTable(), 4))
        m_pageKinds.append({row[0].split(u'|'), row[1], row[3]});
    // A pattern with a folder is the more specific: plus/list_diyform.htm is no list_*.htm.
    std::stable_partition(m_pageKinds.begin(), m_pageKinds.end(), [](const PageKindRow& row) {
        return row.patterns.first().contains(u'/');
    });
}

// m_valueSetNames keeps sets in the order first seen. For an alias, mid(2) drops the two
// characters "等同": "等同arclist" gives aliasOf "arclist".
void TemplateKnowledge::readValueSets()
{
    for (const QStringList& row : TableRows(valuesTable(), 4)) {
        if (!m_valueSets.contains(row[0]))
            m_valueSetNames.append(row[0]);
        m_valueSets[row[0]].append({row[1], row[2], row[3]});
        // "等同arclist": the alias reads its target's attributes.
        if (row[0] == u"tag_alias" && row[2].startsWith(u"等同"))
            if (const qsizetype alias = m_tagIndex.find(row[1].toUtf8()); alias >= 0)
                m_tags[alias].aliasOf = row[2].mid(2).toUtf8();
    }
}

void TemplateKnowledge::readFields()
{
    // Column 4 is never decoded. A context with any row marked "model" or "any" in column 5 joins
    // m_anyField.
    for (const QStringList& row : TableRows(fieldsTable(), 6, 4)) {
        if (!m_fields.contains(row[0]))
            m_fieldContexts.append(row[0]);
        if (row[5] == u"model" || row[5] == u"any")
            m_anyField.insert(row[0]);
        const QByteArray name = row[1].toUtf8(); // one copy for both
        m_fields[row[0]].append({name, row[2], row[3], row[5]});
        m_fieldNames[row[0]].insert(name);
    }
}

// Each tag, keyed by its own name, gets the field contexts named after the tag it reads attributes
// from; an alias of arclist gets arclist's contexts. The list tag also gets every "list@…"
// context.
void TemplateKnowledge::linkFieldContexts()
{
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

// A function-local static, so the construction runs once, on first call, even across threads.
const TemplateKnowledge& TemplateKnowledge::instance()
{
    // Kept until the process ends and never destroyed: freeing the tables at exit would
    // only cost a terminal command time.
    static const TemplateKnowledge* const knowledge = new TemplateKnowledge;
    return *knowledge;
}

const TagInfo* TemplateKnowledge::tag(QByteArrayView name) const
{
    const qsizetype found = m_tagIndex.find(name);
    return found < 0 ? nullptr : &m_tags[found];
}

// Follows one alias step only; a tag without an alias, or whose target is unknown, is returned
// itself, and null stays null.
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
    // Looked up in place: asked for every name a function= expression calls.
    return m_functions.contains(QByteArray::fromRawData(lowerName.data(), lowerName.size()));
}

// Bytes are compared exactly, so case matters here.
bool TemplateKnowledge::isAnyTagAttribute(QByteArrayView name) const
{
    return std::any_of(m_anyTagAttributes.begin(), m_anyTagAttributes.end(),
                       [&](const QByteArray& known) { return known == name; });
}

namespace {

// `text` against a pattern whose `*` stands for any run of characters, ignoring case.
bool fitsWildcard(QStringView pattern, QStringView text)
{
    // Only the first '*' is handled at each level; the rest of the pattern is matched recursively
    // against every suffix, the empty run included. "list_*.htm" fits "LIST_a.htm": the prefix
    // matches ignoring case, then ".htm" fits the suffix at 6.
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
    // "plus/list_diyform.htm" has one slash, so it is compared with the last two parts of
    // "templets/default/plus/list_diyform.htm". Empty parts are dropped, so leading or doubled
    // slashes do not matter.
    const QStringList parts = path.split(u'/', Qt::SkipEmptyParts);
    const qsizetype wanted = pattern.count(u'/') + 1;
    if (parts.size() < wanted)
        return false;
    return fitsWildcard(pattern, parts.mid(parts.size() - wanted).join(u'/'));
}

} // namespace

// An empty name is matched as "-". The first row with a fitting pattern decides; when none fits,
// the result is a default PageContext.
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
        // Removes the two characters six before the end, then looks again: "index_m.htm" (11
        // characters) loses "_m" at 5, giving "index.htm".
        if (row.kinds.startsWith(u"(kind of the name without _m)")) {
            path.replace(path.size() - 6, 2, QString());
            return pageContext(path);
        }
        if (row.kinds == u"(includer)")
            return pageContext(QString()); // any page may include it
        // Other parenthesised cells leave the kinds empty and keep only the engine.
        if (!row.kinds.startsWith(u'(')) {
            context.kinds = row.kinds.split(u'|');
            context.kindBits = pageKindBits(context.kinds);
        }
        return context;
    }
    return {};
}

namespace {

bool sameAnyCase(QByteArrayView a, QByteArrayView b)
{
    return a.size() == b.size() && a.compare(b, Qt::CaseInsensitive) == 0;
}

// An empty word is found at offset 0 of any text.
bool containsAnyCase(QByteArrayView text, QByteArrayView word)
{
    for (qsizetype at = 0; at + word.size() <= text.size(); ++at)
        if (sameAnyCase(text.sliced(at, word.size()), word))
            return true;
    return false;
}

} // namespace

// Match names not in the table make the comparison Free. judgesOthers holds only for closed rules
// whose others is one of the four listed.
void ValueRule::prepare()
{
    everyPage = pageKind == u"*";
    splitsAtCommas = split != u"-";
    judgesOthers = closed && (others == u"default" || others == u"empty" ||
                              others == u"sql-error" || others == u"no-effect");
    static const QHash<QString, Comparison> comparisons{
        {u"exact"_s, Comparison::Exact},
        {u"icase"_s, Comparison::AnyCase},
        {u"substring-icase"_s, Comparison::WordInside},
        {u"number"_s, Comparison::Number},
        {u"sql"_s, Comparison::Sql}};
    comparison = comparisons.value(match, Comparison::Free);
    words.clear();
    for (const QString& value : std::as_const(values))
        words.append(value.toUtf8());
    defaultWord = defaultValue.toUtf8();
}

// A Free or open rule accepts anything; the default matches in any case. With Number, an empty
// list accepts any number, and words "0|1" accept " 1 " and "1.0" because both parse to 1. Sql
// trims only the item.
bool ValueRule::accepts(QByteArrayView item) const
{
    if (comparison == Comparison::Free || !closed)
        return true;
    if (!defaultWord.isEmpty() && sameAnyCase(item, defaultWord))
        return true;
    if (comparison == Comparison::Number) {
        // PHP compares a number with a numeric string by value, white space around allowed.
        bool isNumber = false;
        const double number = item.trimmed().toDouble(&isNumber);
        return isNumber && (words.isEmpty() ||
                            std::any_of(words.begin(), words.end(), [&](const QByteArray& word) {
                                return word.toDouble() == number;
                            }));
    }
    return std::any_of(words.begin(), words.end(), [&](const QByteArray& word) {
        switch (comparison) {
        case Comparison::Exact:
            return item == word;
        case Comparison::WordInside:
            return containsAnyCase(item, word);
        case Comparison::Sql: // SQL keywords ignore case and the spaces around them
            return sameAnyCase(item.trimmed(), word);
        default:
            return sameAnyCase(item, word);
        }
    });
}

// Each new kind takes the next free bit; duplicates keep their first bit, and at most 64 fit in
// PageKinds.
void TemplateKnowledge::numberPageKinds(const QStringList& kinds)
{
    for (const QString& kind : kinds)
        if (kind != u"any" && kind != u"*" && !m_pageKindBits.contains(kind)) {
            Q_ASSERT(m_pageKindBits.size() < 64);
            m_pageKindBits.insert(kind, PageKinds(1) << m_pageKindBits.size());
        }
}

// "any" expands to the library kinds' bits; a name never numbered adds 0.
PageKinds TemplateKnowledge::pageKindBits(const QStringList& kinds) const
{
    PageKinds bits = 0;
    for (const QString& kind : kinds)
        bits |= kind == u"any" ? pageKindBits(libraryPageKinds()) : m_pageKindBits.value(kind);
    return bits;
}
