/*
 * Holds the state the rule code shares while one template is checked: the text and its encoding,
 * the options, the inline suppression config, the page context chosen by file name, and the result
 * being collected. isReported decides whether each diagnostic is kept, counting those past the cap
 * as omitted. Text positions are built on the first call to place, and site model field sets are
 * cached per channel and field kind. The free functions read numbers and judge attribute values
 * against value rules, and consequence turns an effect name into the message sentence.
 */
#include "dedecms/CheckContext.h"

#include "dedecms/ByteClasses.h"

#include <algorithm>
#include <tuple>

using namespace Qt::Literals::StringLiterals;

// m_page is computed from m_knowledge, so m_knowledge must be declared before m_page in the class.
// Members are initialised in declaration order, not in the order written here.
CheckContext::CheckContext(QByteArrayView text, TemplateEncoding encoding,
                           const CheckOptions& options, const InlineConfig& inlineConfig)
    : endTagMarkers(text, pageNamespace().endTagPrefix), m_text(text), m_encoding(encoding),
      m_options(options), m_inline(inlineConfig), m_knowledge(TemplateKnowledge::instance()),
      m_page(m_knowledge.pageContext(options.fileName))
{
}

const QSet<QByteArray>* CheckContext::siteModelFields(QByteArrayView channelid, bool listFields)
{
    if (!m_options.site)
        return nullptr;
    // A missing or non-numeric channelid looks up channel 0.
    const int channel = wholeNumber(channelid).value_or(0); // 0 when none is named
    const std::pair<int, bool> key{channel, listFields};
    // A cached empty optional means the template has no models. The miss is remembered, so the
    // model search runs at most once per key.
    if (const auto known = m_siteModelFields.find(key); known != m_siteModelFields.end())
        return known->second ? &*known->second : nullptr;
    std::optional<QSet<QByteArray>> names;
    const QList<const SiteModel*> models =
        modelsOfTemplate(*m_options.site, m_options.fileName, channel);
    if (!models.isEmpty()) {
        names.emplace();
        for (const SiteModel* model : models) {
            if (listFields)
                for (const QString& name : model->listFields)
                    names->insert(name.toUtf8());
            else
                for (const SiteField& field : model->fields)
                    names->insert(field.name.toUtf8());
        }
    }
    const auto& kept = m_siteModelFields.emplace(key, std::move(names)).first->second;
    return kept ? &*kept : nullptr;
}

bool CheckContext::isReported(const CheckRule& rule, ByteSpan span)
{
    // Disabled and suppressed diagnostics are dropped without counting. Only those past the cap
    // add to omitted.
    if (m_options.disabledCodes.contains(rule.code) ||
        (m_options.inlineConfig && m_inline.suppresses(rule.code, span.begin)))
        return false;
    // A negative maxDiagnostics means no cap. With a cap of 100 and 100 diagnostics kept, the
    // 101st only raises omitted.
    if (m_options.maxDiagnostics >= 0 && m_result.diagnostics.size() >= m_options.maxDiagnostics) {
        ++m_result.omitted;
        return false;
    }
    return true;
}

QString CheckContext::decoded(ByteSpan span) const
{
    return decodeBytes(m_text.sliced(span.begin, span.size()), m_encoding);
}

QString CheckContext::decoded(QByteArrayView bytes) const
{
    return decodeBytes(bytes, m_encoding);
}

QString CheckContext::place(qsizetype offset) const
{
    // The position table is built on first use, only when a message names a place.
    if (!m_positions)
        m_positions.emplace(m_text, m_encoding);
    const TextPosition position = m_positions->at(offset);
    return u"第 "_s + QString::number(position.line) + u" 行第 "_s +
           QString::number(position.column) + u" 列"_s;
}

QString CheckContext::opener(const TagView& tag) const
{
    return u"{dede:"_s + decoded(tag.rawName);
}

QByteArrayView CheckContext::inner(const TagView& tag) const
{
    return m_text.sliced(tag.innerSpan.begin, tag.innerSpan.size());
}

QString CheckContext::caseHint(QByteArrayView name, qsizetype from, qsizetype to) const
{
    const QByteArrayView marker = pageNamespace().endTagPrefix;
    // The closing brace is part of what is matched, so "{/dede:listx}" does not count as a variant
    // of "list".
    const QByteArray wanted = name.toByteArray() + '}';
    const QByteArrayView range = m_text.first(to);
    for (qsizetype at = findMarker(range, marker, from); at >= 0;
         at = findMarker(range, marker, at + 1)) {
        const qsizetype nameBegin = at + marker.size();
        // The name and brace must end before `to`. The first end tag between `from` and `to` that
        // matches ignoring case is the one reported.
        if (nameBegin + wanted.size() <= range.size() &&
            m_text.sliced(nameBegin, wanted.size()).compare(wanted, Qt::CaseInsensitive) == 0)
            return u"（"_s + place(at) + u"的 "_s +
                   decoded(m_text.sliced(at, marker.size() + wanted.size())) +
                   u" 大小写和开始标签不一致，DedeCMS 认为它们不是一对）"_s;
    }
    return {};
}

