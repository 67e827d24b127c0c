#pragma once

#include "dedecms/NameTable.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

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

// How DedeCMS compares one attribute's value on one kind of page (attribute_values.tsv).
// A set of page kinds, one bit each (TemplateKnowledge numbers them): asked for every tag and
// attribute, where comparing the kinds' names would cost more than the rule.
using PageKinds = quint64;

struct ValueRule
{
    QString pageKind; // "*" wherever the tag runs
    QString match;    // exact, icase, substring-icase, number, sql, free
    QString split;    // "-" the whole value, "," each comma item (untrimmed), "whole"
    QStringList values;
    bool closed = false; // values is the whole set
    QString others;      // what any other value does: default, empty, sql-error, no-effect, ...
    QString defaultValue;

    // True when DedeCMS reads `item` (one item, or the whole value) as one of the values.
    bool accepts(QByteArrayView item) const;
    // Fills the byte copies accepts() compares: it runs for many attributes of every tag.
    void prepare();

    bool everyPage = false; // pageKind is "*"
    PageKinds pageBit = 0;  // of pageKind
    enum class Comparison
    {
        Exact,
        AnyCase,
        WordInside,
        Number,
        Sql,
        Free
    } comparison = Comparison::Free;
    bool splitsAtCommas = false; // split is not "-"
    // The set is whole and what any other value does is known to be wrong: a value outside
    // it can be called bad.
    bool judgesOthers = false;
    QList<QByteArray> words; // values as UTF-8
    QByteArray defaultWord;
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

    QStringList pages; // page kinds where the code reads it (see PageContext)
    // "yes"; "ignored" (read without effect); "no" (never read, written by DedeCMS's own
    // templates): the last two are known names all the same.
    QString read;
    bool hasEffect = false; // read is "yes"
    // What an empty value and a value that is not a number do, where known
    // (value_effects.tsv): "empty" (the tag prints nothing), "sql-error"; empty when not known
    // to differ from the default.
    QString emptyEffect;
    QString notNumberEffect;
    QList<ValueRule> valueRules; // how its value is compared, per page kind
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
    QStringList pages;               // page kinds where the tag runs
    PageKinds pageBits = 0;          // the same, "any" as every kind that runs the tag library
    bool onEveryLibraryPage = false; // pages holds "any"
    // How its inner text is read: "field", "field-regex", "dede" (again as a page),
    // "dede-compiled", "php" or "none".
    QString inner;
    bool innerIsPage = false;        // inner is "dede"
    bool innerIsRowTemplate = false; // inner is "field" or "field-regex"
    bool readsAddfields = false;     // has the attribute addfields
};

struct FieldInfo
{
    QByteArray name; // "title"; "global.NAME" for the global namespace
    QString meaning; // Chinese
    QString source;  // "dede_archives.title", "computed", ...
    // "model": stands for the addon fields of a channel model, names only the site knows;
    // "any": any column of a free query; "addfields": the names arclist's addfields lists.
    QString open;
};

// The page a template is loaded for, from its file name (page_kinds.tsv).
struct PageContext
{
    QStringList kinds; // "index", "list", ...; several when the name fits more than one
    // "dedetag" (the tag library's parser), "dedetemplate" (the second engine); anything
    // else runs no DedeCMS tag rules.
    QString engine = QStringLiteral("dedetag");
    PageKinds kindBits = 0; // of kinds
    bool includes(PageKinds pages) const { return (kindBits & pages) != 0; }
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

    // Functions a `function="..."` expression may call: PHP's and DedeCMS's
    // (functions.tsv). Lower-case; PHP compares function names ignoring case.
    bool isKnownFunction(QByteArrayView lowerName) const;

    // Attributes every tag reads (function, runphp, ...).
    bool isAnyTagAttribute(QByteArrayView name) const;
    // The page a template file is for; a path or a base name. An empty name fits any page.
    PageContext pageContext(const QString& fileName) const;

private:
    TemplateKnowledge();
    // One table each, in this order: the later ones attach to the tags read first.
    void readTags();
    void readValueEffects();
    void readValueRules();
    void readAttributeNamesAndFunctions();
    void readPageKinds();
    void readValueSets();
    void readFields();
    void linkFieldContexts();

    QList<TagInfo> m_tags;
    NameTable m_tagIndex; // into m_tags

    QStringList m_fieldContexts;
    QHash<QString, QList<FieldInfo>> m_fields;
    QHash<QString, QSet<QByteArray>> m_fieldNames;
    QHash<QByteArray, QStringList> m_contextsOfTag;
    QSet<QString> m_anyField;
    QStringList m_valueSetNames;
    QHash<QString, QList<ValueInfo>> m_valueSets;
    QList<QByteArray> m_anyTagAttributes;
    QSet<QByteArray> m_functions;
    struct PageKindRow
    {
        QStringList patterns;
        QString kinds;
        QString engine;
    };
    QList<PageKindRow> m_pageKinds;
    // Gives each page kind the tables name a bit of its own, as they are read.
    void numberPageKinds(const QStringList& kinds);
    PageKinds pageKindBits(const QStringList& kinds) const; // "any": the tag library's kinds
    QHash<QString, PageKinds> m_pageKindBits;
};
