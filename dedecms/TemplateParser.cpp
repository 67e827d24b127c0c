#include "dedecms/TemplateParser.h"

#include "dedecms/ByteWords.h"
#include "dedecms/NameTable.h"
#include "dedecms/TemplateKnowledge.h"
#include "dedecms/WorkCount.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

const TagAttribute* TemplateTag::attribute(QByteArrayView attributeName) const
{
    for (auto it = attributes.crbegin(); it != attributes.crend(); ++it)
        if (ByteWords::sameName(it->name, attributeName))
            return &*it;
    return nullptr;
}

QByteArray TemplateTag::value(QByteArrayView attributeName) const
{
    const TagAttribute* found = attribute(attributeName);
    return found ? found->value : QByteArray();
}

const AttributeView* TagView::attribute(QByteArrayView attributeName) const
{
    for (qsizetype i = attributeCount - 1; i >= 0; --i)
        if (ByteWords::sameName(attributes[i].name, attributeName))
            return &attributes[i];
    return nullptr;
}

QByteArrayView TagView::value(QByteArrayView attributeName) const
{
    const AttributeView* found = attribute(attributeName);
    return found ? found->value : QByteArrayView();
}

namespace {

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// What PHP's trim() removes.
bool isTrimmed(char c)
{
    return isSpace(c) || c == '\0' || c == '\x0B';
}

// Every end tag `{/dede:NAME}` of the text by NAME, found in one pass, so that a tag
// looks up its own end without searching the rest of the text.
class EndTagIndex
{
public:
    EndTagIndex(QByteArrayView text, const TemplateNamespace& ns)
    {
        const QByteArrayView prefix = ns.endTagPrefix;
        for (qsizetype at = findMarker(text, prefix, 0); at >= 0;
             at = findMarker(text, prefix, at + 1)) {
            const qsizetype nameBegin = at + prefix.size();
            const qsizetype limit = std::min(text.size(), nameBegin + kMaxTagNameBytes + 1);
            for (qsizetype i = nameBegin; i < limit; ++i)
                if (text[i] == ns.end) {
                    const QByteArrayView name = text.sliced(nameBegin, i - nameBegin);
                    qsizetype list = m_names.find(name);
                    if (list < 0) {
                        list = m_names.insert(name.toByteArray(), m_offsets.size());
                        m_offsets.emplace_back();
                    }
                    m_offsets[list].push_back(at);
                    break;
                }
        }
    }

    // The first end tag named exactly `name` at or after `from`, or -1.
    qsizetype find(QByteArrayView name, qsizetype from) const
    {
        // Most loop rows have no `[/field:` at all: no name to hash then.
        if (m_offsets.empty())
            return -1;
        const qsizetype list = m_names.find(name);
        if (list < 0)
            return -1;
        const std::vector<qsizetype>& offsets = m_offsets[list];
        const auto it = std::lower_bound(offsets.begin(), offsets.end(), from);
        return it == offsets.end() ? -1 : *it;
    }

private:
    NameTable m_names; // into m_offsets
    std::vector<std::vector<qsizetype>> m_offsets;
};

// The attribute text as DedeCMS's attribute reader sees it: white space runs made one space,
// `\]` made `]`, trimmed; each byte remembers the document bytes it came from. One is reused
// for every tag of a text.
class NormalizedAttributes
{
public:
    void read(QByteArrayView text, qsizetype begin, qsizetype end)
    {
        m_bytes.clear();
        m_begins.clear();
        m_ends.clear();
        m_first = 0;
        // Most attribute texts are already as the reader wants them: then each byte is its
        // own document byte, and no offsets need keeping.
        m_identity = isNormal(text, begin, end, &m_hasUpper);
        if (m_identity) {
            m_origin = begin;
            m_bytes.assign(text.data() + begin, text.data() + end);
            return;
        }
        m_hasUpper = true; // not worth knowing on this rarer path
        for (qsizetype i = begin; i < end; ++i) {
            const char c = text[i];
            if (isSpace(c)) {
                const qsizetype runBegin = i;
                while (i + 1 < end && isSpace(text[i + 1]))
                    ++i;
                append(' ', runBegin, i + 1);
            } else if (c == '\\' && i + 1 < end && text[i + 1] == ']') {
                append(']', i, i + 2);
                ++i;
            } else {
                append(c, i, i + 1);
            }
        }
        while (!m_bytes.empty() && isTrimmed(m_bytes.back()))
            pop();
        while (m_first < qsizetype(m_bytes.size()) && isTrimmed(m_bytes[m_first]))
            ++m_first;
    }

