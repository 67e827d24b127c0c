#include "dedecms/TemplateChecker.h"

#include "dedecms/TemplateKnowledge.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

using namespace Qt::Literals::StringLiterals;

namespace {

bool isNameByte(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// Attributes whose value DedeCMS compares with a fixed set, and of those the ones that take
// a comma list of the set's words.
bool hasFixedValues(QByteArrayView name)
{
    static const QByteArrayView names[] = {"orderby", "sort", "orderway", "type", "flag",
                                           "noflag",  "att",  "listitem", "get",  "qtype"};
    // Called for nearly every attribute: sizes first, then the bytes without a library call.
    return std::any_of(std::begin(names), std::end(names), [&](QByteArrayView fixed) {
        return fixed.size() == name.size() &&
               std::memcmp(fixed.data(), name.data(), name.size()) == 0;
    });
}

bool takesCommaList(QByteArrayView name)
{
    return name == "flag" || name == "noflag" || name == "att" || name == "listitem";
}

// True when `name` holds a byte no attribute name can: the attribute text ran into HTML,
// another tag or text.
bool hasForeignByte(QByteArrayView name)
{
    for (const char c : name)
        if (c == '<' || c == '>' || c == '[' || c == '{' || c == ']' || uchar(c) >= 0x80)
            return true;
    return false;
}

// What the end-tag rule needs to know of each page-level tag.
struct PageTag
{
    ByteSpan span;
    ByteSpan rawNameSpan;
    bool selfClosed;
};

// The `[field:x/]` names a loop tag provides inside its inner text.
struct ProvidedFields
{
    const QStringList* contexts = nullptr;
    bool anyField = false; // the tag takes any column name, or nothing is known of it
    // The names of all the contexts, viewing the knowledge's bytes: one look-up per field
    // tag, with the standard hash that costs less than Qt's seeded one for short names.
    std::unordered_set<std::string_view> names;
};

// Walks the tags as the parser reads them, without keeping them: checking a large template
// allocates next to nothing per tag.
class Checker : public TagVisitor
{
public:
    Checker(QByteArrayView text, TemplateEncoding encoding)
        : m_text(text), m_encoding(encoding), m_knowledge(TemplateKnowledge::instance())
    {
    }

    QList<Diagnostic> check()
    {
        const ScanResult scan = scanTemplate(m_text, pageNamespace(), 0, *this);
        checkStop(scan);
        checkStrayEndTags(m_gapBegin,
                          scan.stop == ParseStop::None ? m_text.size() : scan.stopOffset);
        return std::move(m_diagnostics);
    }

    void tag(const TagView& tag) override
    {
        if (m_nesting == 0) {
            // End tags in the text between page tags are plain text to DedeCMS.
            checkStrayEndTags(m_gapBegin, tag.span.begin);
            m_gapBegin = tag.span.end;
            m_recentTags[m_tagCount++ % kRecentTags] = {tag.span, tag.rawNameSpan, tag.selfClosed};
        }
        checkTag(tag);
    }

    void dropped(const DroppedTag& dropped) override { checkDropped(dropped); }

private:
    // The `[field:...]` tags of one loop tag's inner text.
    class FieldChecker : public TagVisitor
    {
    public:
        FieldChecker(Checker& checker, const TagView& owner, const TagInfo* info)
            : m_checker(checker), m_owner(owner), m_provided(checker.providedFields(info))
        {
            const QByteArrayView addfields = owner.value("addfields");
            if (!addfields.isEmpty())
                for (const QByteArray& name : addfields.toByteArray().split(','))
                    m_added.append(name.trimmed().toLower());
        }

        void tag(const TagView& field) override
        {
            for (const AttributeView& attribute : field)
                if (attribute.name == "function")
                    m_checker.checkFunction(attribute);
            if (m_provided.anyField || field.name == "global" || field.name == "array" ||
                m_added.contains(field.name) || provided(field.name))
                return;
            m_checker.report("unknown-field", {field.span.begin, field.rawNameSpan.end},
                             u"{dede:%1} 不提供字段 [field:%2/]，这里输出为空。%3"_s.arg(
                                 m_checker.decoded(m_owner.name), m_checker.decoded(field.name),
                                 m_checker.closestField(*m_provided.contexts, field.name)));
        }

    private:
        bool provided(QByteArrayView name) const
        {
            return m_provided.names.count(std::string_view(name.data(), name.size())) != 0;
        }

        Checker& m_checker;
        const TagView& m_owner;
        const ProvidedFields& m_provided;
        QList<QByteArray> m_added;
    };

    // The field names a loop tag provides, worked out once per tag kind: a large template
    // repeats the same few loops.
    const ProvidedFields& providedFields(const TagInfo* info)
    {
        const auto cached = m_providedFields.find(info);
        if (cached != m_providedFields.end())
            return cached->second;
        static const QStringList none;
        ProvidedFields provided;
        provided.contexts = info ? &m_knowledge.fieldContextsOf(info->name) : &none;
        provided.anyField = provided.contexts->isEmpty();
        for (const QString& context : *provided.contexts) {
            provided.anyField = provided.anyField || m_knowledge.takesAnyField(context);
            for (const QByteArray& name : m_knowledge.fieldNames(context))
                provided.names.emplace(name.constData(), name.size());
        }
        return m_providedFields.emplace(info, provided).first->second;
    }

    QString decoded(ByteSpan span) const
    {
        return decodeBytes(m_text.sliced(span.begin, span.size()), m_encoding);
    }
    QString decoded(QByteArrayView bytes) const { return decodeBytes(bytes, m_encoding); }

    QString place(qsizetype offset) const
    {
        // Lines are counted only when a message names one.
        if (!m_positions)
            m_positions.emplace(m_text, m_encoding);
        const TextPosition position = m_positions->at(offset);
        return u"第 %1 行第 %2 列"_s.arg(position.line).arg(position.column);
    }

    void report(QByteArrayView code, ByteSpan span, const QString& message,
                QList<TextEdit> fix = {})
    {
        const CheckRule* rule = findCheckRule(code);
        Q_ASSERT(rule);
        m_diagnostics.append(Diagnostic{rule->code, rule->severity, span, message, std::move(fix)});
    }

    // `{dede:arclist` as written.
    ByteSpan openerSpan(const TagView& tag) const { return {tag.span.begin, tag.rawNameSpan.end}; }
    QString opener(const TagView& tag) const { return u"{dede:"_s + decoded(tag.rawName); }

    void checkStop(const ScanResult& parsed)
    {
        if (parsed.stop == ParseStop::MissingEnd) {
            const QString name = decoded(parsed.stopName);
            const qsizetype at = parsed.stopOffset;
            report("missing-end-tag", {at, at + 6 + parsed.stopName.size()},
                   u"%1 后面既没有 {/dede:%2} 也没有 /}：DedeCMS 会在页面上输出“Tag Character "
                   u"postion %3, '%2' Error！”并停止解析，之后的标签都不执行。请在内层模板后补上 "
                   u"{/dede:%2}，或把它写成 {dede:%2 .../}。"_s.arg(u"{dede:"_s + name, name)
                       .arg(at));
        } else if (parsed.stop == ParseStop::EmptyName) {
            const qsizetype at = parsed.stopOffset;
            qsizetype gapEnd = at + 6;
            while (gapEnd < m_text.size() && (m_text[gapEnd] == ' ' || m_text[gapEnd] == '\t'))
                ++gapEnd;
            QList<TextEdit> fix;
            if (gapEnd > at + 6 && gapEnd < m_text.size() && isNameByte(m_text[gapEnd]))
                fix.append(TextEdit{{at + 6, gapEnd}, {}});
            report("empty-tag-name", {at, std::min(m_text.size(), at + 7)},
                   u"“{dede:”后面没有紧跟标签名：DedeCMS 在这里悄悄停止解析，后面的标签都原样"
                   u"输出、不再执行。请去掉冒号后的空格，紧接着写标签名。"_s,
                   fix);
        }
    }

    void checkDropped(const DroppedTag& dropped)
    {
        const QString why = dropped.attributeLength > kMaxAttributeBytes
                                ? u"属性部分有 %1 字节，超过了 DedeCMS 接受的 1024 字节"_s.arg(
                                      dropped.attributeLength)
                                : u"标签名为空"_s;
        report("ignored-tag",
               {dropped.span.begin, std::min(dropped.span.end, dropped.span.begin + 6)},
               u"%1：DedeCMS 不执行这个标签，它的源码原样留在页面上。"_s.arg(why));
    }

    QByteArrayView inner(const TagView& tag) const
    {
        return m_text.sliced(tag.innerSpan.begin, tag.innerSpan.size());
    }

    void checkTag(const TagView& tag)
    {
        checkGbkBytes(tag);
        const TagInfo* info = m_knowledge.tag(tag.name);
        if (!info || !info->isTemplateTag()) {
            report("unknown-tag", openerSpan(tag),
                   u"DedeCMS 没有 {dede:%1} 这个标签%2，它在页面上输出为空。请检查拼写。"_s.arg(
                       decoded(tag.name),
                       info ? u"（它只用在栏目字段数据里，模板中不执行）"_s : QString()));
            checkFields(tag, nullptr);
            return;
        }
        const TagInfo* attributes = m_knowledge.attributesOf(info);

        if (checkMissingBrace(tag))
            return;
        const bool quoteCut = checkQuotes(tag);
        if (tag.selfClosed && tag.hasAttributeEnd && !quoteCut)
            report("unclosed-tag", {tag.span.begin, tag.innerSpan.begin},
                   u"%1 的开始标签以 } 结束，后面却没有 {/dede:%2}：DedeCMS 一直读到%3的 /}，"
                   u"把中间的文字和标签都当成它的内层模板，这段内容从页面上消失。单标签请写成 "
                   u"%1 .../}，块标签请补上 {/dede:%2}。"_s.arg(opener(tag), decoded(tag.rawName),
                                                                place(tag.closerSpan.begin)));
        checkSelfClosedBlock(tag, *info);
        for (const AttributeView& attribute : tag)
            checkAttribute(tag, *attributes, attribute);

        if (reparsesInnerAsPage(tag.name)) {
            // DedeCMS runs this inner text as a page: its tags are checked as page tags.
            if (m_nesting < kNestedPageLevels && !tag.innerSpan.isEmpty()) {
                ++m_nesting;
                scanTemplate(inner(tag), pageNamespace(), tag.innerSpan.begin, *this);
                --m_nesting;
            }
        } else if (!tag.innerSpan.isEmpty() && !(tag.selfClosed && tag.hasAttributeEnd)) {
            const qsizetype at =
                findMarker(m_text.first(tag.innerSpan.end), "{dede:", tag.innerSpan.begin);
            if (at >= 0) {
                report("nested-tag", {at, at + 6},
                       u"%1 的内层模板只解析 [field:] 标签，这里的 {dede:...} 不会执行，而是原样"
                       u"输出在每一行里。请改用 [field:名称/]。"_s.arg(opener(tag)));
            }
        }
        checkFields(tag, attributes);
    }

    bool checkMissingBrace(const TagView& tag)
    {
        for (const AttributeView& attribute : tag) {
            const QByteArrayView name = attribute.fromDottedName ? attribute.value : attribute.name;
            if (!hasForeignByte(name))
                continue;
            report("missing-brace", openerSpan(tag),
                   u"%1 的开始标签缺少 }：DedeCMS 把后面的“%2”也当成属性读了进去，%3请在属性后"
                   u"补上 }（单标签写 /}）。"_s.arg(opener(tag), decoded(name.trimmed()).left(40),
                                                    tag.selfClosed ? u"这段文字从页面上消失。"_s
                                                                   : u"内层模板因此为空。"_s));
            return true;
        }
        return false;
    }

    // True when a `}` inside quotes cut the attributes short.
    bool checkQuotes(const TagView& tag)
    {
        for (const AttributeView& attribute : tag) {
            if (!attribute.unclosedQuote)
                continue;
            const char quote = attribute.quote;
            const QString name = decoded(attribute.name);
            if (tag.hasAttributeEnd) {
                // The quote closes after the `}`: the brace sits inside the value.
                const QByteArrayView rest =
                    m_text.sliced(tag.innerSpan.begin, tag.innerSpan.size());
                qsizetype closing = rest.indexOf(quote);
                const qsizetype lineEnd = rest.indexOf('\n');
                if (closing >= 0 && (lineEnd < 0 || closing < lineEnd)) {
                    report(
                        "unpaired-quote",
                        attribute.valueSpan.isEmpty()
                            ? openerSpan(tag)
                            : ByteSpan{attribute.valueSpan.begin, tag.innerSpan.begin},
                        u"属性 %1 的值里有 }：DedeCMS 在这个 } 处结束属性，值只剩“%2”，} 后面的部分"
                        u"（含后面的属性）变成了内层模板。请改写这个值，避开 }。"_s.arg(
                            name, decoded(attribute.value)));
                    return true;
                }
            }
            report("unpaired-quote", {attribute.nameSpan.begin, attribute.valueSpan.end},
                   u"属性 %1 的引号 %2 没有配对：DedeCMS 把“%3”整段当作它的值，后面的属性全部"
                   u"丢失。请在值的结尾补上 %2。"_s.arg(name, QString(QChar::fromLatin1(quote)),
                                                        decoded(attribute.value).left(40)));
        }
        return false;
    }

    void checkSelfClosedBlock(const TagView& tag, const TagInfo& info)
    {
        if (info.form == TagForm::Block && tag.selfClosed && !tag.hasAttributeEnd) {
            // As an empty block it outputs the same nothing, and shows where the rows go.
            report("self-closed-block", openerSpan(tag),
                   u"%1 必须有内层模板，用 /} 结束时它什么也不输出。请写成 %1 ...}内层模板"
                   u"{/dede:%2}。"_s.arg(opener(tag), decoded(tag.rawName)),
                   {{tag.closerSpan, "}{/dede:" + tag.rawName.toByteArray() + '}'}});
            return;
        }
        if (tag.selfClosed || !tag.hasAttributeEnd)
            return;
        qsizetype last = tag.attributeSpan.end - 1;
        while (last > tag.attributeSpan.begin && (m_text[last] == ' ' || m_text[last] == '\t' ||
                                                  m_text[last] == '\r' || m_text[last] == '\n'))
            --last;
        if (m_text[last] != '/' || last <= tag.rawNameSpan.end)
            return;
        const AttributeView* spoiled =
            tag.attributeCount == 0 ? nullptr : &tag.attributes[tag.attributeCount - 1];
        report("self-closed-block", {last, last + 2},
               u"%1 的开始标签以 /} 结尾，后面又有 {/dede:%2}：DedeCMS 把它读成块标签，/ 成了%3。"
               u"请去掉这个 /。"_s.arg(opener(tag), decoded(tag.rawName),
                                       spoiled && spoiled->value.endsWith('/')
                                           ? u"属性 %1 的值（“%2”）的一部分"_s.arg(
                                                 decoded(spoiled->name), decoded(spoiled->value))
                                           : u"属性的一部分"_s),
               {{{last, last + 1}, {}}});
    }

    void checkAttribute(const TagView& tag, const TagInfo& info, const AttributeView& attribute)
    {
        if (attribute.fromDottedName || attribute.name == "tagname" || attribute.name == "runphp")
            return;
        const AttributeInfo* known = info.attribute(attribute.name);
        if (!known) {
            const QString name = decoded(attribute.name);
            QString why;
            if (!attribute.hasEquals && name.trimmed().contains(u' '))
                why = u"（前面的属性少了“=值”，几个词被读成了一个属性名）"_s;
            else if (!attribute.hasEquals && name.trimmed() != name.trimmed().toLower())
                why = u"（没有 = 时属性名不转成小写）"_s;
            // Dropping it changes nothing DedeCMS does; that is certain only for a name=value
            // pair whose name no tag reads (a name another tag reads may be misplaced).
            const bool droppable = why.isEmpty() && attribute.hasEquals &&
                                   !std::any_of(m_knowledge.tags().begin(),
                                                m_knowledge.tags().end(), [&](const TagInfo& t) {
                                                    return t.attribute(attribute.name) != nullptr;
                                                });
            report("unknown-attribute", attribute.nameSpan,
                   u"{dede:%1} 不读取属性“%2”%3，写了没有效果。请检查拼写或删掉它。"_s.arg(
                       decoded(tag.name), name.trimmed(), why),
                   droppable ? QList<TextEdit>{{removalSpan(attribute), {}}} : QList<TextEdit>{});
            return;
        }
        if (attribute.name == "function") {
            checkFunction(attribute);
            return;
        }
        if (attribute.hasEquals && attribute.value.isEmpty()) {
            // A fixed-set attribute takes an empty value as any other word it does not know:
            // it falls back to its default.
            if (!known->defaultValue.isEmpty() && !known->meaning.contains(u"为空") &&
                !hasFixedValues(attribute.name))
                report(
                    "empty-value", attribute.nameSpan,
                    u"属性 %1 的值为空：DedeCMS 不再使用默认值 %2，而是把空值直接用进查询或计算，"
                    u"标签可能什么也不输出。请写上值，或删掉这个属性。"_s.arg(
                        decoded(attribute.name), known->defaultValue),
                    {{removalSpan(attribute), {}}});
            return;
        }
        checkFixedValue(tag, *known, attribute);
    }

    // The attribute with the white space before it and its closing quote.
    ByteSpan removalSpan(const AttributeView& attribute) const
    {
        qsizetype begin = attribute.nameSpan.begin;
        while (begin > 0 && (m_text[begin - 1] == ' ' || m_text[begin - 1] == '\t'))
            --begin;
        qsizetype end = attribute.valueSpan.end;
        if (attribute.quote && end < m_text.size() && m_text[end] == attribute.quote)
            ++end;
        return {begin, end};
    }

    void checkFixedValue(const TagView& tag, const AttributeInfo& known,
                         const AttributeView& attribute)
    {
        if (known.values.isEmpty() || !hasFixedValues(attribute.name))
            return;
        const bool commaList = takesCommaList(attribute.name);
        QByteArrayView rest = attribute.value;
        while (!rest.isEmpty()) {
            const qsizetype comma = commaList ? rest.indexOf(',') : -1;
            const QByteArrayView word = (comma < 0 ? rest : rest.first(comma)).trimmed();
            rest = comma < 0 ? QByteArrayView() : rest.sliced(comma + 1);
            if (word.isEmpty() || known.accepts(word))
                continue;
            report(
                "bad-value", attribute.valueSpan,
                u"{dede:%1} 的属性 %2 不认识“%3”（可选：%4）：DedeCMS 会忽略它，按默认方式处理。"_s
                    .arg(decoded(tag.name), decoded(attribute.name), decoded(word),
                         known.values.join(u'、')));
            return;
        }
    }

    void checkFunction(const AttributeView& attribute)
    {
        const QByteArrayView expression = attribute.value;
        if (expression.startsWith('+') || expression.startsWith('-')) {
            report(
                "signed-function", attribute.valueSpan,
                u"function 表达式以 %1 开头：PHP 把结果转成数字（日期变成年份，文字变成 0 "
                u"而不输出）。"
                u"请去掉开头的 %1。"_s.arg(QChar::fromLatin1(expression[0])),
                attribute.quote &&
                        m_text.sliced(attribute.valueSpan.begin, 1) == expression.first(1)
                    ? QList<TextEdit>{{{attribute.valueSpan.begin, attribute.valueSpan.begin + 1},
                                       {}}}
                    : QList<TextEdit>{});
        }
        const QByteArray unknown = firstUnknownFunction(expression);
        if (!unknown.isEmpty())
            report(
                "unknown-function", attribute.valueSpan,
                u"function 调用的 %1() 在 PHP 和 DedeCMS 里都没有定义：生成页面时 PHP 报致命错误。"
                u"请检查拼写，自定义函数写在 include/extend.func.php。"_s.arg(decoded(unknown)));
    }

    // The first name called as a plain function (not a method, not inside a string literal)
    // that DedeCMS and PHP do not define.
    QByteArray firstUnknownFunction(QByteArrayView expression) const
    {
        char quote = 0;
        for (qsizetype i = 0; i < expression.size(); ++i) {
            const char c = expression[i];
            if (quote) {
                if (c == '\\')
                    ++i;
                else if (c == quote)
                    quote = 0;
                continue;
            }
            if (c == '\'' || c == '"') {
                quote = c;
                continue;
            }
            if (!isNameByte(c) || (i > 0 && isNameByte(expression[i - 1])))
                continue;
            qsizetype end = i;
            while (end < expression.size() && isNameByte(expression[end]))
                ++end;
            qsizetype call = end;
            while (call < expression.size() && expression[call] == ' ')
                ++call;
            const char before = i > 0 ? expression[i - 1] : ' ';
            const bool member = before == '$' || before == '>' || before == ':' || before == '@';
            const QByteArray name = expression.sliced(i, end - i).toByteArray();
            if (call < expression.size() && expression[call] == '(' && !member &&
                !(name[0] >= '0' && name[0] <= '9') && !m_knowledge.isKnownFunction(name.toLower()))
                return name;
            i = end - 1;
        }
        return {};
    }

    void checkFields(const TagView& tag, const TagInfo* info)
    {
        if (tag.innerSpan.isEmpty())
            return;
        FieldChecker fields(*this, tag, info);
        scanTemplate(inner(tag), fieldNamespace(), tag.innerSpan.begin, fields);
    }

    QString closestField(const QStringList& contexts, QByteArrayView name) const
    {
        QByteArray best;
        qsizetype bestDistance = 3;
        for (const QString& context : contexts)
            for (const FieldInfo& field : m_knowledge.fields(context)) {
                const qsizetype distance = editDistance(field.name, name);
                if (distance < bestDistance)
                    best = field.name, bestDistance = distance;
            }
        return best.isEmpty() ? u"请检查字段名。"_s
                              : u"是否想写 [field:%1/]？"_s.arg(QString::fromUtf8(best));
    }

    static qsizetype editDistance(QByteArrayView a, QByteArrayView b)
    {
        if (a.size() > 64 || b.size() > 64)
            return 64;
        QList<qsizetype> row(b.size() + 1);
        for (qsizetype j = 0; j <= b.size(); ++j)
            row[j] = j;
        for (qsizetype i = 1; i <= a.size(); ++i) {
            qsizetype diagonal = row[0];
            row[0] = i;
            for (qsizetype j = 1; j <= b.size(); ++j) {
                const qsizetype above = row[j];
                row[j] = std::min(
                    {row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
                diagonal = above;
            }
        }
        return row[b.size()];
    }

    // GBK characters whose second byte DedeCMS takes for `\`, `[`, `]`, `{` or `}`.
    void checkGbkBytes(const TagView& tag)
    {
        if (m_encoding != TemplateEncoding::Gb18030)
            return;
        const qsizetype end = tag.hasAttributeEnd ? tag.innerSpan.begin : tag.closerSpan.begin;
        for (qsizetype i = tag.span.begin; i + 1 < end; ++i) {
            const uchar first = uchar(m_text[i]);
            if (first < 0x81)
                continue;
            const char trail = m_text[i + 1];
            if (trail == '\\' || trail == '[' || trail == ']' || trail == '{' || trail == '}') {
                report(
                    "gbk-byte", {i, i + 2},
                    u"汉字“%1”的第二个字节是 %2：DedeCMS 按字节解析，把它当成了 %2，属性因此被截断"
                    u"或引号被转义。请换一个字，或把模板存成 UTF-8。"_s.arg(
                        decoded(ByteSpan{i, i + 2}), QChar::fromLatin1(trail)));
                return;
            }
            ++i;
        }
    }

    // Every `{/dede:NAME}` starting in [begin, end), text between page tags.
    void checkStrayEndTags(qsizetype begin, qsizetype end)
    {
        const QByteArrayView text = m_text.first(end);
        constexpr QByteArrayView marker = "{/dede:";
        for (qsizetype at = findMarker(text, marker, begin); at >= 0;
             at = findMarker(text, marker, at + 1)) {
            const qsizetype nameBegin = at + marker.size();
            qsizetype close = nameBegin;
            while (close < m_text.size() && close < nameBegin + kMaxTagNameBytes &&
                   m_text[close] != '}' && m_text[close] != '\n')
                ++close;
            if (close >= m_text.size() || m_text[close] != '}')
                continue;
            const QByteArrayView name = m_text.sliced(nameBegin, close - nameBegin);
            report(
                "stray-end-tag", {at, close + 1},
                u"结束标签 {/dede:%1} 前面没有对应的开始标签%2：DedeCMS 把它当普通文字原样输出。"_s
                    .arg(decoded(name), strayHint(name)));
        }
    }

    // Why an end tag has no opening tag, judged from the few page tags before it.
    QString strayHint(QByteArrayView name) const
    {
        for (qsizetype back = 1; back <= std::min<qsizetype>(m_tagCount, kRecentTags); ++back) {
            const PageTag& tag = m_recentTags[(m_tagCount - back) % kRecentTags];
            const QByteArrayView rawName =
                m_text.sliced(tag.rawNameSpan.begin, tag.rawNameSpan.size());
            const QString opener = u"{dede:"_s + decoded(rawName);
            if (rawName == name && tag.selfClosed)
                return u"（%1 已经用 /} 结束了，开始标签请去掉 /）"_s.arg(opener);
            if (rawName.compare(name, Qt::CaseInsensitive) == 0)
                return u"（结束标签的名称要和 %1 大小写一致）"_s.arg(opener);
        }
        return {};
    }

    QByteArrayView m_text;
    TemplateEncoding m_encoding;
    mutable std::optional<TextPositions> m_positions;
    const TemplateKnowledge& m_knowledge;
    QList<Diagnostic> m_diagnostics;
    std::unordered_map<const TagInfo*, ProvidedFields> m_providedFields; // entries never move
    static constexpr qsizetype kRecentTags = 8;
    std::array<PageTag, kRecentTags> m_recentTags;
    qsizetype m_tagCount = 0;
    qsizetype m_gapBegin = 0;
    int m_nesting = 0;
    static constexpr int kNestedPageLevels = 2;
};

// `<!-- quarnel-disable CODE... -->`, `<!-- quarnel-enable CODE... -->` and
// `<!-- quarnel-disable-next-line CODE... -->`; no code means every rule.
struct Directive
{
    enum Kind
    {
        Disable,
        Enable,
        DisableNextLine
    } kind;
    qsizetype offset;
    QList<QByteArray> codes;
};

QList<Directive> directives(QByteArrayView text)
{
    QList<Directive> found;
    constexpr QByteArrayView marker = "quarnel-";
    for (qsizetype at = findMarker(text, marker, 0); at >= 0;
         at = findMarker(text, marker, at + 1)) {
        qsizetype open = at;
        while (open > 0 && (text[open - 1] == ' ' || text[open - 1] == '\t'))
            --open;
        if (open < 4 || text.sliced(open - 4, 4) != "<!--")
            continue;
        const qsizetype close = text.indexOf("-->", at);
        if (close < 0)
            break;
        const QList<QByteArray> words =
            text.sliced(at, close - at).toByteArray().simplified().replace(',', ' ').split(' ');
        Directive directive;
        directive.offset = open - 4;
        if (words[0] == "quarnel-disable")
            directive.kind = Directive::Disable;
        else if (words[0] == "quarnel-enable")
            directive.kind = Directive::Enable;
        else if (words[0] == "quarnel-disable-next-line")
            directive.kind = Directive::DisableNextLine;
        else
            continue;
        for (qsizetype i = 1; i < words.size(); ++i)
            if (!words[i].isEmpty())
                directive.codes.append(words[i]);
        found.append(directive);
        at = close;
    }
    return found;
}

QList<Diagnostic> withoutSuppressed(QByteArrayView text, TemplateEncoding encoding,
                                    QList<Diagnostic> diagnostics)
{
    const QList<Directive> found = directives(text);
    if (found.isEmpty())
        return diagnostics;
    const TextPositions positions(text, encoding);
    QList<Diagnostic> kept;
    // Swept in order: the rules switched off at each point, "*" for all.
    QSet<QByteArray> off;
    QHash<qsizetype, QSet<QByteArray>> offOnLine;
    qsizetype next = 0;
    for (Diagnostic& diagnostic : diagnostics) {
        for (; next < found.size() && found[next].offset <= diagnostic.span.begin; ++next) {
            const Directive& directive = found[next];
            const QList<QByteArray> codes =
                directive.codes.isEmpty() ? QList<QByteArray>{"*"} : directive.codes;
            for (const QByteArray& code : codes) {
                if (directive.kind == Directive::Disable)
                    off.insert(code);
                else if (directive.kind == Directive::Enable && code == "*")
                    off.clear();
                else if (directive.kind == Directive::Enable)
                    off.remove(code);
                else
                    offOnLine[positions.at(directive.offset).line + 1].insert(code);
            }
        }
        const QSet<QByteArray> lineOff = offOnLine.value(positions.at(diagnostic.span.begin).line);
        if (off.contains("*") || off.contains(diagnostic.code) || lineOff.contains("*") ||
            lineOff.contains(diagnostic.code))
            continue;
        kept.append(std::move(diagnostic));
    }
    return kept;
}

} // namespace

CheckResult checkTemplate(QByteArrayView bytes, TemplateEncoding encoding,
                          const CheckOptions& options)
{
    if (!isReadable(encoding))
        return {};
    QList<Diagnostic> diagnostics = Checker(bytes, encoding).check();
    diagnostics.removeIf([&](const Diagnostic& diagnostic) {
        return options.disabledCodes.contains(diagnostic.code);
    });
    std::stable_sort(
        diagnostics.begin(), diagnostics.end(),
        [](const Diagnostic& a, const Diagnostic& b) { return a.span.begin < b.span.begin; });
    if (options.inlineConfig)
        diagnostics = withoutSuppressed(bytes, encoding, std::move(diagnostics));
    for (Diagnostic& diagnostic : diagnostics)
        if (!diagnostic.fix.isEmpty() && diagnostic.fixSummary.isEmpty())
            diagnostic.fixSummary = findCheckRule(diagnostic.code)->title;
    CheckResult result;
    if (options.maxDiagnostics >= 0 && diagnostics.size() > options.maxDiagnostics) {
        result.omitted = diagnostics.size() - options.maxDiagnostics;
        diagnostics.resize(options.maxDiagnostics);
    }
    result.diagnostics = std::move(diagnostics);
    return result;
}

QList<Diagnostic> checkTemplate(QByteArrayView bytes, TemplateEncoding encoding,
                                const QSet<QByteArray>& disabledCodes)
{
    CheckOptions options;
    options.disabledCodes = disabledCodes;
    return checkTemplate(bytes, encoding, options).diagnostics;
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
