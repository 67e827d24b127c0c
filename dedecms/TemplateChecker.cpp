#include "dedecms/TemplateChecker.h"

#include "dedecms/CheckContext.h"
#include "dedecms/InlineConfig.h"
#include "dedecms/rules/Rules.h"

#include <algorithm>
#include <utility>

namespace {

// Walks the tags as the parser reads them, without keeping them, and hands each tag,
// attribute and stop to the rules' checks (dedecms/rules/): checking a large template
// allocates next to nothing per tag.
class Checker : public TagVisitor
{
public:
    Checker(CheckContext& context, const InlineConfig& inlineConfig)
        : m_context(context), m_inline(inlineConfig)
    {
    }

    void check()
    {
        checkUnknownRuleCodes(m_context, m_inline);
        const QString& engine = m_context.page().engine;
        const QByteArrayView text = m_context.text();
        if (engine == u"dedetemplate") {
            // The second engine pairs and nests tags its own way; what this reading can
            // still judge is what `function=` calls.
            FunctionsOnly functions(*this);
            scanTemplate(text, pageNamespace(), 0, functions);
        } else if (engine == u"dedetag") {
            checkCharsetMismatch(m_context);
            const ScanResult scan = scanTemplate(text, pageNamespace(), 0, *this);
            checkStop(scan, text.size());
            checkStrayEndTags(m_context, m_gapBegin,
                              scan.stop == ParseStop::None ? text.size() : scan.stopOffset, {});
        }
    }

    void tag(const TagView& tag) override
    {
        // End tags in the text between page tags are plain text to DedeCMS.
        checkStrayEndTags(m_context, m_gapBegin, tag.span.begin, m_context.pageOwner);
        m_gapBegin = tag.span.end;
        if (m_nesting == 0) {
            m_context.recentTags[m_context.pageTagCount++ % CheckContext::kRecentTags] = {
                tag.span, tag.rawNameSpan, tag.selfClosed};
            checkHiddenOpener(m_context, tag);
        }
        checkTag(tag);
    }

    void dropped(const DroppedTag& dropped) override { checkIgnoredTag(m_context, dropped); }

private:
    // DedeCMS parses the inner text of a few tags again as a page, at most this deep.
    static constexpr int kNestedPageLevels = 2;

    // The second engine's tags: only their `function=` is judged.
    class FunctionsOnly : public TagVisitor
    {
    public:
        explicit FunctionsOnly(Checker& checker) : m_checker(checker) {}
        void tag(const TagView& tag) override { m_checker.checkFunctions(tag); }

    private:
        Checker& m_checker;
    };

    // The `[field:...]` tags of one loop tag's inner text.
    class FieldWalk : public TagVisitor
    {
    public:
        FieldWalk(Checker& checker, const TagView& owner, const TagInfo* attributes)
            : m_checker(checker), m_fields(checker.m_context, owner, attributes)
        {
        }
        void tag(const TagView& field) override
        {
            m_checker.checkFunctions(field);
            if (field.name == "global")
                checkUnknownSetting(m_checker.m_context, field);
            m_fields.check(field);
        }

    private:
        Checker& m_checker;
        LoopFields m_fields;
    };

    void checkStop(const ScanResult& scan, qsizetype rangeEnd)
    {
        checkMissingEndTag(m_context, scan, m_context.pageOwner, rangeEnd);
        checkEmptyTagName(m_context, scan, rangeEnd);
    }

    void checkFunction(const AttributeView& function)
    {
        checkSignedFunction(m_context, function);
        checkUnknownFunction(m_context, function);
    }

    void checkFunctions(const TagView& tag)
    {
        for (const AttributeView& attribute : tag)
            if (attribute.name == "function")
                checkFunction(attribute);
    }

    void checkTag(const TagView& tag)
    {
        checkGbkBytes(m_context, tag);
        const TagInfo* info = m_context.knowledge().tag(tag.name);
        if (!info && checkSiteTag(m_context, tag)) {
            checkFunctions(tag);
            checkFieldTags(tag, nullptr);
            return;
        }
        if (checkUnknownTag(m_context, tag, info)) {
            checkFieldTags(tag, nullptr);
            return;
        }
        const TagInfo* attributes = m_context.knowledge().attributesOf(info);
        checkNotOnPage(m_context, tag, *info);
        if (checkMissingBrace(m_context, tag))
            return;
        if (!checkUnpairedQuotes(m_context, tag))
            checkUnclosedTag(m_context, tag);
        checkSelfClosedBlock(m_context, tag, *info);
        for (const AttributeView& attribute : tag)
            checkAttribute(tag, *attributes, attribute);
        if (tag.name == "field")
            checkPageField(m_context, tag);
        else if (tag.name == "global")
            checkUnknownSetting(m_context, tag);
        const bool printsNothing = checkUnknownAddfield(m_context, tag, *attributes);

        if (info->innerIsPage)
            checkInnerPage(tag);
        else if (info->innerIsRowTemplate && !tag.innerSpan.isEmpty() &&
                 !(tag.selfClosed && tag.hasAttributeEnd)) {
            checkNestedTag(m_context, tag);
            checkStrayEndTags(m_context, tag.innerSpan.begin, tag.innerSpan.end, tag.rawName);
        }
        if (!printsNothing)
            checkFieldTags(tag, attributes);
    }