    qsizetype size() const { return qsizetype(m_bytes.size()) - m_first; }
    char operator[](qsizetype i) const { return m_bytes[m_first + i]; }
    const char* data() const { return m_bytes.data() + m_first; }
    QByteArrayView bytes(qsizetype i, qsizetype n) const
    {
        return {m_bytes.data() + m_first + i, n};
    }
    // Lower-cases [i, i + n) in place: the tag and attribute names DedeCMS lower-cases.
    QByteArrayView lowered(qsizetype i, qsizetype n)
    {
        char* bytes = m_bytes.data() + m_first + i;
        if (!m_hasUpper)
            return {bytes, n};
        for (qsizetype k = 0; k < n; ++k)
            if (bytes[k] >= 'A' && bytes[k] <= 'Z')
                bytes[k] = char(bytes[k] - 'A' + 'a');
        return {bytes, n};
    }
    // The document bytes of [i, i + n), trimmed as PHP's trim() would trim the bytes.
    ByteSpan trimmedSpan(qsizetype i, qsizetype n, qsizetype emptyAt) const
    {
        while (n > 0 && isTrimmed((*this)[i]))
            ++i, --n;
        while (n > 0 && isTrimmed((*this)[i + n - 1]))
            --n;
        return span(i, n, emptyAt);
    }
    // The document bytes of [i, i + n), already trimmed.
    ByteSpan span(qsizetype i, qsizetype n, qsizetype emptyAt) const
    {
        if (n <= 0)
            return {emptyAt, emptyAt};
        return {documentBegin(i), documentEnd(i + n - 1)};
    }
    qsizetype documentEnd(qsizetype i) const
    {
        return m_identity ? m_origin + m_first + i + 1 : m_ends[m_first + i];
    }
    qsizetype documentBegin(qsizetype i) const
    {
        return m_identity ? m_origin + m_first + i : m_begins[m_first + i];
    }

private:
    // Whether the byte at `i` of [.., end) breaks the reader's form: a trimmed byte, a second
    // space in a row, or `\]`.
    static bool breaksForm(const char* data, qsizetype i, qsizetype end)
    {
        const uchar c = uchar(data[i]);
        // Most bytes are printable and not `\`: one test for them.
        if (c > ' ' && c != '\\')
            return false;
        const char next = i + 1 < end ? data[i + 1] : '\0';
        return c == ' ' ? next == ' ' : c == '\\' ? next == ']' : isTrimmed(char(c));
    }

    static bool isNormal(QByteArrayView text, qsizetype begin, qsizetype end, bool* hasUpper)
    {
        if (begin < end && (isTrimmed(text[begin]) || isTrimmed(text[end - 1])))
            return false;
        using namespace ByteWords;
        const char* data = text.data();
        quint64 upper = 0;
        qsizetype i = begin;
        // Each byte beside the one after it, eight at a time.
        for (; i + 9 <= end; i += 8) {
            const quint64 bytes = load(data + i);
            const quint64 next = load(data + i + 1);
            upper |= asciiUpper(bytes);
            if (below(bytes, ' ')) {
                for (qsizetype k = i; k < i + 8; ++k)
                    if (breaksForm(data, k, end))
                        return false;
            } else if ((equalTo(bytes, ' ') & equalTo(next, ' ')) |
                       (equalTo(bytes, '\\') & equalTo(next, ']'))) {
                return false;
            }
        }
        for (; i < end; ++i) {
            if (breaksForm(data, i, end))
                return false;
            upper |= data[i] >= 'A' && data[i] <= 'Z';
        }
        *hasUpper = upper != 0;
        return true;
    }

    void append(char c, qsizetype from, qsizetype to)
    {
        m_bytes.push_back(c);
        m_begins.push_back(from);
        m_ends.push_back(to);
    }
    void pop()
    {
        m_bytes.pop_back();
        m_begins.pop_back();
        m_ends.pop_back();
    }

