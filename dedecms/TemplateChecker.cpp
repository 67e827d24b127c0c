/*
 * Checks a template in one pass. scanTemplate feeds tags to Checker, a TagVisitor, which hands
 * each tag, attribute, field tag and parse stop to the rule checks in dedecms/rules. When a
 * ParsedTemplate is given, the same walk also fills it for the "dedetag" engine; other engines
 * parse separately. Checker shares page state through CheckContext and its own fields: gap start,
 * page owner, nesting depth and kept-tag target. checkInnerPage swaps these for a nested page and
 * restores them afterwards. check() then takes the context's result and orders the diagnostics by
 * position. applyFixes writes the non-overlapping fixes of given diagnostics into a new text.
 */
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
    // With `parsed`, the walk also keeps the tags as parseTemplate does.
    Checker(CheckContext& context, const InlineConfig& inlineConfig, ParsedTemplate* parsed)
        : m_context(context), m_inline(inlineConfig), m_parsed(parsed),
          m_kept(parsed ? &parsed->tags : nullptr)
    {
    }

    void check()
    {
        // Unknown rule codes in the inline configuration are reported for every engine, before any
        // walk.
        checkUnknownRuleCodes(m_context, m_inline);
        const QString& engine = m_context.page().engine;
        const QByteArrayView text = m_context.text();
        if (engine == u"dedetemplate") {
            // The second engine pairs and nests tags its own way; what this reading can
            // still judge is what `function=` calls.
            FunctionsOnly functions(*this);
            // Only tag() is forwarded to Checker, so this engine gets no stop, stray end tag or
            // charset checks. The method then falls through to parseTemplate below.
            scanTemplate(text, pageNamespace(), 0, functions);
        } else if (engine == u"dedetag") {
            checkCharsetMismatch(m_context);
            // The whole text is scanned from base offset 0, which calls tag() and dropped() on
            // this object.
            const ScanResult scan = scanTemplate(text, pageNamespace(), 0, *this);
            checkStop(scan, text.size());
            // Text from the last page tag's end up to where the scan stopped (or the text's end)
            // is searched for stray end tags, with no owner at top level.
            checkStrayEndTags(m_context, m_gapBegin,
                              scan.stop == ParseStop::None ? text.size() : scan.stopOffset, {});
            // The stop is copied so the kept tree carries what parseTemplate would report.
            if (m_parsed) {
                m_parsed->stop = scan.stop;
                m_parsed->stopOffset = scan.stopOffset;
                m_parsed->stopName = scan.stopName;
            }
            return;
        }
        // Reached for "dedetemplate" and any unrecognised engine; for these the tags are parsed
        // apart from the checks.
        if (m_parsed)
            *m_parsed = parseTemplate(text); // no walk of the tag library's reading to share
    }

    void tag(const TagView& tag) override
    {
        // End tags in the text between page tags are plain text to DedeCMS.
        checkStrayEndTags(m_context, m_gapBegin, tag.span.begin, m_context.pageOwner);
        m_gapBegin = tag.span.end;
        if (m_nesting == 0) {
            // Only top-level page tags go into the ring: the count keeps rising and its remainder
            // by kRecentTags picks the slot to overwrite.
            m_context.recentTags[m_context.pageTagCount++ % CheckContext::kRecentTags] = {
                tag.span, tag.rawNameSpan, tag.selfClosed};
            checkHiddenOpener(m_context, tag);
        }
        TemplateTag* kept = nullptr;
        if (m_kept) {
            m_kept->append(keptTag(tag, m_keptTexts));
            // While a nested page is walked, m_kept points at kept->nested instead, so this
            // pointer stays valid.
            kept = &m_kept->last(); // the list grows only after this tag is done
        }
        checkTag(tag, kept);
    }

    void dropped(const DroppedTag& dropped) override { checkIgnoredTag(m_context, dropped); }

