/*
 * Finds the quarnel directives written in a template's HTML comments and turns them into two
 * lookups that suppresses reads. One is a list of switched-off code sets, each holding from its
 * comment's offset on. The other is a set of codes per line for disable-next-line.
 * Directive-looking text inside DedeCMS attribute text is skipped. Codes that name no rule are
 * kept for reporting instead.
 */
#include "dedecms/InlineConfig.h"

#include "dedecms/CheckRules.h"
#include "dedecms/WorkCount.h"

#include <QScopeGuard>

#include <algorithm>
#include <cstring>

namespace {

bool isAsciiLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f';
}

bool startsWithAnyCase(QByteArrayView text, qsizetype at, QByteArrayView word)
{
    return at + word.size() <= text.size() &&
           text.sliced(at, word.size()).compare(word, Qt::CaseInsensitive) == 0;
}

// The bodies of the HTML comments of `text`, skipping start tags (their quoted values may
// hold `<!--`) and scripts. Every byte is looked at a bounded number of times.
QList<ByteSpan> htmlCommentBodies(QByteArrayView text)
{
    QList<ByteSpan> bodies;
    const qsizetype size = text.size();
    qsizetype at = 0;
    while (at < size) {
        const qsizetype walked = at;
        // Counts the bytes this pass moved over, and at least one, even when the loop breaks out
        // early.
        const auto counted = qScopeGuard([&] { countWork(std::max<qsizetype>(at - walked, 1)); });
        const void* hit = std::memchr(text.data() + at, '<', size - at);
        if (!hit) {
            at = size;
            break;
        }
        at = static_cast<const char*>(hit) - text.data();
        if (text.sliced(at).startsWith("<!--")) {
            const qsizetype end = text.indexOf("-->", at + 4);
            // An unterminated comment yields no body and ends the walk.
            if (end < 0) {
                at = size;
                break;
            }
            bodies.append({at + 4, end});
            at = end + 3;
        } else if (startsWithAnyCase(text, at, "<script") &&
                   (at + 7 >= size || !isAsciiLetter(text[at + 7]))) {
            qsizetype end = at + 7;
            // Skips to the first `</` followed by `script` in any letter case; a script's text can
            // hold `<!--` that is not a comment.
            while ((end = text.indexOf("</", end)) >= 0 &&
                   !startsWithAnyCase(text, end + 2, "script"))
                end += 2;
            at = end < 0 ? size : end + 2;
        } else if (at + 1 < size && isAsciiLetter(text[at + 1])) {
            // A start tag, up to its `>`; a quote opens a value only after `=`.
            qsizetype end = at + 1;
            char quote = 0;
            char previous = 0;
            // A `>` inside a quoted value does not end the tag.
            for (; end < size && (quote || text[end] != '>'); ++end) {
                const char c = text[end];
                if (quote) {
                    if (c == quote)
                        quote = 0;
                } else if ((c == '"' || c == '\'') && previous == '=') {
                    quote = c;
                }
                if (!isSpace(c))
                    previous = c;
            }
            at = end;
        } else {
            // A `<` not followed by a letter, as in `</div>` or text, is passed over one byte at a
            // time.
            ++at;
        }
    }
    return bodies;
}

// The attribute texts of the page's DedeCMS tags: a comment written there is a value.
class AttributeSpans : public TagVisitor
{
public:
    void tag(const TagView& tag) override { spans.append(tag.attributeSpan); }
    QList<ByteSpan> spans;
};

bool insideAny(const QList<ByteSpan>& spans, qsizetype offset)
{
    // Relies on `spans` being sorted by start; the last span starting at or before `offset` is the
    // only one that can hold it.
    const auto after =
        std::upper_bound(spans.begin(), spans.end(), offset,
                         [](qsizetype at, const ByteSpan& span) { return at < span.begin; });
    return after != spans.begin() && std::prev(after)->contains(offset);
}

} // namespace

