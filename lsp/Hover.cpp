/*
 * Builds the hover for a position in a parsed template. hoverAt finds the tag under the offset and
 * then chooses the text by where the offset falls. On the tag's raw name it uses pageTagText,
 * which handles dotted field and global names. On a known attribute's name or value it uses that
 * attribute's description, or, for a typeid value with a known site, categoryText. On a name in
 * the tag's fields the field's description is used; this is checked last, so it overrides the
 * rest. Empty text gives null; otherwise the markup comes with the range of the hovered span.
 */
#include "lsp/Hover.h"

#include "lsp/Descriptions.h"
#include "lsp/Protocol.h"
#include "lsp/TagLookup.h"

using namespace Qt::Literals::StringLiterals;

namespace {

bool holds(const ByteSpan& span, qsizetype offset)
{
    // Beyond what contains() accepts, an offset just past a non-empty span's end also counts as
    // inside, so a caret right after a name still hovers it.
    return span.contains(offset) || (!span.isEmpty() && span.end == offset);
}

QString fieldNamed(const QList<FieldInfo>& fields, const QByteArray& name)
{
    // Empty when no field has the name, which hoverAt turns into no hover.
    for (const FieldInfo& field : fields)
        if (field.name == name)
            return fieldDescription(field);
    return {};
}

QString pageTagText(const TemplateTag& tag, const TagInfo& info, qsizetype offset,
                    const SiteKnowledge* site)
{
    // `{dede:field.title/}` and `{dede:global.cfg_webname/}`: the dotted part is the name.
    const qsizetype dot = tag.rawName.indexOf('.');
    // Only offsets after the dot hover the dotted name; those before it describe the tag. Example:
    // rawNameSpan.begin 1 and dot 5 for field.title, so offsets from 7 on take the tag's "name"
    // value.
    if (dot >= 0 && offset > tag.rawNameSpan.begin + dot) {
        const QByteArray name = tag.value("name");
        if (tag.name == "field")
            return fieldNamed(pageFields(site), name);
        if (tag.name == "global")
            for (const NamedValue& variable : globalVariables(site))
                if (variable.value.toUtf8() == name)
                    return u"**%1** %2"_s.arg(variable.value, variable.meaning);
    }
    return tagDescription(info);
}

// The category whose id the caret is on in a `typeid` value such as '2,5'.
QString categoryText(const TagAttribute& attribute, qsizetype offset, const SiteKnowledge& site)
{
    // Example: value "2,5", offset 2 past the value's start. "2" covers 0..1, and at=2 exceeds 1,
    // so begin becomes 2; for "5", 2 ≤ 3, so category 5 is chosen. A caret on the comma (at=1)
    // belongs to the id before it.
    const qsizetype at = offset - attribute.valueSpan.begin;
    qsizetype begin = 0;
    for (const QByteArray& id : attribute.value.split(',')) {
        if (at <= begin + id.size()) {
            bool isNumber = false;
            const int number = id.trimmed().toInt(&isNumber);
            const SiteCategory* category = isNumber ? site.category(number) : nullptr;
            // A non-number or an unknown id gives empty text, and hoverAt then falls back to the
            // attribute's description.
            return category ? categoryDescription(site, *category) : QString();
        }
        begin += id.size() + 1;
    }
    return {};
}

} // namespace

QJsonValue hoverAt(const TextDocument& document, const ParsedTemplate& parsed, qsizetype offset,
                   bool markdownTaken, const SiteKnowledge* site)
{
    const TemplateTag* tag = tagAt(parsed, offset);
    if (!tag)
        return QJsonValue::Null;
    const TemplateKnowledge& knowledge = TemplateKnowledge::instance();
    const TagInfo* info = knowledge.tag(tag->name);
    QString text;
    ByteSpan span;
    if (info && holds(tag->rawNameSpan, offset)) {
        text = pageTagText(*tag, *info, offset, site);
        span = tag->rawNameSpan;
    } else if (info) {
        // The attributes are looked up on the TagInfo that attributesOf gives, and the description
        // is worded from that owner.
        const TagInfo& owner = *knowledge.attributesOf(info);
        for (const TagAttribute& attribute : tag->attributes)
            if (holds(attribute.nameSpan, offset) || holds(attribute.valueSpan, offset))
                if (const AttributeInfo* known = owner.attribute(attribute.name)) {
                    // A caret on the name takes precedence over the value when both spans hold the
                    // offset.
                    const bool onValue = !holds(attribute.nameSpan, offset);
                    if (onValue && site && known->name == "typeid")
                        text = categoryText(attribute, offset, *site);
                    if (text.isEmpty())
                        text = attributeDescription(owner, *known);
                    span = onValue ? attribute.valueSpan : attribute.nameSpan;
                }
    }
    // A field's text replaces anything found above. An unknown field name gives empty text and so
    // null.
    for (const TemplateTag& field : tag->fields)
        if (holds(field.rawNameSpan, offset)) {
            text = fieldNamed(blockFields(tag->name, site), field.name);
            span = field.rawNameSpan;
        }
    if (text.isEmpty())
        return QJsonValue::Null;
    return QJsonObject{{u"contents"_s, lsp::markupContent(text, markdownTaken)},
                       {u"range"_s, lsp::jsonRange(document, span.begin, span.end)}};
}