private:
    // The second engine's tags: only their `function=` is judged.
    class FunctionsOnly : public TagVisitor
    {
    public:
        explicit FunctionsOnly(Checker& checker) : m_checker(checker) {}
        void tag(const TagView& tag) override { m_checker.checkFunctions(tag); }

    private:
        Checker& m_checker;
    };

    // The `[field:...]` tags of one loop tag's inner text: judged, kept, or both.
    class FieldWalk : public TagVisitor
    {
    public:
        FieldWalk(Checker& checker, const TagView& owner, const TagInfo* attributes, bool judged,
                  QList<TemplateTag>* kept)
            : m_checker(checker), m_judged(judged), m_kept(kept),
              m_fields(checker.m_context, owner, attributes)
        {
        }
        void tag(const TagView& field) override
        {
            // Field tags are kept even when not judged, so the parsed tree has them under an
            // unknown or non-printing owner.
            if (m_kept)
                m_kept->append(keptTag(field, m_checker.m_keptTexts));
            if (!m_judged)
                return;
            m_checker.checkFunctions(field);
            // A [field:global] names a site setting and is checked as one.
            if (field.name == "global")
                checkUnknownSetting(m_checker.m_context, field);
            m_fields.check(field);
        }

    private:
        Checker& m_checker;
        bool m_judged;
        QList<TemplateTag>* m_kept;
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
        // Each `function=` attribute on the tag is checked, repeats included.
        for (const AttributeView& attribute : tag)
            if (attribute.name == "function")
                checkFunction(attribute);
    }

    // `kept`: the tag as parseTemplate keeps it, whose inner tags the walk fills, or null.
    void checkTag(const TagView& tag, TemplateTag* kept)
    {
        // Stray GBK bytes are checked on every tag before its name is known.
        checkGbkBytes(m_context, tag);
        const TagInfo* info = m_context.knowledge().tag(tag.name);
        // When the tag library lacks the tag and checkSiteTag reports it as the site's own, its
        // functions and field tags are judged without attribute information.
        if (!info && checkSiteTag(m_context, tag)) {
            checkFunctions(tag);
            readFieldTags(tag, nullptr, true, nullptr);
            keepInnerTags(kept);
            return;
        }
        // A tag reported as unknown still has its field tags judged, but not its attributes.
        if (checkUnknownTag(m_context, tag, info)) {
            readFieldTags(tag, nullptr, true, nullptr);
            keepInnerTags(kept);
            return;
        }
        const TagInfo* attributes = m_context.knowledge().attributesOf(info);
        checkNotOnPage(m_context, tag, *info);
        // A tag with a missing brace gets no further checks and no field reading; only its inner
        // tags are kept.
        if (checkMissingBrace(m_context, tag)) {
            keepInnerTags(kept);
            return;
        }
        // checkUnclosedTag runs only when checkUnpairedQuotes reports nothing.
        if (!checkUnpairedQuotes(m_context, tag))
            checkUnclosedTag(m_context, tag);
        checkSelfClosedBlock(m_context, tag, *info);
        for (const AttributeView& attribute : tag)
            checkAttribute(tag, *attributes, attribute);
        if (tag.name == "field")
            checkPageField(m_context, tag);
        else if (tag.name == "global")
            checkUnknownSetting(m_context, tag);
        // When the addfield check says the tag prints nothing, its field tags are still kept but
        // not judged.
        const bool printsNothing = checkUnknownAddfield(m_context, tag, *attributes);

        if (info->innerIsPage)
            checkInnerPage(tag, kept);
        else if (info->innerIsRowTemplate && !tag.innerSpan.isEmpty() &&
                 !(tag.selfClosed && tag.hasAttributeEnd)) {
            checkNestedTag(m_context, tag);
            checkStrayEndTags(m_context, tag.innerSpan.begin, tag.innerSpan.end, tag.rawName);
        }
        readFieldTags(tag, attributes, !printsNothing, kept ? &kept->fields : nullptr);
    }

    // The inner tags of a tag whose inner text the checks do not read.
    void keepInnerTags(TemplateTag* kept)
    {
        // The inner tags are read at the current nesting depth into the kept tag.
        if (kept)
            readInnerTags(*kept, m_context.text(), 0, m_nesting, m_keptTexts);
    }

    // DedeCMS runs this tag's inner text as a page: its tags are checked as page tags.
    void checkInnerPage(const TagView& tag, TemplateTag* kept)
    {
        // Past kNestedPageLevels, or with no inner text, the inner page is neither checked nor
        // kept.
        if (m_nesting >= kNestedPageLevels || tag.innerSpan.isEmpty())
            return;
        // Gap start, page owner, owner name and kept target are swapped for the inner page. Each
        // is restored afterwards: m_kept straight after the scan, the rest after the stop and
        // stray-end checks, which still need the inner owner.
        const qsizetype gapBegin = std::exchange(m_gapBegin, tag.innerSpan.begin);
        const QByteArrayView owner = std::exchange(m_context.pageOwner, tag.rawName);
        const QByteArrayView ownerName = std::exchange(m_context.pageOwnerName, tag.name);
        QList<TemplateTag>* keptList = std::exchange(m_kept, kept ? &kept->nested : nullptr);
        ++m_nesting;
        // The base offset innerSpan.begin keeps spans in whole-text offsets. tag() runs again for
        // the inner tags with m_nesting above 0, so they skip the recent-tag ring.
        const ScanResult scan =
            scanTemplate(m_context.inner(tag), pageNamespace(), tag.innerSpan.begin, *this);
        --m_nesting;
        m_kept = keptList;
        checkStop(scan, tag.innerSpan.end);
        checkStrayEndTags(m_context, m_gapBegin,
                          scan.stop == ParseStop::None ? tag.innerSpan.end : scan.stopOffset,
                          m_context.pageOwner);
        m_gapBegin = gapBegin;
        m_context.pageOwner = owner;
        m_context.pageOwnerName = ownerName;
    }

    void readFieldTags(const TagView& tag, const TagInfo* attributes, bool judged,
                       QList<TemplateTag>* kept)
    {
        // There is nothing to do without inner text, or when the fields are neither judged nor
        // kept.
        if (tag.innerSpan.isEmpty() || (!judged && !kept))
            return;
        FieldWalk fields(*this, tag, attributes, judged, kept);
        scanTemplate(m_context.inner(tag), fieldNamespace(), tag.innerSpan.begin, fields);
    }

    void checkAttribute(const TagView& tag, const TagInfo& attributes,
                        const AttributeView& attribute)
    {
        // Attributes from a dotted name get no check here.
        if (attribute.fromDottedName)
            return;
        if (attribute.name == "function") {
            checkFunction(attribute);
            return;
        }
        const AttributeInfo* known = attributes.attribute(attribute.name);
        if (!known) {
            // A name any tag accepts is not reported as unknown on this one.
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
        // rulesHere is asked only for attributes that have rules or a not-a-number effect.
        const ValueRules rules = m_context.rulesHere(*known);
        // The number check runs only when checkBadValue reported nothing.
        if (!checkBadValue(m_context, tag, attribute, rules))
            checkNotANumber(m_context, tag, *known, attribute, rules);
    }

    CheckContext& m_context;
    const InlineConfig& m_inline;
    ParsedTemplate* m_parsed;
    QList<TemplateTag>* m_kept; // where the tags of the text being read go, if kept
    KeptTexts m_keptTexts;
    qsizetype m_gapBegin = 0; // where the text since the last page tag begins
    // This is 0 for the page itself; checkInnerPage raises it for each nested page.
    int m_nesting = 0;
};

} // namespace