InlineConfig::InlineConfig(QByteArrayView text, TemplateEncoding encoding)
{
    // A cheap search first, so a template with no directive skips the full markup walk.
    if (findMarker(text, "quarnel-", 0) < 0)
        return; // most templates: no walk through their markup
    QList<ByteSpan> directives;
    for (const ByteSpan& body : htmlCommentBodies(text)) {
        qsizetype start = body.begin;
        while (start < body.end && isSpace(text[start]))
            ++start;
        if (text.sliced(start, body.end - start).startsWith("quarnel-"))
            directives.append({start, body.end});
    }
    if (directives.isEmpty())
        return;
    AttributeSpans dedeAttributes;
    scanTemplate(text, pageNamespace(), 0, dedeAttributes);

    QSet<QByteArray> off;
    for (const ByteSpan& directive : std::as_const(directives)) {
        if (insideAny(dedeAttributes.spans, directive.begin))
            continue;
        // The words with their offsets: the first is the kind, the rest codes.
        QList<std::pair<qsizetype, QByteArray>> words;
        for (qsizetype at = directive.begin; at < directive.end;) {
            while (at < directive.end && (isSpace(text[at]) || text[at] == ','))
                ++at;
            const qsizetype begin = at;
            while (at < directive.end && !isSpace(text[at]) && text[at] != ',')
                ++at;
            if (at > begin)
                words.append({begin, text.sliced(begin, at - begin).toByteArray()});
        }
        // Never empty here: the directive text begins with `quarnel-`, which is itself one word.
        const QByteArray kind = words.takeFirst().second;
        if (kind != "quarnel-disable" && kind != "quarnel-enable" &&
            kind != "quarnel-disable-next-line")
            continue;
        QSet<QByteArray> codes;
        for (const auto& [at, code] : std::as_const(words)) {
            if (findCheckRule(code))
                codes.insert(code);
            else
                m_unknownCodes.append({{at, at + code.size()}, code});
        }
        // A directive with no codes means every rule (`*`); enable with no codes therefore clears
        // everything.
        if (words.isEmpty())
            codes.insert("*");
        else if (codes.isEmpty())
            continue; // only misspelt codes: switch nothing off
        const qsizetype commentBegin = directive.begin;
        if (kind == "quarnel-disable-next-line") {
            // Line positions are counted only once a disable-next-line directive is found.
            if (!m_positions)
                m_positions.emplace(text, encoding);
            m_offOnLine[m_positions->at(commentBegin).line + 1].unite(codes);
            continue;
        }
        // `off` accumulates across directives, and each state stores a snapshot. For example,
        // disable X at 100 and then enable X at 200 leave X off for offsets 100 to 199 only.
        if (kind == "quarnel-disable")
            off.unite(codes);
        else if (codes.contains("*"))
            off.clear();
        else
            off.subtract(codes);
        m_states.append({commentBegin, off});
    }
}

bool InlineConfig::suppresses(QByteArrayView code, qsizetype offset) const
{
    if (m_states.isEmpty() && m_offOnLine.isEmpty())
        return false; // the usual template, with no such comment
    const QByteArray name = code.toByteArray();
    if (!m_offOnLine.isEmpty()) {
        // m_positions is always set when m_offOnLine has entries, because both are filled
        // together.
        const auto line = m_offOnLine.constFind(m_positions->at(offset).line);
        if (line != m_offOnLine.cend() && (line->contains("*") || line->contains(name)))
            return true;
    }
    // States are in offset order, so the last one at or before `offset` gives the rules switched
    // off there; before the first directive nothing is off.
    const auto after =
        std::upper_bound(m_states.begin(), m_states.end(), offset,
                         [](qsizetype at, const State& state) { return at < state.offset; });
    if (after == m_states.begin())
        return false;
    const QSet<QByteArray>& off = std::prev(after)->off;
    return off.contains("*") || off.contains(name);
}