    // DedeCMS runs this tag's inner text as a page: its tags are checked as page tags.
    void checkInnerPage(const TagView& tag)
    {
        if (m_nesting >= kNestedPageLevels || tag.innerSpan.isEmpty())
            return;
        const qsizetype gapBegin = std::exchange(m_gapBegin, tag.innerSpan.begin);
        const QByteArrayView owner = std::exchange(m_context.pageOwner, tag.rawName);
        const QByteArrayView ownerName = std::exchange(m_context.pageOwnerName, tag.name);
        ++m_nesting;
        const ScanResult scan =
            scanTemplate(m_context.inner(tag), pageNamespace(), tag.innerSpan.begin, *this);
        --m_nesting;
        checkStop(scan, tag.innerSpan.end);
        checkStrayEndTags(m_context, m_gapBegin,
                          scan.stop == ParseStop::None ? tag.innerSpan.end : scan.stopOffset,
                          m_context.pageOwner);
        m_gapBegin = gapBegin;
        m_context.pageOwner = owner;
        m_context.pageOwnerName = ownerName;
    }

    void checkFieldTags(const TagView& tag, const TagInfo* attributes)
    {
        if (tag.innerSpan.isEmpty())
            return;
        FieldWalk fields(*this, tag, attributes);
        scanTemplate(m_context.inner(tag), fieldNamespace(), tag.innerSpan.begin, fields);
    }

    void checkAttribute(const TagView& tag, const TagInfo& attributes,
                        const AttributeView& attribute)
    {
        if (attribute.fromDottedName)
            return;
        if (attribute.name == "function") {
            checkFunction(attribute);
            return;
        }
        const AttributeInfo* known = attributes.attribute(attribute.name);
        if (!known) {
            if (!m_context.knowledge().isAnyTagAttribute(attribute.name))
                checkUnknownAttribute(m_context, tag, attributes, attribute);
            return;
        }
        if (!known->hasEffect)
            return; // a name DedeCMS knows, even where it has no effect
        if (checkChineseQuote(m_context, *known, attribute))
            return;
        if (attribute.hasEquals && attribute.value.isEmpty()) {
            checkEmptyValue(m_context, *known, attribute);
            return;
        }
        if (attribute.name == "typeid")
            checkUnknownCategory(m_context, attribute);
        else if (attribute.name == "channelid")
            checkUnknownModel(m_context, attribute);
        else if (attribute.name == "flag" && checkUnknownFlag(m_context, attribute))
            return;
        if (known->valueRules.isEmpty() && known->notNumberEffect.isEmpty())
            return; // nearly every attribute: nothing to compare with
        const ValueRules rules = m_context.rulesHere(*known);
        if (!checkBadValue(m_context, tag, attribute, rules))
            checkNotANumber(m_context, tag, *known, attribute, rules);
    }

    CheckContext& m_context;
    const InlineConfig& m_inline;
    qsizetype m_gapBegin = 0; // where the text since the last page tag begins
    int m_nesting = 0;
};

} // namespace

CheckResult checkTemplate(QByteArrayView bytes, TemplateEncoding encoding,
                          const CheckOptions& options)
{
    if (!isReadable(encoding))
        return {};
    const InlineConfig inlineConfig =
        options.inlineConfig ? InlineConfig(bytes, encoding) : InlineConfig();
    CheckContext context(bytes, encoding, options, inlineConfig);
    Checker(context, inlineConfig).check();
    CheckResult result = context.takeResult();
    std::stable_sort(
        result.diagnostics.begin(), result.diagnostics.end(),
        [](const Diagnostic& a, const Diagnostic& b) { return a.span.begin < b.span.begin; });
    return result;
}

QByteArray applyFixes(QByteArrayView bytes, const QList<Diagnostic>& diagnostics)
{
    QList<TextEdit> edits;
    for (const Diagnostic& diagnostic : diagnostics)
        edits.append(diagnostic.fix);
    std::stable_sort(edits.begin(), edits.end(), [](const TextEdit& a, const TextEdit& b) {
        return a.span.begin < b.span.begin;
    });
    QByteArray fixed;
    qsizetype copied = 0;
    for (const TextEdit& edit : edits) {
        if (edit.span.begin < copied)
            continue;
        fixed += bytes.sliced(copied, edit.span.begin - copied);
        fixed += edit.replacement;
        copied = edit.span.end;
    }
    fixed += bytes.sliced(copied);
    return fixed;
}
