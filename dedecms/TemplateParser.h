#pragma once

#include "dedecms/ByteWords.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>

#include <string_view>
#include <unordered_map>

// DedeCMS's template parser (V5.7, class DedeTagParse) re-implemented byte for byte: it finds
// the tags DedeCMS finds, with the same spans, names, attributes and inner texts, including
// its surprising cases. It works on the raw bytes of a file, as DedeCMS does; every position
// here is a byte offset into the text given to parseTemplate (TemplateEncoding turns offsets
// into lines and columns). Runs in time linear in the text.

// [begin, end) in bytes of the whole document.
struct ByteSpan
{
    qsizetype begin = 0;
    qsizetype end = 0;

    qsizetype size() const { return end - begin; }
    bool isEmpty() const { return end == begin; }
    bool contains(qsizetype offset) const { return offset >= begin && offset < end; }
    friend bool operator==(const ByteSpan&, const ByteSpan&) = default;
};

// The two namespaces DedeCMS reads templates with: page tags `{dede:name .../}` and, inside
// the inner text of loop tags, `[field:name .../]`.
struct TemplateNamespace
{
    char start;                  // '{'
    char end;                    // '}'
    QByteArrayView opener;       // "{dede:"
    QByteArrayView endTagPrefix; // "{/dede:"
    QByteArrayView selfClose;    // "/}"
};
// Constants, built by the compiler: asked for by every scan and every gap between tags.
inline const TemplateNamespace& pageNamespace() // dede, { }
{
    static constexpr TemplateNamespace ns{'{', '}', "{dede:", "{/dede:", "/}"};
    return ns;
}
inline const TemplateNamespace& fieldNamespace() // field, [ ]
{
    static constexpr TemplateNamespace ns{'[', ']', "[field:", "[/field:", "/]"};
    return ns;
}

// One attribute as DedeCMS's attribute reader records it. Its name and value are what PHP
// sees (runs of white space made one space, `\]` made `]`, trimmed); the spans point at the
// bytes they were read from.
struct TagAttribute
{
    QByteArray name;  // lower-cased when followed by `=`; else raw, as in `{dede:x FLAG/}`
    QByteArray value; // quotes removed, backslashes kept
    ByteSpan nameSpan;
    ByteSpan valueSpan; // inside the quotes; empty at the name's end when there is no value
    char quote = 0;     // '\'' or '"' when the value was quoted
    bool hasEquals = false;
    bool unclosedQuote = false;  // a quote opened that the attribute text never closed
    bool fromDottedName = false; // `name` taken from `field.title`
    friend bool operator==(const TagAttribute&, const TagAttribute&) = default;
};
Q_DECLARE_TYPEINFO(TagAttribute, Q_RELOCATABLE_TYPE);

struct TemplateTag
{
    QByteArray name;    // recorded name, lower-cased: "field" for `{dede:field.title/}`
    QByteArray rawName; // as written after the opener, case kept: "field.title", "ArcList"
    ByteSpan span;      // the opener's `{` to just past the `/}` or the end tag
    ByteSpan rawNameSpan;
    ByteSpan attributeSpan;       // the bytes the attributes were read from
    ByteSpan innerSpan;           // text between the first unescaped `}` and the end; empty if none
    ByteSpan closerSpan;          // the `/}` or the `{/dede:name}` that ended the tag
    bool selfClosed = false;      // ended by `/}` (with or without an inner text before it)
    bool hasAttributeEnd = false; // an unescaped `}` split attributes from the inner text
    QList<TagAttribute> attributes; // in written order, duplicates kept

    // The attribute DedeCMS uses for `name` (the last one written), or null.
    const TagAttribute* attribute(QByteArrayView attributeName) const;
    QByteArray value(QByteArrayView attributeName) const;
    // The `[field:...]` tags of the inner text, for a tag with an inner text that is not
    // itself in the field namespace; positions in the whole document.
    QList<TemplateTag> fields;
    // For the tags whose inner text DedeCMS parses again as a small page (see
    // reparsesInnerAsPage): the `{dede:...}` tags found there, positions in the document.
    QList<TemplateTag> nested;
};
// The same tags, field for field, down to the tags of their inner texts.
bool sameTags(const QList<TemplateTag>& a, const QList<TemplateTag>& b);

// Its members all move by plain copy of their bytes, so a growing list of tags need not move
// them one by one.
Q_DECLARE_TYPEINFO(TemplateTag, Q_RELOCATABLE_TYPE);

// The first `marker` in `text` at or after `from`, or -1.
qsizetype findMarker(QByteArrayView text, QByteArrayView marker, qsizetype from);

// The next occurrence of a marker at or after a position that never moves backwards: each
// byte is searched once however many tags ask.
class ForwardFinder
{
public:
    ForwardFinder(QByteArrayView text, QByteArrayView marker) : m_text(text), m_marker(marker) {}