    std::vector<char> m_bytes;
    std::vector<qsizetype> m_begins, m_ends; // unused when m_identity
    qsizetype m_first = 0;
    bool m_identity = false;
    bool m_hasUpper = true; // else lowering leaves every byte as it is
    qsizetype m_origin = 0;
};

// [i, i + n) of `source` as PHP's trim() would trim the bytes there.
void trimRange(const NormalizedAttributes& source, qsizetype* i, qsizetype* n)
{
    while (*n > 0 && isTrimmed(source[*i]))
        ++*i, --*n;
    while (*n > 0 && isTrimmed(source[*i + *n - 1]))
        --*n;
}

// What one tag's reading needs, kept from tag to tag so that reading allocates nothing once
// it has grown.
struct Scratch
{
    NormalizedAttributes source;
    std::vector<AttributeView> attributes;
};

// A Scratch for one scan, reused by the next scan at the same depth: the inner texts of a
// large template's loop tags are scanned one after the other, so their scratch is too.
class ScratchLease
{
public:
    ScratchLease()
    {
        if (qsizetype(s_pool.size()) <= s_depth)
            s_pool.push_back(std::make_unique<Scratch>());
        m_scratch = s_pool[s_depth++].get();
    }
    ~ScratchLease() { --s_depth; }
    ScratchLease(const ScratchLease&) = delete;
    ScratchLease& operator=(const ScratchLease&) = delete;

