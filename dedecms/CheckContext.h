#pragma once

#include "dedecms/InlineConfig.h"
#include "dedecms/SiteKnowledge.h"
#include "dedecms/Spelling.h"
#include "dedecms/TemplateChecker.h"
#include "dedecms/TemplateKnowledge.h"

#include <QHash>
#include <QVarLengthArray>

#include <array>
#include <map>
#include <optional>
#include <unordered_map>
#include <utility>

// What the rules in dedecms/rules/ share while the checker walks one template: the text,
// what is known of DedeCMS and of this page, where the walk is, and the findings so far.
// Each rule's check reads it and reports through it; the walk (TemplateChecker.cpp) calls
// the checks. Nothing here allocates per tag.

// The characters of the template a message quotes at most.
constexpr qsizetype kExcerptLength = 40;

// The value rules that apply to one attribute: a few, kept off the heap.
using ValueRules = QVarLengthArray<const ValueRule*, 8>;

// The `[field:x/]` names a loop tag provides inside its inner text.
struct ProvidedFields
{
    bool anyField = false;    // the tag takes any column name, or nothing is known of it
    bool modelFields = false; // ... only the fields of a channel model: the site knows them
    NameTable names;          // of all its contexts

    QList<QByteArray> nameList; // for did-you-mean
};

// A page-level tag as the stray-end-tag rule remembers it.
struct RecentTag
{
    ByteSpan span;
    ByteSpan rawNameSpan;
    bool selfClosed = false;
};

class CheckContext
{
public:
    CheckContext(QByteArrayView text, TemplateEncoding encoding, const CheckOptions& options,
                 const InlineConfig& inlineConfig);

    QByteArrayView text() const { return m_text; }
    TemplateEncoding encoding() const { return m_encoding; }
    const TemplateKnowledge& knowledge() const { return m_knowledge; }
    const PageContext& page() const { return m_page; }
    const SiteKnowledge* site() const { return m_options.site; } // null: the stock install
    CheckResult takeResult() { return std::move(m_result); }

    // Reports a finding unless its rule is off here; past the cap it is only counted, and
    // `make` (which words the message and the fix) is not called.
    template <typename Make> void report(Rule id, ByteSpan span, Make&& make)
    {
        const CheckRule& rule = checkRule(id);
        if (!isReported(rule, span))
            return;
        Diagnostic diagnostic = make();
        diagnostic.code = rule.code;
        diagnostic.severity = rule.severity;
        diagnostic.span = span;
        Q_ASSERT(diagnostic.fix.isEmpty() == diagnostic.fixSummary.isEmpty());
        m_result.diagnostics.append(std::move(diagnostic));
    }

    // As report, for a finding worded once per rule, `key` and length of `span`, and copied
    // for each later report, its edits moved along: a minified template may repeat one
    // mistake thousands of times. The words, and where the edits lie within `span`, must
    // depend on `key` and the span's length alone.
    template <typename Make>
    void reportWordedOnce(Rule id, ByteSpan span, QByteArrayView key, Make&& make)
    {
        report(id, span, [&] {
            const std::pair kind{int(id), span.size()};
            auto first =
                m_wordings.constFind({kind, QByteArray::fromRawData(key.data(), key.size())});
            if (first == m_wordings.constEnd())
                first = m_wordings.insert({kind, key.toByteArray()}, {span.begin, make()});
            Diagnostic diagnostic = first->second;
            const qsizetype shift = span.begin - first->first;
            for (QList<TextEdit>* edits : {&diagnostic.fix, &diagnostic.suggestion})
                for (TextEdit& edit : *edits)
                    edit.span = {edit.span.begin + shift, edit.span.end + shift};
            return diagnostic;
        });
    }

    // Text of the template for a message, in its encoding.
    QString decoded(ByteSpan span) const;
    QString decoded(QByteArrayView bytes) const;
    // "第 3 行第 5 列"
    QString place(qsizetype offset) const;

    // `{dede:arclist` as written, and where it is.
    QString opener(const TagView& tag) const;
    static ByteSpan openerSpan(const TagView& tag) { return {tag.span.begin, tag.rawNameSpan.end}; }
    QByteArrayView inner(const TagView& tag) const;
    // An end tag of the same name in another letter case in [from, to): the usual reason an
    // opener finds no end tag. Empty when there is none.
    QString caseHint(QByteArrayView name, qsizetype from, qsizetype to) const;
    // The attribute with the blanks before it and its closing quote.
    ByteSpan removalSpan(const AttributeView& attribute) const;

    // Names `closest` in the message and offers the rename as a suggestion; `otherwise`
    // ends the message when nothing is close.
    static void suggestRename(Diagnostic& found, ByteSpan nameSpan, const QByteArray& closest,
                              const QString& before = {}, const QString& after = {},
                              const QString& otherwise = QStringLiteral("请检查拼写。"));

