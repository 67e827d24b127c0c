#pragma once

#include "dedecms/CheckContext.h"
#include "dedecms/CheckRules.h"

// Each rule in the file named after it: its code, severity and --explain page, and its
// check. The walk in TemplateChecker.cpp calls the checks; they report through the context.

const CheckRule& missingEndTagRule();
const CheckRule& emptyTagNameRule();
const CheckRule& strayEndTagRule();
const CheckRule& missingBraceRule();
const CheckRule& unclosedTagRule();
const CheckRule& unknownTagRule();
const CheckRule& unknownAttributeRule();
const CheckRule& badValueRule();
const CheckRule& emptyValueRule();
const CheckRule& notOnPageRule();
const CheckRule& notANumberRule();
const CheckRule& chineseQuoteRule();
const CheckRule& unknownAddfieldRule();
const CheckRule& charsetMismatchRule();
const CheckRule& unknownRuleCodeRule();
const CheckRule& unknownFieldRule();
const CheckRule& selfClosedBlockRule();
const CheckRule& unknownFunctionRule();
const CheckRule& signedFunctionRule();
const CheckRule& unpairedQuoteRule();
const CheckRule& ignoredTagRule();
const CheckRule& nestedTagRule();
const CheckRule& gbkByteRule();
const CheckRule& unknownCategoryRule();
const CheckRule& unknownModelRule();
const CheckRule& unknownFlagRule();
const CheckRule& unknownSettingRule();

// Once per template.
void checkUnknownRuleCodes(CheckContext& context, const InlineConfig& inlineConfig);
void checkCharsetMismatch(CheckContext& context);

// Where a scan of the page tags in [.., rangeEnd) stopped; `owner` is the raw name of the
// tag whose inner text DedeCMS parses as a page at run time, if any.
void checkMissingEndTag(CheckContext& context, const ScanResult& scan, QByteArrayView owner,
                        qsizetype rangeEnd);
void checkEmptyTagName(CheckContext& context, const ScanResult& scan, qsizetype rangeEnd);
// Every `{/dede:NAME}` starting in [begin, end), text DedeCMS prints as it is; `loop` is
// the raw name of the tag whose inner text it is in, if any.
void checkStrayEndTags(CheckContext& context, qsizetype begin, qsizetype end, QByteArrayView loop);
void checkIgnoredTag(CheckContext& context, const DroppedTag& dropped);

// Each page tag. `info` is what the knowledge says of the tag, `attributes` the tag whose
// attributes it reads (an alias reads its target's).
void checkGbkBytes(CheckContext& context, const TagView& tag);
void checkHiddenOpener(CheckContext& context, const TagView& tag); // page-level tags only
// True when DedeCMS has no such tag: nothing else of it is judged.
bool checkUnknownTag(CheckContext& context, const TagView& tag, const TagInfo* info);
void checkNotOnPage(CheckContext& context, const TagView& tag, const TagInfo& info);
void checkPageField(CheckContext& context, const TagView& tag); // {dede:field}
// True when the opener's `}` is missing: its attributes are not what was meant.
bool checkMissingBrace(CheckContext& context, const TagView& tag);
// True when a `}` inside quotes cut the attributes short.
bool checkUnpairedQuotes(CheckContext& context, const TagView& tag);
void reportStrayQuote(CheckContext& context, const AttributeView& cut, const AttributeView& rest);
void checkUnclosedTag(CheckContext& context, const TagView& tag);
void checkSelfClosedBlock(CheckContext& context, const TagView& tag, const TagInfo& info);
// True when addfields names a column the channel's table lacks: the tag prints nothing.
bool checkUnknownAddfield(CheckContext& context, const TagView& tag, const TagInfo& attributes);
void checkNestedTag(CheckContext& context, const TagView& tag); // in a row template
// A tag of the user's site (include/taglib/NAME.lib.php), which DedeCMS does not have:
// true when it is one; its attributes are judged against what its file reads.
bool checkSiteTag(CheckContext& context, const TagView& tag);
// `{dede:global.cfg_x/}` and `[field:global.cfg_x/]` against the site's settings.
void checkUnknownSetting(CheckContext& context, const TagView& global);

// Each attribute the tag reads.
void checkSignedFunction(CheckContext& context, const AttributeView& function);
void checkUnknownFunction(CheckContext& context, const AttributeView& function);
void checkUnknownAttribute(CheckContext& context, const TagView& tag, const TagInfo& attributes,
                           const AttributeView& attribute);
// True when the value is in Chinese quotes: its value is not judged further.
bool checkChineseQuote(CheckContext& context, const AttributeInfo& known,
                       const AttributeView& attribute);
void checkEmptyValue(CheckContext& context, const AttributeInfo& known,
                     const AttributeView& attribute);
// True when no value rule reads the value.
bool checkBadValue(CheckContext& context, const TagView& tag, const AttributeView& attribute,
                   const ValueRules& rules);
void checkNotANumber(CheckContext& context, const TagView& tag, const AttributeInfo& known,
                     const AttributeView& attribute, const ValueRules& rules);
// typeid, channelid and flag against the user's site, when it is known.
void checkUnknownCategory(CheckContext& context, const AttributeView& typeids);
void checkUnknownModel(CheckContext& context, const AttributeView& channelid);
// True when the site's own flags judge the value: the stock value rules then do not.
bool checkUnknownFlag(CheckContext& context, const AttributeView& flags);

// The `[field:...]` tags of one loop tag's inner text, against the names the tag provides.
class LoopFields
{
public:
    LoopFields(CheckContext& context, const TagView& owner, const TagInfo* attributes);
    void check(const TagView& field);

private:
    bool provides(QByteArrayView name) const;

    CheckContext& m_context;
    const TagView& m_owner;
    const ProvidedFields& m_provided;
    const QSet<QByteArray>* m_modelFields = nullptr; // the site's, where it knows them
    QList<QByteArray> m_added;                       // addfields
};