    Scratch& operator*() const { return *m_scratch; }

private:
    static thread_local std::vector<std::unique_ptr<Scratch>> s_pool;
    static thread_local qsizetype s_depth;
    Scratch* m_scratch;
};

thread_local std::vector<std::unique_ptr<Scratch>> ScratchLease::s_pool;
thread_local qsizetype ScratchLease::s_depth = 0;

// The first `c` in [from, to) of `bytes`, or `to`.
qsizetype findByte(const char* bytes, char c, qsizetype from, qsizetype to)
{
    const void* hit = from < to ? std::memchr(bytes + from, c, size_t(to - from)) : nullptr;
    return hit ? qsizetype(static_cast<const char*>(hit) - bytes) : to;
}

// The first word of the attribute text: the tag's name, lower-cased, into `name`, and of
// `field.title` the part after the dot as the attribute `name`. Returns where the word ends.
qsizetype readTagWord(NormalizedAttributes& source, std::vector<AttributeView>& attributes,
                      QByteArrayView* name)
{
    const char* const s = source.data();
    const qsizetype wordEnd = findByte(s, ' ', 0, source.size());
    const qsizetype dot = findByte(s, '.', 0, wordEnd);
    *name = source.lowered(0, dot);
    if (dot < wordEnd) {
        const qsizetype partEnd = findByte(s, '.', dot + 1, wordEnd);
        if (partEnd > dot + 1) {
            AttributeView dotted;
            dotted.name = "name";
            dotted.value = source.bytes(dot + 1, partEnd - dot - 1);
            dotted.nameSpan =
                dotted.valueSpan = {source.documentBegin(dot + 1), source.documentEnd(partEnd - 1)};
            dotted.hasEquals = true;
            dotted.fromDottedName = true;
            attributes.push_back(dotted);
        }
    }
    return wordEnd;
}

// The `name=value` pairs after the first word, as DedeCMS's reader takes them.
void readPairs(NormalizedAttributes& source, qsizetype tokenEnd,
               std::vector<AttributeView>& attributes)
{
    // One pointer for the byte searches below, so that no byte read adds an offset.
    const char* const s = source.data();
    const qsizetype size = source.size();
    const auto find = [s](char c, qsizetype from, qsizetype to) {
        return findByte(s, c, from, to);
    };
    // The reader's three states: collecting a name, waiting for a value, in a value.
    enum
    {
        Name,
        BeforeValue,
        Value
    } state = Name;
    qsizetype nameBegin = tokenEnd, nameLength = 0, valueBegin = 0;
    char delimiter = ' ';
    AttributeView pending;
    const auto store = [&](qsizetype valueEnd, bool unclosed) {
        qsizetype i = valueBegin, n = valueEnd - valueBegin;
        trimRange(source, &i, &n);
        pending.value = source.bytes(i, n);
        pending.valueSpan = source.span(i, n,
                                        valueBegin < size ? source.documentBegin(valueBegin)
                                                          : source.documentEnd(valueEnd - 1));
        pending.unclosedQuote = unclosed;
        attributes.push_back(pending);
        pending = {};
        state = Name;
        nameBegin = valueEnd + 1;
        nameLength = 0;
    };
    for (qsizetype i = tokenEnd; i < size; ++i) {
        if (state == Name) {
            i = find('=', i, size);
            nameLength = i - nameBegin;
            if (i == size)
                break;
            qsizetype at = nameBegin, n = nameLength;
            trimRange(source, &at, &n);
            pending.name = source.lowered(at, n);
            pending.nameSpan = source.span(at, n, source.documentBegin(i));
            pending.hasEquals = true;
            state = BeforeValue;
        } else if (state == BeforeValue) {
            const char c = s[i];
            if (c == ' ')
                continue;
            state = Value;
            if (c == '"' || c == '\'') {
                delimiter = c;
                pending.quote = c;
                valueBegin = i + 1;
            } else {
                delimiter = ' ';
                valueBegin = i;
            }
        } else {
            i = find(delimiter, i, size);
            if (i == size)
                break;
            if (s[i - 1] != '\\')
                store(i, false);
        }
    }
    if (state == Name) {
        if (nameLength > 0) {
            pending.name = source.bytes(nameBegin, nameLength);
            pending.nameSpan = source.trimmedSpan(nameBegin, nameLength, source.documentEnd(0));
            pending.valueSpan = {pending.nameSpan.end, pending.nameSpan.end};
            attributes.push_back(pending);
        }
    } else if (!pending.name.isEmpty()) {
        if (state == BeforeValue)
            valueBegin = source.size();
        store(source.size(), state == Value && delimiter != ' ');
    }
}

// Reads the attribute text [begin, end) as DedeCMS's attribute reader does: the tag's name
// into `name`, its attributes into `scratch`. False when DedeCMS drops the tag.
bool readAttributes(QByteArrayView text, qsizetype begin, qsizetype end, Scratch& scratch,
                    QByteArrayView* name, qsizetype* normalizedLength)
{
    NormalizedAttributes& source = scratch.source;
    std::vector<AttributeView>& attributes = scratch.attributes;
    source.read(text, begin, end);
    attributes.clear();
    *normalizedLength = source.size();
    if (source.size() == 0 || source.size() > kMaxAttributeBytes)
        return false;
    readPairs(source, readTagWord(source, attributes, name), attributes);
    // A `tagname` attribute renames the tag.
    for (auto it = attributes.rbegin(); it != attributes.rend(); ++it)
        if (it->name == "tagname") {
            *name = it->value;
            break;
        }
    return !name->isEmpty();
}

// The first `c` in [from, to) of `text` not preceded by a backslash, or -1; `from` > 0.
qsizetype firstUnescaped(QByteArrayView text, char c, qsizetype from, qsizetype to)
{
    const char* const bytes = text.data();
    for (const char* at = bytes + from;
         (at = static_cast<const char*>(std::memchr(at, c, bytes + to - at))); ++at)
        if (at[-1] != '\\')
            return at - bytes;
    return -1;
}

// The bytes that end the name written after an opener: '/', white space and the namespace's
// closing byte. A table, as the name is read for every tag.
const std::array<bool, 256>& nameEndBytes(char closing)
{
    static constexpr auto table = [](char end) {
        std::array<bool, 256> ends{};
        for (const char c : {'/', ' ', '\t', '\r', '\n', end})
            ends[uchar(c)] = true;
        return ends;
    };
    static constexpr std::array<bool, 256> page = table('}'), field = table(']');
    return closing == '}' ? page : field;
}

// Where DedeCMS ends a tag, from the first `/}`, the next opener and the first end tag of
// its name after its name (-1: none): at the `/}` when there is no such end tag, or when the
// `/}` comes before both the next opener and the end tag; else at the end tag.
struct TagEnd
{
    qsizetype at; // -1: the tag never ends
    bool selfClosed;
};

TagEnd tagEnd(qsizetype selfClose, qsizetype nextOpener, qsizetype endTag)
{
    if (endTag < 0)
        return {selfClose, true};
    if (selfClose < 0)
        return {endTag, false};
    if (nextOpener >= 0 && selfClose < nextOpener && selfClose < endTag)
        return {selfClose, true};
    return {endTag, false};
}

// DedeCMS reads a file line by line, and a last line that is just "0" is lost.
qsizetype readableLength(QByteArrayView text)
{
    if (text == "0")
        return 0;
    if (text.endsWith("\n0"))
        return text.size() - 1;
    return text.size();
}

void shift(ByteSpan& span, qsizetype offset)
{
    span.begin += offset;
    span.end += offset;
}

// Moves the spans of a tag read from part of a document to their place in the document.
void shiftTag(TagView& tag, std::vector<AttributeView>& attributes, qsizetype offset)
{
    for (ByteSpan* span :
         {&tag.span, &tag.rawNameSpan, &tag.attributeSpan, &tag.innerSpan, &tag.closerSpan})
        shift(*span, offset);
    for (AttributeView& attribute : attributes) {
        shift(attribute.nameSpan, offset);
        shift(attribute.valueSpan, offset);
    }
}

// Builds owned tags from the scanner's views, reading inner texts as DedeCMS does.
class TagCollector : public TagVisitor
{
public:
    TagCollector(QByteArrayView document, qsizetype documentOffset, bool isPage, int level,
                 KeptTexts& texts)
        : m_document(document), m_documentOffset(documentOffset), m_isPage(isPage), m_level(level),
          m_texts(texts)
    {
    }

