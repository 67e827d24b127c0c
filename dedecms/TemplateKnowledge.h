#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

// What DedeCMS V5.7's tag library and page classes read: every tag with the attributes its
// code reads, their defaults and fixed value sets, the `[field:x/]` names each loop tag
// provides, and the fixed value sets with their Chinese names. Compiled in from
// dedecms/data/*.tsv; names are ASCII and lower-case.

enum class TagForm
{
    Block,  // needs `{/dede:NAME}`
    Single, // closed with `/}`
    Either, // a block with a row template, or single for the built-in default template
};

struct AttributeInfo
{
    QByteArray name;
    QString defaultValue; // filled in when the attribute is absent; empty = none
    QStringList values;   // the words the code tests for; not exhaustive for free values
    QString meaning;      // Chinese

    // True when `word` is one of `values` or the default, ignoring ASCII case.
    bool accepts(QByteArrayView word) const;
    // Fills the byte copies accepts() compares against.
    void lowerValues();

    // The default and `values` as lower-case bytes, when all are ASCII (asciiValues): the
    // check runs for many attributes of every tag.
    QList<QByteArray> loweredValues;
    bool asciiValues = false;
};

struct TagInfo
{
    QByteArray name;
    TagForm form = TagForm::Either;
    QStringList where;  // page kinds: any, index, list, article, search, ..., data, none
    QString meaning;    // Chinese description
    QByteArray aliasOf; // "arclist" for artlist, hotart, ...; empty otherwise
    QList<AttributeInfo> attributes;

    const AttributeInfo* attribute(QByteArrayView attributeName) const;
    // A tag DedeCMS has no template use for: only in stored field data, or not implemented.
    bool isTemplateTag() const { return templateTag; }
    // isTemplateTag(), worked out with the tables: the checker asks for every tag.
    bool templateTag = false;
};

struct FieldInfo
{
    QByteArray name; // "title"; "global.NAME" for the global namespace
    QString meaning; // Chinese
    QString source;  // "dede_archives.title", "computed", ...
};

struct ValueInfo
{
    QString value; // "*" any other value, "(empty)" an empty one
    QString meaning;
    QString note;
};

class TemplateKnowledge
{
public:
    static const TemplateKnowledge& instance();

    const QList<TagInfo>& tags() const { return m_tags; }
    // The tag by its lower-case name, aliases included (see TagInfo::aliasOf), or null.
    const TagInfo* tag(QByteArrayView name) const;
    // The tag whose attributes an alias uses: the target for an alias, else the tag itself.
    const TagInfo* attributesOf(const TagInfo* tag) const;

    // Field contexts as fields.tsv names them: a tag name ("arclist", "sql"), "list",
    // "list@search", "page:article", ...
    QStringList fieldContexts() const { return m_fieldContexts; }
    const QList<FieldInfo>& fields(const QString& context) const;
    // The names `context` provides as `[field:name/]`.
    const QSet<QByteArray>& fieldNames(const QString& context) const;
    // True when a context takes any column name (`[field:列名/]` in sql, loop, ...).
    bool takesAnyField(const QString& context) const { return m_anyField.contains(context); }
    // The contexts whose `[field:x/]` names a loop tag provides inside its inner text: the
    // tag's own (aliases resolved), or for `list` every list page kind's; empty when none.
    const QStringList& fieldContextsOf(const QByteArray& tagName) const;

    QStringList valueSets() const { return m_valueSetNames; }
    const QList<ValueInfo>& valueSet(const QString& set) const;

    // Functions a `function="..."` expression may call: PHP's common ones and the helpers
    // DedeCMS defines. Lower-case; PHP compares function names ignoring case.
    bool isKnownFunction(QByteArrayView lowerName) const;

private:
    TemplateKnowledge();

    QList<TagInfo> m_tags;
    // Looked up once per tag of a template, by a view of its bytes: the standard string hash
    // costs less than Qt's seeded one for names of a few bytes.
    struct NameHash
    {
        using is_transparent = void;
        size_t operator()(std::string_view name) const
        {
            return std::hash<std::string_view>{}(name);
        }
    };
    std::unordered_map<std::string, qsizetype, NameHash, std::equal_to<>> m_tagIndex;
    QStringList m_fieldContexts;
    QHash<QString, QList<FieldInfo>> m_fields;
    QHash<QString, QSet<QByteArray>> m_fieldNames;
    QHash<QByteArray, QStringList> m_contextsOfTag;
    QSet<QString> m_anyField;
    QStringList m_valueSetNames;
    QHash<QString, QList<ValueInfo>> m_valueSets;
};
