/*
 * Checks each [field:NAME/] inside a loop tag's inner template against the names that loop fills
 * in. providedFields works out, once per TagInfo and cached in context.providedFields, the names
 * from every field context of the tag and whether any name may pass. LoopFields is built for one
 * owner tag and adds the site model's fields and the addfields names. check reports each field
 * that provides rejects, with a closest-name suggestion.
 */
#include "dedecms/rules/Rules.h"

#include "dedecms/Spelling.h"

using namespace Qt::Literals::StringLiterals;

const CheckRule& unknownFieldRule()
{
    static const CheckRule rule{
        Rule::UnknownField, "unknown-field", Severity::Warning, u"外层标签不提供这个字段"_s,
        uR"txt(内层模板里的 [field:名称/] 由外层的循环标签按名称填入；外层标签不提供这个名称时输出为空。
常见原因是拼写错误或把别的标签的字段抄了过来。arclist 的附加表字段要用 addfields 和 channelid 指定。

例：{dede:arclist}[field:url/]{/dede:arclist}
改：{dede:arclist}[field:arcurl/]{/dede:arclist})txt"_s};
    return rule;
}

namespace {

// The field names a loop tag provides, worked out once per tag kind: a large template
// repeats the same few loops.
const ProvidedFields& providedFields(CheckContext& context, const TagInfo* info)
{
    const auto cached = context.providedFields.find(info);
    if (cached != context.providedFields.end())
        return cached->second;
    const TemplateKnowledge& knowledge = context.knowledge();
    // A null TagInfo reads from this empty list, so contexts stays empty.
    static const QStringList none;
    const QStringList& contexts = info ? knowledge.fieldContextsOf(info->name) : none;
    ProvidedFields provided;
    // With no field context nothing is known about the tag, so any name passes.
    provided.anyField = contexts.isEmpty();
    bool anyColumn = false;
    for (const QString& fieldContext : contexts) {
        provided.anyField = provided.anyField || knowledge.takesAnyField(fieldContext);
        const QList<FieldInfo>& fields = knowledge.fields(fieldContext);
        anyColumn = anyColumn || std::any_of(fields.begin(), fields.end(),
                                             [](const FieldInfo& f) { return f.open == u"any"; });
        for (const QByteArray& name : knowledge.fieldNames(fieldContext)) {
            provided.names.insert(name, 0);
            provided.nameList.append(name);
        }
    }
    // modelFields is set when some context takes any field, no field is open as "any", and
    // contexts exist. In that case the site model's fields judge the open part instead of letting
    // every name through.
    provided.modelFields = provided.anyField && !anyColumn && !contexts.isEmpty();
    return context.providedFields.emplace(info, std::move(provided)).first->second;
}

} // namespace

LoopFields::LoopFields(CheckContext& context, const TagView& owner, const TagInfo* attributes)
    : m_context(context), m_owner(owner), m_provided(providedFields(context, attributes))
{
    // This is filled only under modelFields. A null result leaves provides using anyField alone,
    // so any name then passes.
    if (m_provided.modelFields)
        m_modelFields = context.siteModelFields(owner.value("channelid"), true);
    const QByteArrayView addfields = owner.value("addfields");
    if (!addfields.isEmpty())
        for (const QByteArray& name : addfields.toByteArray().split(','))
            m_added.append(name.trimmed().toLower());
}

bool LoopFields::provides(QByteArrayView name) const
{
    // fromRawData wraps the view's bytes without copying them for the set lookup.
    return (m_provided.anyField && !m_modelFields) || name == "global" || name == "array" ||
           m_added.contains(name) || m_provided.names.contains(name) ||
           (m_modelFields &&
            m_modelFields->contains(QByteArray::fromRawData(name.data(), name.size())));
}

void LoopFields::check(const TagView& field)
{
    if (provides(field.name))
        return;
    // The span runs from the field's start through the end of its raw name.
    m_context.report(Rule::UnknownField, {field.span.begin, field.rawNameSpan.end}, [&] {
        Diagnostic found{.message = u"{dede:"_s + m_context.decoded(m_owner.name) +
                                    u"} 不提供字段 [field:"_s + m_context.decoded(field.name) +
                                    u"/]，这里输出为空。"_s};
        QString otherwise = u"请检查拼写。"_s;
        QByteArray closest;
        if (m_modelFields) {
            // The suggestion draws on both the provided names and the model's fields. A name
            // missing from m_modelFields but present in the set that the call with false returns
            // gets the listfields advice instead of the spelling hint.
            closest = closestName(m_provided.nameList + m_modelFields->values(), field.name);
            const QSet<QByteArray>* allFields =
                m_context.siteModelFields(m_owner.value("channelid"), false);
            if (allFields && allFields->contains(field.name.toByteArray()))
                otherwise =
                    u"它是站点模型的字段，但列表页不取它：请在后台把它设为列表页可用的字段（模型的 "
                    u"listfields），或换用能取到它的标签。"_s;
        } else {
            // The name list is built only if the context's cache, keyed by m_provided, needs it.
            closest =
                m_context.closestName(&m_provided, field.name, [&] { return m_provided.nameList; });
        }
        CheckContext::suggestRename(found, field.rawNameSpan, closest, u"[field:"_s, u"/]"_s,
                                    otherwise);
        return found;
    });
}