    void tag(const TagView& view) override
    {
        TemplateTag tag = keptTag(view, m_texts);
        if (m_isPage)
            readInnerTags(tag, m_document, m_documentOffset, m_level, m_texts);
        m_result.tags.append(std::move(tag));
    }

    static ParsedTemplate collect(QByteArrayView text, const TemplateNamespace& ns,
                                  qsizetype baseOffset, int level, KeptTexts& texts)
    {
        TagCollector collector(text, baseOffset, ns.start == pageNamespace().start, level, texts);
        const ScanResult scan = scanTemplate(text, ns, baseOffset, collector);
        collector.m_result.stop = scan.stop;
        collector.m_result.stopOffset = scan.stopOffset;
        collector.m_result.stopName = scan.stopName;
        return std::move(collector.m_result);
    }

private:
    QByteArrayView m_document;
    qsizetype m_documentOffset;
    bool m_isPage;
    int m_level;
    KeptTexts& m_texts;
    ParsedTemplate m_result;
};

} // namespace

// Markers start with a byte that is rare in HTML ('{', '['), so looking for that byte first
// is fast.
qsizetype findMarker(QByteArrayView text, QByteArrayView marker, qsizetype from)
{
    const char* data = text.data();
    const qsizetype size = text.size();
    const qsizetype length = marker.size();
    const qsizetype start = from;
    while (from + length <= size) {
        const void* hit = std::memchr(data + from, marker[0], size - length + 1 - from);
        if (!hit)
            break;
        const qsizetype at = static_cast<const char*>(hit) - data;
        // Markers are a few bytes: compared in place rather than by a call per candidate.
        qsizetype same = 1;
        while (same < length && data[at + same] == marker[same])
            ++same;
        if (same == length) {
            countWork(at - start + 1);
            return at;
        }
        from = at + 1;
    }
    countWork(std::max<qsizetype>(size - start, 1));
    return -1;
}

bool sameTags(const QList<TemplateTag>& a, const QList<TemplateTag>& b)
{
    return std::equal(
        a.begin(), a.end(), b.begin(), b.end(), [](const TemplateTag& x, const TemplateTag& y) {
            return x.name == y.name && x.rawName == y.rawName && x.span == y.span &&
                   x.rawNameSpan == y.rawNameSpan && x.attributeSpan == y.attributeSpan &&
                   x.innerSpan == y.innerSpan && x.closerSpan == y.closerSpan &&
                   x.selfClosed == y.selfClosed && x.hasAttributeEnd == y.hasAttributeEnd &&
                   x.attributes == y.attributes && sameTags(x.fields, y.fields) &&
                   sameTags(x.nested, y.nested);
        });
}

bool reparsesInnerAsPage(QByteArrayView tagName)
{
    const TagInfo* tag = TemplateKnowledge::instance().tag(tagName);
    return tag && tag->innerIsPage;
}

ParsedTemplate parseTemplate(QByteArrayView text, const TemplateNamespace& ns, qsizetype baseOffset)
{
    KeptTexts texts;
    return TagCollector::collect(text, ns, baseOffset, 0, texts);
}

QByteArray KeptTexts::operator()(QByteArrayView text)
{
    if (text.isEmpty())
        return text.toByteArray();
    auto found = m_texts.find(std::string_view(text.data(), size_t(text.size())));
    if (found == m_texts.end()) {
        QByteArray copy = text.toByteArray();
        const std::string_view key(copy.constData(), size_t(copy.size()));
        found = m_texts.emplace(key, std::move(copy)).first; // moving keeps the bytes in place
    }
    return found->second;
}