    qsizetype next(qsizetype from)
    {
        if (m_found == -1 || m_found >= from)
            return m_found;
        m_found = findMarker(m_text, m_marker, from);
        return m_found;
    }

private:
    QByteArrayView m_text;
    QByteArrayView m_marker;
    qsizetype m_found = -2; // -2: not searched yet, -1: none left
};

// Tags such as channelartlist and flinktype run their inner text as a page of its own, so
// `{dede:...}` tags work inside them; elsewhere a nested `{dede:` is printed as it is.
bool reparsesInnerAsPage(QByteArrayView tagName);

// Why parsing stopped before the end of the text.
enum class ParseStop
{
    None,
    MissingEnd, // DedeCMS prints "Tag Character postion N, 'name' Error！" and stops
    EmptyName,  // `{dede:` followed by a space, `/` or `}`: stops silently
};

// A tag DedeCMS reads but drops because its attribute text is empty or over 1024 bytes: its
// source stays in the page.
struct DroppedTag
{
    ByteSpan span;
    qsizetype attributeLength = 0; // after white space is made single spaces
};

struct ParsedTemplate
{
    QList<TemplateTag> tags; // in order, never overlapping
    ParseStop stop = ParseStop::None;
    qsizetype stopOffset = -1; // the opener where parsing stopped
    QByteArray stopName;       // the raw name there (empty for EmptyName)
};

// The longest raw name DedeCMS reads and the longest attribute text it accepts.
constexpr qsizetype kMaxTagNameBytes = 64;
constexpr qsizetype kMaxAttributeBytes = 1024;

// The same reading without copies, for walking large texts: each tag is handed to a visitor
// as views that are valid only during the call. parseTemplate is built on it.
struct AttributeView
{
    QByteArrayView name;
    QByteArrayView value;
    ByteSpan nameSpan;
    ByteSpan valueSpan;
    char quote = 0;
    bool hasEquals = false;
    bool unclosedQuote = false;
    bool fromDottedName = false;
};

struct TagView
{
    QByteArrayView name;
    QByteArrayView rawName;
    ByteSpan span;
    ByteSpan rawNameSpan;
    ByteSpan attributeSpan;
    ByteSpan innerSpan;
    ByteSpan closerSpan;
    bool selfClosed = false;
    bool hasAttributeEnd = false;
    const AttributeView* attributes = nullptr; // attributeCount of them, in written order
    qsizetype attributeCount = 0;

    const AttributeView* begin() const { return attributes; }
    const AttributeView* end() const { return attributes + attributeCount; }
    const AttributeView* attribute(QByteArrayView attributeName) const; // the last one written
    QByteArrayView value(QByteArrayView attributeName) const;
};

class TagVisitor
{
public:
    virtual ~TagVisitor() = default;
    virtual void tag(const TagView& tag) = 0;
    virtual void dropped(const DroppedTag&) {}
};

struct ScanResult
{
    ParseStop stop = ParseStop::None;
    qsizetype stopOffset = -1;
    QByteArray stopName;
};

// Reads `text` (starting at `baseOffset` of its document) in namespace `ns` and hands each
// tag to `visitor`, in order. Inner texts are not read: parse them with another call.
ScanResult scanTemplate(QByteArrayView text, const TemplateNamespace& ns, qsizetype baseOffset,
                        TagVisitor& visitor);

// Parses `text` (a whole document, or a part of one starting at `baseOffset`) as DedeCMS
// does in namespace `ns`. Inner texts of page-level tags are parsed in the field namespace
// into TemplateTag::fields, and in the page namespace into TemplateTag::nested where DedeCMS
// does so (two levels deep).
ParsedTemplate parseTemplate(QByteArrayView text, const TemplateNamespace& ns = pageNamespace(),
                             qsizetype baseOffset = 0);

// DedeCMS reads the inner text of a reparsing tag (reparsesInnerAsPage) as a page at most
// this many times within one another.
constexpr int kNestedPageLevels = 2;

// The names and values tags are kept with, one copy of each distinct text shared by every
// tag that has it: a template repeats the same few names and values thousands of times, and
// a copy for each would cost an allocation each.
class KeptTexts
{
public:
    QByteArray operator()(QByteArrayView text);

private:
    // Keys view their values.
    std::unordered_map<std::string_view, QByteArray, ByteWords::NameHash> m_texts;
};

// A tag as parseTemplate keeps it, without the tags of its inner text.
TemplateTag keptTag(const TagView& view, KeptTexts& texts);
// Reads the tags of `tag`'s inner text as parseTemplate does for a page tag `level` page
// readings deep (0: the document's own tags): its `[field:]` tags and, where DedeCMS reads
// it as a page, its page tags. `document` starts at `documentOffset` and holds the tag.
void readInnerTags(TemplateTag& tag, QByteArrayView document, qsizetype documentOffset, int level,
                   KeptTexts& texts);
