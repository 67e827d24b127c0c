#include "lsp/Completion.h"

#include "catalogue/Catalogue.h"
#include "catalogue/CatalogueExport.h"
#include "lsp/Descriptions.h"
#include "lsp/Protocol.h"
#include "lsp/TagLookup.h"

#include <QSet>

using namespace Qt::Literals::StringLiterals;

namespace {

// CompletionItemKind and InsertTextFormat values.
enum Kind
{
    Function = 3,
    Field = 5,
    Property = 10,
    Keyword = 14,
    Snippet = 15,
    EnumMember = 20
};
enum Format
{
    PlainText = 1,
    SnippetText = 2
};

bool isWordByte(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Builds items that all replace the same bytes of the document.
class Items
{
public:
    Items(const TextDocument& document, qsizetype begin, qsizetype end)
        : m_range(jsonRange(document, begin, end))
    {
    }

    void add(const QString& label, Kind kind, const QString& detail, const QString& documentation,
             const QString& newText, Format format = PlainText)
    {
        QJsonObject item{
            {u"label"_s, label},
            {u"kind"_s, kind},
            {u"textEdit"_s, QJsonObject{{u"range"_s, m_range}, {u"newText"_s, newText}}},
            {u"insertTextFormat"_s, format}};
        if (!detail.isEmpty())
            item.insert(u"detail"_s, detail);
        if (!documentation.isEmpty())
            item.insert(u"documentation"_s, markdown(documentation));
        m_items.append(item);
    }

    QJsonArray items() const { return m_items; }

private:
    QJsonObject m_range;
    QJsonArray m_items;
};

QJsonArray tagNames(const TextDocument& document, qsizetype begin, qsizetype offset)
{
    Items items(document, begin, offset);
    for (const TagInfo& tag : TemplateKnowledge::instance().tags()) {
        if (!tag.isTemplateTag())
            continue;
        const QString name = QString::fromUtf8(tag.name);
        const QString text = tag.form == TagForm::Single ? name + u" $1/}"_s
                                                         : u"%1 $1}\n\t$0\n{/dede:%1}"_s.arg(name);
        items.add(name, tag.form == TagForm::Single ? Function : Keyword, tag.meaning,
                  tagDescription(tag), text, SnippetText);
    }
    return items.items();
}

QJsonArray fieldNames(const TextDocument& document, qsizetype begin, qsizetype offset,
                      const QList<FieldInfo>& fields)
{
    Items items(document, begin, offset);
    for (const FieldInfo& field : fields)
        items.add(QString::fromUtf8(field.name), Field, field.meaning, fieldDescription(field),
                  QString::fromUtf8(field.name));
    return items.items();
}

QJsonArray globalNames(const TextDocument& document, qsizetype begin, qsizetype offset)
{
    Items items(document, begin, offset);
    for (const NamedValue& variable : globalVariables())
        items.add(variable.value, Field, variable.meaning, {}, variable.value);
    return items.items();
}

QJsonArray blockFieldNames(const TextDocument& document, const ParsedTemplate& parsed,
                           qsizetype begin, qsizetype offset)
{
    const TemplateTag* block = tagAt(parsed, offset);
    if (!block || !(block->innerSpan.contains(offset) || block->innerSpan.end == offset))
        return {};
    return fieldNames(document, begin, offset, blockFields(block->name));
}

QJsonArray snippets(const TextDocument& document, qsizetype begin, qsizetype offset)
{
    Items items(document, begin, offset);
    for (const CatalogueWindow& window : snippetCatalogue())
        for (const CatalogueChoice& choice : window.choices) {
            const QString text = withLineFeeds(choice.snippet);
            items.add(vsCodePrefix(window.key, choice.name), Snippet,
                      window.caption + u'/' + choice.caption, u"```html\n"_s + text + u"\n```"_s,
                      text);
        }
    return items.items();
}

// Inside the attributes of the `{dede:` tag before `offset`: the attributes it still lacks,
// or the values of the one being written. The text typed so far is read by the parser,
// closed with `/}`, so its attributes are exactly what DedeCMS would record.
QJsonArray attributeItems(const TextDocument& document, qsizetype offset)
{
    const QByteArray& text = document.bytes();
    const QByteArray pageOpener = pageNamespace().opener;
    const qsizetype opener = text.lastIndexOf(pageOpener, offset - 1);
    if (opener < 0)
        return {};
    qsizetype nameEnd = opener + pageOpener.size();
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
    const TagInfo& owner = *knowledge.attributesOf(info);

    const TagAttribute* last = tag.attributes.isEmpty() ? nullptr : &tag.attributes.last();
    const bool inValue =
        last && last->hasEquals &&
        (last->unclosedQuote ||
         (!last->quote && (last->value.isEmpty() || last->valueSpan.end == offset)));
    if (inValue) {
        const AttributeInfo* attribute = owner.attribute(last->name);
        if (!attribute)
            return {};
        // Lists such as flag='h,c' take one word after each comma.
        qsizetype begin = offset;
        while (begin > last->valueSpan.begin && text[begin - 1] != ',' && text[begin - 1] != '\'' &&
               text[begin - 1] != '"' && !isSpace(text[begin - 1]))
            --begin;
        Items items(document, begin, offset);
        for (const NamedValue& value : allowedValues(owner, *attribute))
            items.add(value.value, EnumMember, value.meaning, {}, value.value);
        return items.items();
    }

    qsizetype begin = offset;
    while (begin > nameEnd && isWordByte(text[begin - 1]))
        --begin;
    QSet<QByteArray> present;
    for (const TagAttribute& attribute : tag.attributes)
        if (attribute.nameSpan.end != offset) // the name being typed
            present.insert(attribute.name.trimmed().toLower());
    Items items(document, begin, offset);
    for (const AttributeInfo& attribute : owner.attributes) {
        if (present.contains(attribute.name))
            continue;
        const QString name = QString::fromUtf8(attribute.name);
        const QString detail =
            attribute.defaultValue.isEmpty()
                ? attribute.meaning
                : u"默认 %1 · %2"_s.arg(attribute.defaultValue, attribute.meaning);
        items.add(name, Property, detail, attributeDescription(owner, attribute), name + u"='$1'"_s,
                  SnippetText);
    }
    return items.items();
}

} // namespace

QJsonArray completionItems(const TextDocument& document, const ParsedTemplate& parsed,
                           qsizetype offset)
{
    const QByteArray& text = document.bytes();
    qsizetype wordStart = offset;
    while (wordStart > 0 && (isWordByte(text[wordStart - 1]) || text[wordStart - 1] == '.' ||
                             text[wordStart - 1] == '-'))
        --wordStart;
    const QByteArrayView before = QByteArrayView(text).first(wordStart);
    const QByteArrayView word = QByteArrayView(text).sliced(wordStart, offset - wordStart);

    if (before.endsWith(pageNamespace().opener)) {
        for (const QByteArrayView prefix : {QByteArrayView("field."), QByteArrayView("global.")})
            if (word.startsWith(prefix)) {
                const qsizetype begin = wordStart + prefix.size();
                return prefix == "field." ? fieldNames(document, begin, offset, pageFields())
                                          : globalNames(document, begin, offset);
            }
        return tagNames(document, wordStart, offset);
    }
    if (before.endsWith(fieldNamespace().opener))
        return blockFieldNames(document, parsed, wordStart, offset);
    if (word.startsWith("dede-"))
        return snippets(document, wordStart, offset);
    return attributeItems(document, offset);
}