TemplateTag keptTag(const TagView& view, KeptTexts& texts)
{
    TemplateTag tag;
    tag.name = texts(view.name);
    tag.rawName = texts(view.rawName);
    tag.span = view.span;
    tag.rawNameSpan = view.rawNameSpan;
    tag.attributeSpan = view.attributeSpan;
    tag.innerSpan = view.innerSpan;
    tag.closerSpan = view.closerSpan;
    tag.selfClosed = view.selfClosed;
    tag.hasAttributeEnd = view.hasAttributeEnd;
    tag.attributes.reserve(view.attributeCount);
    for (const AttributeView& attribute : view)
        tag.attributes.append({texts(attribute.name), texts(attribute.value), attribute.nameSpan,
                               attribute.valueSpan, attribute.quote, attribute.hasEquals,
                               attribute.unclosedQuote, attribute.fromDottedName});
    return tag;
}

void readInnerTags(TemplateTag& tag, QByteArrayView document, qsizetype documentOffset, int level,
                   KeptTexts& texts)
{
    if (tag.innerSpan.isEmpty())
        return;
    const QByteArrayView inner =
        document.sliced(tag.innerSpan.begin - documentOffset, tag.innerSpan.size());
    tag.fields =
        TagCollector::collect(inner, fieldNamespace(), tag.innerSpan.begin, level, texts).tags;
    if (level < kNestedPageLevels && reparsesInnerAsPage(tag.name))
        tag.nested =
            TagCollector::collect(inner, pageNamespace(), tag.innerSpan.begin, level + 1, texts)
                .tags;
}

ScanResult scanTemplate(QByteArrayView wholeText, const TemplateNamespace& ns, qsizetype baseOffset,
                        TagVisitor& visitor)
{
    ScanResult result;
    const QByteArrayView text = wholeText.first(readableLength(wholeText));
    const QByteArrayView opener = ns.opener;
    if (text.size() <= opener.size() + 3)
        return result;

    const QByteArrayView selfClose = ns.selfClose;
    ForwardFinder openers(text, opener);
    ForwardFinder selfCloses(text, selfClose);
    const EndTagIndex endTags(text, ns);
    const qsizetype endTagExtra = ns.endTagPrefix.size() + 1;
    const std::array<bool, 256>& endsName = nameEndBytes(ns.end);
    const ScratchLease lease;
    Scratch& scratch = *lease;

    qsizetype pos = 0;
    for (;;) {
        const qsizetype start = openers.next(pos);
        if (start < 0)
            break;
        const qsizetype nameBegin = start + opener.size();
        qsizetype nameEnd = nameBegin;
        const qsizetype nameLimit = std::min(text.size(), nameBegin + kMaxTagNameBytes);
        while (nameEnd < nameLimit && !endsName[uchar(text[nameEnd])])
            ++nameEnd;
        const QByteArrayView rawName = text.sliced(nameBegin, nameEnd - nameBegin);
        if (rawName.isEmpty()) {
            result.stop = ParseStop::EmptyName;
            result.stopOffset = baseOffset + start;
            break;
        }

        const auto [end, selfClosed] = tagEnd(selfCloses.next(nameBegin), openers.next(nameBegin),
                                              endTags.find(rawName, nameBegin));
        if (end < 0) {
            result.stop = ParseStop::MissingEnd;
            result.stopOffset = baseOffset + start;
            result.stopName = rawName.toByteArray();
            break;
        }
        const qsizetype closerLength = selfClosed ? selfClose.size() : endTagExtra + rawName.size();
        countWork(end + closerLength - start);

        // The first unescaped closing byte splits the attributes from the inner text.
        const qsizetype split = firstUnescaped(text, ns.end, nameBegin, end);
        const qsizetype attributeEnd = split < 0 ? end : split;

        TagView tag;
        qsizetype normalizedLength = 0;
        if (!readAttributes(text, nameBegin, attributeEnd, scratch, &tag.name, &normalizedLength)) {
            visitor.dropped(
                {{baseOffset + start, baseOffset + end + closerLength}, normalizedLength});
            pos = end + closerLength;
            continue;
        }
        tag.rawName = rawName;
        tag.span = {start, end + closerLength};
        tag.rawNameSpan = {nameBegin, nameEnd};
        tag.attributeSpan = {nameBegin, attributeEnd};
        tag.innerSpan = split < 0 ? ByteSpan{end, end} : ByteSpan{split + 1, end};
        tag.closerSpan = {end, end + closerLength};
        tag.selfClosed = selfClosed;
        tag.hasAttributeEnd = split >= 0;
        tag.attributes = scratch.attributes.data();
        tag.attributeCount = qsizetype(scratch.attributes.size());
        if (baseOffset != 0)
            shiftTag(tag, scratch.attributes, baseOffset);
        visitor.tag(tag);
        pos = end + closerLength;
    }
    return result;
}