ByteSpan CheckContext::removalSpan(const AttributeView& attribute) const
{
    qsizetype begin = attribute.nameSpan.begin;
    // Blanks before the name are removed with the attribute, so ` row="10"` goes away whole and no
    // double space is left.
    while (begin > 0 && isBlank(m_text[begin - 1]))
        --begin;
    qsizetype end = attribute.valueSpan.end;
    // The closing quote is included only when the value was quoted and that quote follows it.
    if (attribute.quote && end < m_text.size() && m_text[end] == attribute.quote)
        ++end;
    return {begin, end};
}

void CheckContext::suggestRename(Diagnostic& found, ByteSpan nameSpan, const QByteArray& closest,
                                 const QString& before, const QString& after,
                                 const QString& otherwise)
{
    // An empty `closest` means there is no candidate, so only the fallback text is appended.
    if (closest.isEmpty()) {
        found.message += otherwise;
        return;
    }
    const QString name = QString::fromUtf8(closest);
    found.message += u"是否想写 "_s + before + name + after + u"？"_s;
    found.suggestion = {{nameSpan, closest}};
    found.suggestionSummary = u"改成 "_s + name;
}

ValueRules CheckContext::rulesHere(const AttributeInfo& known) const
{
    ValueRules rules;
    // A rule applies when it holds on every page or the current page context includes its page
    // bit.
    for (const ValueRule& rule : known.valueRules)
        if (rule.everyPage || m_page.includes(rule.pageBit))
            rules.append(&rule);
    return rules;
}

bool CheckContext::readsAsIntended(const AttributeInfo& known, QByteArrayView value) const
{
    // A value fails when it is empty and empty has an effect, when a number list is expected and
    // it is not one, or when every applicable rule rejects it.
    return !(value.isEmpty() && !known.emptyEffect.isEmpty()) &&
           (known.notNumberEffect.isEmpty() || isNumberList(value)) &&
           !rejectedByEvery(rulesHere(known), value);
}

bool rejectedByEvery(const ValueRules& rules, QByteArrayView value)
{
    const auto acceptedBy = [&](const ValueRule* rule) {
        if (!rule->splitsAtCommas)
            return rule->accepts(value);
        // For a comma-splitting rule, empty items pass, so "1,,2" is judged only on "1" and "2".
        return everyCommaItem(
            value, [&](QByteArrayView item) { return item.isEmpty() || rule->accepts(item); });
    };
    // With no rules, or with any rule that does not judge others, nothing is rejected here.
    const bool judged =
        !rules.isEmpty() && std::all_of(rules.begin(), rules.end(),
                                        [](const ValueRule* rule) { return rule->judgesOthers; });
    return judged && !std::any_of(rules.begin(), rules.end(), acceptedBy);
}

QString quoted(const QString& text)
{
    return u"“"_s + text + u"”"_s;
}

bool hasMarkupByte(QByteArrayView name)
{
    // Looked at for every attribute name: one table look-up per byte.
    static constexpr auto markup = [] {
        // The table is built at compile time, once.
        std::array<bool, 256> table{};
        for (const char c : {'<', '>', '[', '{', ']'})
            table[uchar(c)] = true;
        return table;
    }();
    return std::any_of(name.begin(), name.end(), [](char c) { return markup[uchar(c)]; });
}

namespace {

// Up to nine ASCII digits, as nearly every id and count is written: read without the general
// number reader, which costs more than the rule that asks.
std::optional<int> plainDigits(QByteArrayView text)
{
    // Nine digits at most keep the value within int: 999999999 is below 2147483647.
    if (text.isEmpty() || text.size() > 9)
        return std::nullopt;
    int number = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        number = number * 10 + (c - '0');
    }
    return number;
}

} // namespace

bool isNumber(QByteArrayView value)
{
    const QByteArrayView trimmed = value.trimmed();
    if (plainDigits(trimmed))
        return true;
    bool number = false;
    std::ignore = trimmed.toDouble(&number);
    return number;
}

std::optional<int> wholeNumber(QByteArrayView value)
{
    const QByteArrayView trimmed = value.trimmed();
    if (const std::optional<int> digits = plainDigits(trimmed))
        return digits;
    bool number = false;
    // toInt accepts a sign, as in "-3", but not a fraction such as "1.5".
    const int read = trimmed.toInt(&number);
    return number ? std::optional<int>(read) : std::nullopt;
}

bool isNumberList(QByteArrayView value)
{
    // An empty or all-blank value fails. Otherwise each comma item goes through isNumber, which
    // trims it.
    return !value.trimmed().isEmpty() && everyCommaItem(value, isNumber);
}

QString consequence(const QString& effect, const QString& defaultValue)
{
    // Any effect other than the three named here falls through to the ignored-value sentence,
    // which includes the default when one is given.
    if (effect == u"empty")
        return u"DedeCMS 找不到符合条件的内容，这个标签整个为空，什么也不输出"_s;
    if (effect == u"sql-error")
        return u"这个值被原样拼进 SQL 语句，查询出错，这个标签什么也不输出"_s;
    if (effect == u"no-effect")
        return u"DedeCMS 读取它，但它没有任何效果"_s;
    return defaultValue.isEmpty() ? u"DedeCMS 忽略它，按不写这个属性时的方式处理"_s
                                  : u"DedeCMS 忽略它，按默认值 "_s + defaultValue + u" 处理"_s;
}
