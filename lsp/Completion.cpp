/*
 * Picks the completion list for the caret from the bytes just before it. completionItems walks
 * back over one word, then chooses tag names, page fields, site settings, block fields, snippets
 * or attribute items by what precedes that word. Each producer gathers CompletionItem values in an
 * Items object bound to one replace start, and Items passes them with the document, caret and
 * client capabilities to lsp::jsonCompletionItems. Attribute completion reparses the typed tag
 * closed with '/}' to learn which attributes are present and whether the caret sits in a value.
 */
#include "lsp/Completion.h"

#include "lsp/Descriptions.h"
#include "lsp/Protocol.h"
#include "lsp/TagLookup.h"

#include <QSet>

using namespace Qt::Literals::StringLiterals;

namespace {

using lsp::CompletionItem;
using Kind = lsp::CompletionItemKind;

// ASCII only: no byte of a multibyte UTF-8 character counts as part of a word.
bool isWordByte(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Items that all replace the same bytes of the document.
class Items
{
public:
    // The context is held by reference, so an Items must not outlive the CompletionContext it was
    // built from.
    Items(const CompletionContext& context, qsizetype begin) : m_context(context), m_begin(begin) {}

    // `filterPrefix` is the text before `begin` that clients such as eglot count as part of
    // the word being completed (`dede:` in `{dede:arc`).
    void add(CompletionItem item, QStringView filterPrefix = {})
    {
        // An item with no plainText set inserts its bare label as plain text.
        if (item.plainText.isEmpty())
            item.plainText = item.label;
        if (!filterPrefix.isEmpty())
            item.filterText = filterPrefix.toString() + item.label;
        m_items.append(std::move(item));
    }

    QJsonArray items() const
    {
        return lsp::jsonCompletionItems(m_items, m_context.document, m_begin, m_context.offset,
                                        m_context.capabilities);
    }

private:
    const CompletionContext& m_context;
    qsizetype m_begin;
    QList<CompletionItem> m_items;
};

QJsonArray tagNames(const CompletionContext& context, qsizetype begin)
{
    Items items(context, begin);
    for (const TagInfo& tag : TemplateKnowledge::instance().tags()) {
        if (!tag.isTemplateTag())
            continue;
        const QString name = QString::fromUtf8(tag.name);
        // Single tags show as functions; block and either tags as keywords.
        CompletionItem item{name, tag.form == TagForm::Single ? Kind::Function : Kind::Keyword,
                            forPeople(tag.meaning), tagDescription(tag)};
        switch (tag.form) {
        case TagForm::Single:
            // '$1' is a tab stop for attributes; the plain form closes the tag at once, as NAME/}.
            item.snippet = name + u" $1/}"_s;
            item.plainText = name + u"/}"_s;
            break;
        case TagForm::Block:
            // The end tag is certain; on one line, since some clients insert a line break
            // of plain text as a NUL byte.
            item.snippet = u"%1 $1}\n\t$0\n{/dede:%1}"_s.arg(name);
            item.plainText = u"%1}{/dede:%1}"_s.arg(name);
            break;
        case TagForm::Either:
            // The either form gets the block snippet but no plainText, so add falls back to the
            // bare name for plain-text clients.
            item.snippet = u"%1 $1}\n\t$0\n{/dede:%1}"_s.arg(name);
            break;
        }
        // Items replace from just after the opener, but filter with the opener's 'dede:' in front.
        items.add(item, u"dede:");
    }
    return items.items();
}

QJsonArray fieldNames(const CompletionContext& context, qsizetype begin,
                      const QList<FieldInfo>& fields, QStringView filterPrefix = {})
{
    Items items(context, begin);
    for (const FieldInfo& field : fields)
        items.add(
            {QString::fromUtf8(field.name), Kind::Field, field.meaning, fieldDescription(field)},
            filterPrefix);
    return items.items();
}

QJsonArray globalNames(const CompletionContext& context, qsizetype begin)
{
    Items items(context, begin);
    for (const NamedValue& variable : globalVariables(context.site))
        items.add({variable.value, Kind::Field, variable.meaning});
    return items.items();
}

QJsonArray blockFieldNames(const CompletionContext& context, qsizetype begin)
{
    const TemplateTag* block = tagAt(context.parsed, context.offset);
    // The caret must be inside the enclosing tag's inner text or exactly at its end; anywhere else
    // no fields are offered.
    if (!block ||
        !(block->innerSpan.contains(context.offset) || block->innerSpan.end == context.offset))
        return {};
    return fieldNames(context, begin, blockFields(block->name, context.site), u"field:");
}

QJsonArray snippets(const CompletionContext& context, qsizetype begin)
{
    Items items(context, begin);
    for (const NamedSnippet& snippet : context.snippets) {
        CompletionItem item{snippet.prefix, Kind::Snippet, snippet.description,
                            u"```html\n"_s + snippet.text + u"\n```"_s};
        item.plainText = snippet.text;
        items.add(item);
    }
    return items.items();
}

// The values `attribute` of `owner` takes, for the value being written from `valueBegin`.
QJsonArray valueItems(const CompletionContext& context, const TagInfo& owner,
                      const AttributeInfo& attribute, qsizetype valueBegin)
{
    const QByteArray& text = context.document.bytes();
    // Lists such as flag='h,c' take one word after each comma.
    qsizetype begin = context.offset;
    // Walks back to the nearest comma, quote or space, never past valueBegin; in flag='h,c' with
    // the caret after c, begin lands on c, so only c is replaced.
    while (begin > valueBegin && text[begin - 1] != ',' && text[begin - 1] != '\'' &&
           text[begin - 1] != '"' && !isSpace(text[begin - 1]))
        --begin;
    // The name attribute of the field tag takes page field names instead of a value set.
    if (owner.name == "field" && attribute.name == "name")
        return fieldNames(context, begin, pageFields(context.site));
    QList<NamedValue> values;
    // Site values win; the fixed values are used only with no site or when the site gives none for
    // this attribute.
    if (context.site)
        values = siteValues(*context.site, attribute.name);
    if (values.isEmpty())
        values = allowedValues(owner, attribute);
    Items items(context, begin);
    for (const NamedValue& value : std::as_const(values))
        items.add({value.value, Kind::EnumMember, value.meaning, value.description});
    return items.items();
}

// Inside the attributes of the `{dede:` tag before the caret: the attributes it still lacks,
// or the values of the one being written. The text typed so far is read by the parser,
// closed with `/}`, so its attributes are exactly what DedeCMS would record.
QJsonArray attributeItems(const CompletionContext& context)
{
    const QByteArray& text = context.document.bytes();
    const qsizetype offset = context.offset;
    const QByteArrayView pageOpener = pageNamespace().opener;
    const qsizetype opener = text.lastIndexOf(pageOpener, offset - 1);
    if (opener < 0)
        return {};
    qsizetype nameEnd = opener + pageOpener.size();
    // Scans the tag name; a space must follow it before the caret, otherwise the caret is still in
    // the name or the tag already closed with '/' or '}'.
    while (nameEnd < offset && !isSpace(text[nameEnd]) && text[nameEnd] != '/' &&
           text[nameEnd] != '}')
        ++nameEnd;
    if (nameEnd >= offset || !isSpace(text[nameEnd]))
        return {};
    for (qsizetype i = nameEnd; i < offset; ++i)
        if (text[i] == '}' && text[i - 1] != '\\')
            return {}; // the attributes ended before the caret
    const ParsedTemplate typed =
        parseTemplate(text.mid(opener, offset - opener) + "/}", pageNamespace(), opener);
    if (typed.tags.isEmpty())
        return {};
    const TemplateTag& tag = typed.tags.first();
    const TemplateKnowledge& knowledge = TemplateKnowledge::instance();
    const TagInfo* info = knowledge.tag(tag.name);
    if (!info)
        return {};
    // owner is the tag whose attribute list applies, which may be another tag than the one
    // written.
    const TagInfo& owner = *knowledge.attributesOf(info);

    const TagAttribute* last = tag.attributes.isEmpty() ? nullptr : &tag.attributes.last();
    // In a value when the last attribute has '=' and either its quote is still open, or it is
    // unquoted and its value is empty or ends at the caret, as in channelid= or channelid=1 with
    // the caret last.
    const bool inValue =
        last && last->hasEquals &&
        (last->unclosedQuote ||
         (!last->quote && (last->value.isEmpty() || last->valueSpan.end == offset)));
    if (inValue) {
        const AttributeInfo* attribute = owner.attribute(last->name);
        return attribute ? valueItems(context, owner, *attribute, last->valueSpan.begin)
                         : QJsonArray();
    }

    qsizetype begin = offset;
    while (begin > nameEnd && isWordByte(text[begin - 1]))
        --begin;
    QSet<QByteArray> present;
    for (const TagAttribute& attribute : tag.attributes)
        if (attribute.nameSpan.end != offset) // the name being typed
            present.insert(attribute.name.trimmed().toLower());
    Items items(context, begin);
    for (const AttributeInfo& attribute : owner.attributes) {
        if (present.contains(attribute.name))
            continue;
        const QString name = QString::fromUtf8(attribute.name);
        const QString detail =
            attribute.defaultValue.isEmpty()
                ? forPeople(attribute.meaning)
                : u"默认 %1 · %2"_s.arg(attribute.defaultValue, forPeople(attribute.meaning));
        CompletionItem item{name, Kind::Property, detail, attributeDescription(owner, attribute)};
        // The snippet puts the caret between the quotes; plain text inserts empty quotes.
        item.snippet = name + u"='$1'"_s;
        item.plainText = name + u"=''"_s;
        items.add(item);
    }
    return items.items();
}

} // namespace

QJsonArray completionItems(const CompletionContext& context)
{
    const QByteArray& text = context.document.bytes();
    const qsizetype offset = context.offset;
    qsizetype wordStart = offset;
    // '.' and '-' join the word so that field.ti and dede-x stay one word.
    while (wordStart > 0 && (isWordByte(text[wordStart - 1]) || text[wordStart - 1] == '.' ||
                             text[wordStart - 1] == '-'))
        --wordStart;
    const QByteArrayView before = QByteArrayView(text).first(wordStart);
    const QByteArrayView word = QByteArrayView(text).sliced(wordStart, offset - wordStart);

    // After the page opener, a word starting with 'field.' or 'global.' completes the name after
    // the dot, replacing from there; any other word completes tag names.
    if (before.endsWith(pageNamespace().opener)) {
        for (const QByteArrayView prefix : {QByteArrayView("field."), QByteArrayView("global.")})
            if (word.startsWith(prefix)) {
                const qsizetype begin = wordStart + prefix.size();
                return prefix == "field." ? fieldNames(context, begin, pageFields(context.site))
                                          : globalNames(context, begin);
            }
        return tagNames(context, wordStart);
    }
    // After the field opener only the enclosing block's fields apply.
    if (before.endsWith(fieldNamespace().opener))
        return blockFieldNames(context, wordStart);
    // A 'dede-' word anywhere else offers the snippets; everything else goes to attribute
    // completion, which returns nothing outside a tag.
    if (word.startsWith("dede-"))
        return snippets(context, wordStart);
    return attributeItems(context);
}