namespace {

CheckResult check(QByteArrayView bytes, TemplateEncoding encoding, const CheckOptions& options,
                  ParsedTemplate* parsed)
{
    // The inline configuration is read from the bytes only when the options ask for it; otherwise
    // it is empty.
    const InlineConfig inlineConfig =
        options.inlineConfig ? InlineConfig(bytes, encoding) : InlineConfig();
    CheckContext context(bytes, encoding, options, inlineConfig);
    Checker(context, inlineConfig, parsed).check();
    CheckResult result = context.takeResult();
    // Mostly found in order already; sorting moves every diagnostic even then.
    const auto byPosition = [](const Diagnostic& a, const Diagnostic& b) {
        return a.span.begin < b.span.begin;
    };
    // is_sorted costs one pass and skips the moves when the walk already produced position order.
    // The stable sort keeps the report order of diagnostics with equal begins.
    if (!std::is_sorted(result.diagnostics.begin(), result.diagnostics.end(), byPosition))
        std::stable_sort(result.diagnostics.begin(), result.diagnostics.end(), byPosition);
    return result;
}

} // namespace

CheckResult checkTemplate(QByteArrayView bytes, TemplateEncoding encoding,
                          const CheckOptions& options)
{
    // An encoding that cannot be read gives an empty result.
    if (!isReadable(encoding))
        return {};
    return check(bytes, encoding, options, nullptr);
}

CheckResult checkTemplate(QByteArrayView bytes, TemplateEncoding encoding,
                          const CheckOptions& options, ParsedTemplate& parsed)
{
    if (!isReadable(encoding)) {
        // The tags are still parsed, so the caller gets a tree without diagnostics.
        parsed = parseTemplate(bytes);
        return {};
    }
    // The walk appends to parsed->tags, so earlier contents are cleared first.
    parsed = {};
    return check(bytes, encoding, options, &parsed);
}

QByteArray applyFixes(QByteArrayView bytes, const QList<Diagnostic>& diagnostics)
{
    QList<TextEdit> edits;
    for (const Diagnostic& diagnostic : diagnostics)
        edits.append(diagnostic.fix);
    // The stable sort keeps the diagnostics' order among edits with the same begin, so the first
    // of these wins.
    std::stable_sort(edits.begin(), edits.end(), [](const TextEdit& a, const TextEdit& b) {
        return a.span.begin < b.span.begin;
    });
    QByteArray fixed;
    qsizetype copied = 0;
    for (const TextEdit& edit : edits) {
        // An edit starting inside the last applied one is dropped. On "abcdefgh", [2,5)→"x" then
        // [4,6)→"y" gives "abxfgh". An edit starting exactly at `copied` still applies.
        if (edit.span.begin < copied)
            continue;
        fixed += bytes.sliced(copied, edit.span.begin - copied);
        fixed += edit.replacement;
        copied = edit.span.end;
    }
    // The bytes after the last edit are copied unchanged.
    fixed += bytes.sliced(copied);
    return fixed;
}
