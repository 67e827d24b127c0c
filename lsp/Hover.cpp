#include "lsp/Hover.h"

#include "lsp/Descriptions.h"
#include "lsp/Protocol.h"
#include "lsp/TagLookup.h"

using namespace Qt::Literals::StringLiterals;

namespace {

bool holds(const ByteSpan& span, qsizetype offset)
{
    return span.contains(offset) || (!span.isEmpty() && span.end == offset);
}

QString fieldNamed(const QList<FieldInfo>& fields, const QByteArray& name)
{
    for (const FieldInfo& field : fields)
        if (field.name == name)
            return fieldDescription(field);
    return {};
}

QString pageTagText(const TemplateTag& tag, const TagInfo& info, qsizetype offset)
{
    // `{dede:field.title/}` and `{dede:global.cfg_webname/}`: the dotted part is the name.
    const qsizetype dot = tag.rawName.indexOf('.');
    if (dot >= 0 && offset > tag.rawNameSpan.begin + dot) {
        const QByteArray name = tag.value("name");
        if (tag.name == "field")
            return fieldNamed(pageFields(), name);
        if (tag.name == "global")
            for (const NamedValue& variable : globalVariables())
                if (variable.value.toUtf8() == name)
                    return u"**%1** %2"_s.arg(variable.value, variable.meaning);
    }
    return tagDescription(info);
}

} // namespace

QJsonValue hoverAt(const TextDocument& document, const ParsedTemplate& parsed, qsizetype offset,
                   bool markdownTaken)
{
    const TemplateTag* tag = tagAt(parsed, offset);
    if (!tag)
        return QJsonValue::Null;
    const TemplateKnowledge& knowledge = TemplateKnowledge::instance();
    const TagInfo* info = knowledge.tag(tag->name);
    QString text;
    ByteSpan span;
    if (info && holds(tag->rawNameSpan, offset)) {
        text = pageTagText(*tag, *info, offset);
        span = tag->rawNameSpan;
    } else if (info) {
        const TagInfo& owner = *knowledge.attributesOf(info);
        for (const TagAttribute& attribute : tag->attributes)
            if (holds(attribute.nameSpan, offset) || holds(attribute.valueSpan, offset))
                if (const AttributeInfo* known = owner.attribute(attribute.name)) {
                    text = attributeDescription(owner, *known);
                    span = holds(attribute.nameSpan, offset) ? attribute.nameSpan
                                                             : attribute.valueSpan;
                }
    }
    for (const TemplateTag& field : tag->fields)
        if (holds(field.rawNameSpan, offset)) {
            text = fieldNamed(blockFields(tag->name), field.name);
            span = field.rawNameSpan;
        }
    if (text.isEmpty())
        return QJsonValue::Null;
    return QJsonObject{{u"contents"_s, lsp::markupContent(text, markdownTaken)},
                       {u"range"_s, lsp::jsonRange(document, span.begin, span.end)}};
}