    // The value rules (attribute_values.tsv) of the page kinds this file may be.
    ValueRules rulesHere(const AttributeInfo& known) const;
    // True when DedeCMS reads `value` for `known` as the writer meant: a fix that makes
    // DedeCMS read a value it ignored before must not bring a new problem with it.
    bool readsAsIntended(const AttributeInfo& known, QByteArrayView value) const;

    // The fields of the site's models this template prints (all of them, or those list pages
    // select): of the model `channelid` names, else of the models the template serves. Null
    // when the site does not tell; kept while the template is checked.
    const QSet<QByteArray>* siteModelFields(QByteArrayView channelid, bool listFields);

    // Where the walk is, kept by the walk. The tag whose inner text is being read as a page
    // (raw and recorded names; empty at the top), and the last page-level tags.
    QByteArrayView pageOwner;
    QByteArrayView pageOwnerName;
    static constexpr qsizetype kRecentTags = 8;
    std::array<RecentTag, kRecentTags> recentTags;
    qsizetype pageTagCount = 0;

    // What rules work out once per template and keep.
    std::unordered_map<const TagInfo*, ProvidedFields> providedFields; // entries never move
    std::optional<QSet<QByteArray>> pageFields;           // {dede:field} names of the page
    std::optional<QSet<QByteArray>> innerPageFields;      // ... inside channelartlist
    qsizetype gbkCursor = 0;                              // the GBK character walk has reached here
    std::map<QByteArray, QList<QByteArray>> addonColumns; // a stock model's, by its id as written
    // `{/dede:` in the whole text: the text between tags is read in order, each byte once.
    ForwardFinder endTagMarkers;
    // The name of a list closest to `word` (see ::closestName), worked out once per list and
    // word: a minified template may repeat the same misspelling thousands of times. `list`
    // tells the lists apart and must stay put while the template is checked; `names` makes
    // the list, called only the first time.
    template <typename MakeNames>
    QByteArray closestName(const void* list, QByteArrayView word, MakeNames&& names)
    {
        const std::pair key{list, word.toByteArray()};
        auto found = m_closestNames.constFind(key);
        if (found == m_closestNames.constEnd())
            found = m_closestNames.insert(key, ::closestName(names(), word));
        return *found;
    }

private:
    bool isReported(const CheckRule& rule, ByteSpan span);

    QByteArrayView m_text;
    TemplateEncoding m_encoding;
    const CheckOptions& m_options;
    const InlineConfig& m_inline;
    const TemplateKnowledge& m_knowledge;
    const PageContext m_page;
    mutable std::optional<TextPositions> m_positions; // lines counted only when a message names one
    // siteModelFields' answers by model (0: the models served) and kind, worked out once.
    // A map: its entries stay where they are, so the pointers handed out stay good.
    std::map<std::pair<int, bool>, std::optional<QSet<QByteArray>>> m_siteModelFields;
    QHash<std::pair<const void*, QByteArray>, QByteArray> m_closestNames;
    // reportWordedOnce's findings by rule, span length and key, with where the first was
    // reported.
    QHash<std::pair<std::pair<int, qsizetype>, QByteArray>, std::pair<qsizetype, Diagnostic>>
        m_wordings;
    CheckResult m_result;
};

// Text between Chinese quotation marks, for messages.
QString quoted(const QString& text);
// True when `name` holds markup no attribute name can: the attribute text ran into HTML,
// another tag or text because the opener's `}` is missing.
bool hasMarkupByte(QByteArrayView name);
// A number, or a comma list of numbers ("1,5,9") as id attributes take.
bool isNumber(QByteArrayView value);
bool isNumberList(QByteArrayView value);
// A whole number written with blanks around it (" 5", "-2"), as an id is: none otherwise.
std::optional<int> wholeNumber(QByteArrayView value);
// True when `accepts` holds for each item of a comma list as DedeCMS splits it (untrimmed),
// asked in order up to the first that fails.
template <typename Accepts> bool everyCommaItem(QByteArrayView value, Accepts&& accepts)
{
    for (qsizetype begin = 0;;) {
        const qsizetype comma = value.indexOf(',', begin);
        if (!accepts(value.sliced(begin, (comma < 0 ? value.size() : comma) - begin)))
            return false;
        if (comma < 0)
            return true;
        begin = comma + 1;
    }
}
// True when every rule is known to misread `value`: none reads it, each set is whole, and
// what DedeCMS then does is known to be wrong.
bool rejectedByEvery(const ValueRules& rules, QByteArrayView value);
// What DedeCMS does with a value it does not read (value_effects.tsv's words).
QString consequence(const QString& effect, const QString& defaultValue);
