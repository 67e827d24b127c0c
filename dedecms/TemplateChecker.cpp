#include "dedecms/TemplateChecker.h"

#include "dedecms/InlineConfig.h"
#include "dedecms/SiteKnowledge.h"
#include "dedecms/TemplateKnowledge.h"
#include "dedecms/WorkCount.h"
#include "dedecms/rules/SiteRules.h"

#include <QVarLengthArray>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <unordered_set>
#include <utility>

using namespace Qt::Literals::StringLiterals;

namespace {

bool isNameByte(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// True when `name` holds markup no attribute name can: the attribute text ran into HTML,
// another tag or text because the opener's `}` is missing.
bool hasMarkupByte(QByteArrayView name)
{
    // Looked at for every attribute name: one table look-up per byte.
    static constexpr auto markup = [] {
        std::array<bool, 256> table{};
        for (const char c : {'<', '>', '[', '{', ']'})
            table[uchar(c)] = true;
        return table;
    }();
    return std::any_of(name.begin(), name.end(), [](char c) { return markup[uchar(c)]; });
}

bool hasWideByte(QByteArrayView name)
{
    return std::any_of(name.begin(), name.end(), [](char c) { return uchar(c) >= 0x80; });
}

// The bytes of a full-width space (U+3000) in each encoding.
QByteArrayView wideSpace(TemplateEncoding encoding)
{
    return encoding == TemplateEncoding::Gb18030 ? QByteArrayView("\xA1\xA1")
                                                 : QByteArrayView("\xE3\x80\x80");
}

// Chinese quotation marks as they are written in each encoding: “ ” ‘ ’.
bool startsWithChineseQuote(QByteArrayView value, TemplateEncoding encoding)
{
    if (encoding == TemplateEncoding::Gb18030)
        return value.startsWith("\xA1\xB0") || value.startsWith("\xA1\xAE");
    return value.startsWith("\xE2\x80\x9C") || value.startsWith("\xE2\x80\x98");
}

bool endsWithChineseQuote(QByteArrayView value, TemplateEncoding encoding)
{
    if (encoding == TemplateEncoding::Gb18030)
        return value.endsWith("\xA1\xB1") || value.endsWith("\xA1\xAF");
    return value.endsWith("\xE2\x80\x9D") || value.endsWith("\xE2\x80\x99");
}

bool isNumber(QByteArrayView value)
{
    bool number = false;
    std::ignore = value.trimmed().toDouble(&number);
    return number;
}

// The items of a comma list as DedeCMS splits it: untrimmed.
QList<QByteArrayView> commaItems(QByteArrayView value)
{
    QList<QByteArrayView> items;
    qsizetype begin = 0;
    for (qsizetype comma; (comma = value.indexOf(',', begin)) >= 0; begin = comma + 1)
        items.append(value.sliced(begin, comma - begin));
    items.append(value.sliced(begin));
    return items;
}

// A comma list of numbers ("1,5,9"), as id attributes take.
bool isNumberList(QByteArrayView value)
{
    if (value.trimmed().isEmpty())
        return false;
    for (qsizetype begin = 0;;) {
        const qsizetype comma = value.indexOf(',', begin);
        if (!isNumber(value.sliced(begin, (comma < 0 ? value.size() : comma) - begin)))
            return false;
        if (comma < 0)
            return true;
        begin = comma + 1;
    }
}

// The edits (any case) from `a` to `b`, or `limit + 1` once they are known to be more: a
// template full of unknown names asks this of every known name for each of them.
qsizetype editDistanceWithin(QByteArrayView a, QByteArrayView b, qsizetype limit)
{
    constexpr qsizetype longest = 64;
    if (a.size() > longest || b.size() > longest || std::abs(a.size() - b.size()) > limit)
        return limit + 1;
    countWork(a.size() * b.size());
    std::array<qsizetype, longest + 1> row;
    for (qsizetype j = 0; j <= b.size(); ++j)
        row[j] = j;
    for (qsizetype i = 1; i <= a.size(); ++i) {
        qsizetype diagonal = row[0];
        row[0] = i;
        qsizetype rowBest = row[0];
        for (qsizetype j = 1; j <= b.size(); ++j) {
            const qsizetype above = row[j];
            row[j] = std::min(
                {row[j] + 1, row[j - 1] + 1,
                 diagonal +
                     (QChar::toLower(uchar(a[i - 1])) == QChar::toLower(uchar(b[j - 1])) ? 0 : 1)});
            diagonal = above;
            rowBest = std::min(rowBest, row[j]);
        }
        if (rowBest > limit)
            return limit + 1; // no later row gets below its best
    }
    return std::min(row[b.size()], limit + 1);
}

// The known name one or two edits from `word` (one for short words), or empty.
QByteArray closestName(const QList<QByteArray>& names, QByteArrayView word)
{
    const qsizetype allowed = word.size() <= 4 ? 1 : 2;
    QByteArray best;
    qsizetype bestDistance = allowed + 1;
    for (const QByteArray& name : names) {
        const qsizetype distance = editDistanceWithin(name, word, bestDistance - 1);
        if (distance > 0 && distance < bestDistance)
            best = name, bestDistance = distance;
    }
    return best;
}

QString quoted(const QString& text)
{
    return u"“"_s + text + u"”"_s;
}

QString consequence(const QString& others, const QString& defaultValue)
{
    if (others == u"empty")
        return u"DedeCMS 找不到符合条件的内容，这个标签整个为空，什么也不输出"_s;
    if (others == u"sql-error")
        return u"这个值被原样拼进 SQL 语句，查询出错，这个标签什么也不输出"_s;
    if (others == u"no-effect")
        return u"DedeCMS 读取它，但它没有任何效果"_s;
    return defaultValue.isEmpty() ? u"DedeCMS 忽略它，按不写这个属性时的方式处理"_s
                                  : u"DedeCMS 忽略它，按默认值 "_s + defaultValue + u" 处理"_s;
}

// What the page kinds of page_kinds.tsv are called in messages.
QString pageKindsText(const QStringList& kinds)
{
    static const QHash<QString, QString> names{
        {u"index"_s, u"首页/频道封面"_s}, {u"list"_s, u"栏目列表页"_s},
        {u"sg"_s, u"单表模型列表页"_s},   {u"article"_s, u"文档页"_s},
        {u"taglist"_s, u"TAG 列表页"_s},  {u"taglist-all"_s, u"TAG 索引页"_s},
        {u"spec"_s, u"专题列表页"_s},     {u"search"_s, u"搜索页"_s},
        {u"freelist"_s, u"自由列表页"_s}, {u"sgpage"_s, u"单页"_s},
        {u"sitemap"_s, u"站点地图"_s},    {u"rss"_s, u"RSS 页"_s}};
    QStringList words;
    for (const QString& kind : kinds)
        words.append(names.value(kind, kind));
    return words.join(u'、');
}

// The field contexts of fields.tsv that a page kind's `{dede:field}` reads; home pages and
// channel covers are one page kind.
QStringList pageFieldContexts(const QString& kind)
{
    if (kind == u"index")
        return {u"page:index"_s, u"page:cover"_s};
    if (kind == u"sg") // a single-table list reads the same category row as a list
        return {u"page:list"_s};
    return {u"page:"_s + kind};
}

// DedeCMS's own search and TAG pages ask {dede:field} for keywords and description, which
// the tables say those page classes do not set: judged once that is settled on a running site.
bool judgesPageFields(const QString& kind)
{
    return kind != u"search" && kind != u"taglist";
}

// The value rules that apply to one attribute: a few, kept off the heap.
using ValueRules = QVarLengthArray<const ValueRule*, 8>;

// The `[field:x/]` names a loop tag provides inside its inner text.
struct ProvidedFields
{
    const QStringList* contexts = nullptr;
    bool anyField = false;    // the tag takes any column name, or nothing is known of it
    bool modelFields = false; // ... only the fields of a channel model: the site knows them
    // The names of all the contexts, viewing the knowledge's bytes: one look-up per field
    // tag, with the standard hash that costs less than Qt's seeded one for short names.
    std::unordered_set<std::string_view> names;
    QList<QByteArray> nameList; // for did-you-mean
};

// Walks the tags as the parser reads them, without keeping them: checking a large template
// allocates next to nothing per tag.
class Checker : public TagVisitor
{
public:
    Checker(QByteArrayView text, TemplateEncoding encoding, const CheckOptions& options,
            const InlineConfig& inlineConfig)
        : m_text(text), m_encoding(encoding), m_options(options), m_inline(inlineConfig),
          m_knowledge(TemplateKnowledge::instance()),
          m_page(m_knowledge.pageContext(options.fileName))
    {
    }

    CheckResult check()
    {
        for (const InlineConfig::UnknownCode& unknown : m_inline.unknownCodes())
            report(Rule::UnknownRuleCode, unknown.span, [&] {
                return Diagnostic{.message =
                                      u"quarnel- 注释里的规则代码 "_s + decoded(unknown.code) +
                                      u" 不存在，这个注释不会关掉任何规则。可用的代码见 Quarnel "
                                      u"--explain。"_s};
            });
        if (m_page.engine == u"dedetemplate") {
            // The second engine pairs and nests tags its own way; what this reading can
            // still judge is what `function=` calls.
            SecondEngineFunctions functions(*this);
            scanTemplate(m_text, pageNamespace(), 0, functions);
        } else if (m_page.engine == u"dedetag") {
            checkCharset();
            const ScanResult scan = scanTemplate(m_text, pageNamespace(), 0, *this);
            checkStop(scan, {}, m_text.size());
            checkStrayEndTags(m_gapBegin,
                              scan.stop == ParseStop::None ? m_text.size() : scan.stopOffset, {});
        }
        return std::move(m_result);
    }

    void tag(const TagView& tag) override
    {
        // End tags in the text between page tags are plain text to DedeCMS.
        checkStrayEndTags(m_gapBegin, tag.span.begin, m_pageOwner);
        m_gapBegin = tag.span.end;
        if (m_nesting == 0) {
            m_recentTags[m_tagCount++ % kRecentTags] = {tag.span, tag.rawNameSpan, tag.selfClosed};
            checkHiddenOpener(tag);
        }
        checkTag(tag);
    }

    void dropped(const DroppedTag& dropped) override { checkDropped(dropped); }

private:
    // What the end-tag rule needs to know of each page-level tag.
    struct PageTag
    {
        ByteSpan span;
        ByteSpan rawNameSpan;
        bool selfClosed;
    };

    // The `[field:...]` tags of one loop tag's inner text.
    class FieldChecker : public TagVisitor
    {
    public:
        FieldChecker(Checker& checker, const TagView& owner, const TagInfo* info)
            : m_checker(checker), m_owner(owner), m_provided(checker.providedFields(info))
        {
            if (m_provided.modelFields)
                m_modelFields = checker.siteModelFields(owner.value("channelid"), true);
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
            if (field.name == "global")
                m_checker.checkSiteSetting(field);
            if ((m_provided.anyField && !m_modelFields) || field.name == "global" ||
                field.name == "array" || m_added.contains(field.name) || provided(field.name) ||
                (m_modelFields && m_modelFields->contains(field.name.toByteArray())))
                return;
            m_checker.report(Rule::UnknownField, {field.span.begin, field.rawNameSpan.end}, [&] {
                QList<QByteArray> names = m_provided.nameList;
                if (m_modelFields)
                    names += m_modelFields->values();
                const QByteArray closest = closestName(names, field.name);
                Diagnostic found{.message = u"{dede:"_s + m_checker.decoded(m_owner.name) +
                                            u"} 不提供字段 [field:"_s +
                                            m_checker.decoded(field.name) +
                                            u"/]，这里输出为空。"_s};
                m_checker.suggestRename(found, field.rawNameSpan, closest, u"[field:"_s, u"/]"_s);
                return found;
            });
        }

    private:
        bool provided(QByteArrayView name) const
        {
            return m_provided.names.count(std::string_view(name.data(), name.size())) != 0;
        }

        Checker& m_checker;
        const TagView& m_owner;
        const ProvidedFields& m_provided;
        std::optional<QSet<QByteArray>> m_modelFields; // the site's, where it knows them
        QList<QByteArray> m_added;
    };

    // The fields of the site's models this template prints (all of them, or those list pages
    // select): of the model `channelid` names, else of the models the template serves. None
    // when the site does not tell.
    std::optional<QSet<QByteArray>> siteModelFields(QByteArrayView channelid, bool listFields)
    {
        if (!m_options.site)
            return std::nullopt;
        bool named = false;
        const int channel = channelid.trimmed().toInt(&named);
        if (!named && !m_servedModels)
            m_servedModels = modelsOfTemplate(*m_options.site, m_options.fileName, 0);
        const QList<const SiteModel*> models =
            named ? modelsOfTemplate(*m_options.site, m_options.fileName, channel)
                  : *m_servedModels;
        if (models.isEmpty())
            return std::nullopt;
        QSet<QByteArray> names;
        for (const SiteModel* model : models) {
            if (listFields)
                for (const QString& name : model->listFields)
                    names.insert(name.toUtf8());
            else
                for (const SiteField& field : model->fields)
                    names.insert(field.name.toUtf8());
        }
        return names;
    }

    void reportFromSite(Rule id, ByteSpan span, const QString& message)
    {
        if (!message.isEmpty())
            report(id, span, [&] { return Diagnostic{.message = message}; });
    }

    // typeid, channelid and flag against the user's site. True when the site's own flags
    // replace the stock value rules.
    bool checkSiteValue(const AttributeView& attribute)
    {
        if (!m_options.site)
            return false;
        const SiteKnowledge& site = *m_options.site;
        if (attribute.name == "typeid")
            reportFromSite(Rule::UnknownCategory, attribute.valueSpan,
                           unknownCategoryMessage(site, attribute.value));
        else if (attribute.name == "channelid")
            reportFromSite(Rule::UnknownModel, attribute.valueSpan,
                           unknownModelMessage(site, attribute.value));
        else if (attribute.name == "flag" && readFromSite(site.flagsFrom)) {
            reportFromSite(Rule::UnknownFlag, attribute.valueSpan,
                           unknownFlagMessage(site, attribute.value));
            return true;
        }
        return false;
    }

    // `{dede:global.cfg_x/}`, `[field:global.cfg_x/]`: the site's settings.
    void checkSiteSetting(const TagView& tag)
    {
        const AttributeView* name = tag.attribute("name");
        if (m_options.site && name)
            reportFromSite(Rule::UnknownSetting, name->valueSpan,
                           unknownSettingMessage(*m_options.site, name->value));
    }

    // A tag of the site's own (include/taglib/NAME.lib.php): known, with the attributes its
    // file reads. False when the site has no such tag.
    bool checkSiteTag(const TagView& tag)
    {
        const SiteTag* own =
            m_options.site ? m_options.site->tag(QString::fromUtf8(tag.name)) : nullptr;
        if (!own)
            return false;
        QList<QByteArray> names;
        for (const QString& name : own->attributes)
            names.append(name.toUtf8());
        for (const AttributeView& attribute : tag) {
            if (attribute.name == "function")
                checkFunction(attribute);
            if (attribute.fromDottedName || names.isEmpty() || names.contains(attribute.name) ||
                m_knowledge.isAnyTagAttribute(attribute.name))
                continue;
            report(Rule::UnknownAttribute, attribute.nameSpan, [&] {
                Diagnostic found{.message = u"{dede:"_s + decoded(tag.name) + u"} 不读取属性"_s +
                                            quoted(decoded(attribute.name)) +
                                            u"（站点的 include/taglib/"_s + own->name +
                                            u".lib.php 只读取 "_s + own->attributes.join(u'、') +
                                            u"），DedeCMS 忽略它，写了没有效果。"_s};
                suggestRename(found, attribute.nameSpan, closestName(names, attribute.name));
                return found;
            });
        }
        checkFields(tag, nullptr);
        return true;
    }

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
        bool anyColumn = false;
        for (const QString& context : *provided.contexts) {
            provided.anyField = provided.anyField || m_knowledge.takesAnyField(context);
            const QList<FieldInfo>& fields = m_knowledge.fields(context);
            anyColumn =
                anyColumn || std::any_of(fields.begin(), fields.end(),
                                         [](const FieldInfo& f) { return f.open == u"any"; });
            for (const QByteArray& name : m_knowledge.fieldNames(context)) {
                provided.names.emplace(name.constData(), name.size());
                provided.nameList.append(name);
            }
        }
        provided.modelFields = provided.anyField && !anyColumn && !provided.contexts->isEmpty();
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
        return u"第 "_s + QString::number(position.line) + u" 行第 "_s +
               QString::number(position.column) + u" 列"_s;
    }

    // Reports a finding unless its rule is off here; past the cap it is only counted, and
    // `make` (which words the message and the fix) is not called.
    template <typename Make> void report(Rule id, ByteSpan span, Make&& make)
    {
        const CheckRule& rule = checkRule(id);
        if (m_options.disabledCodes.contains(rule.code) ||
            (m_options.inlineConfig && m_inline.suppresses(rule.code, span.begin)))
            return;
        if (m_options.maxDiagnostics >= 0 &&
            m_result.diagnostics.size() >= m_options.maxDiagnostics) {
            ++m_result.omitted;
            return;
        }
        Diagnostic diagnostic = make();
        diagnostic.code = rule.code;
        diagnostic.severity = rule.severity;
        diagnostic.span = span;
        Q_ASSERT(diagnostic.fix.isEmpty() == diagnostic.fixSummary.isEmpty());
        m_result.diagnostics.append(std::move(diagnostic));
    }

    // Names `closest` in the message and offers the rename as a suggestion.
    void suggestRename(Diagnostic& found, ByteSpan nameSpan, const QByteArray& closest,
                       const QString& before = {}, const QString& after = {},
                       const QString& otherwise = u"请检查拼写。"_s) const
    {
        if (closest.isEmpty()) {
            found.message += otherwise;
            return;
        }
        const QString name = QString::fromUtf8(closest);
        found.message += u"是否想写 "_s + before + name + after + u"？"_s;
        found.suggestion = {{nameSpan, closest}};
        found.suggestionSummary = u"改成 "_s + name;
    }

    // `{dede:arclist` as written.
    ByteSpan openerSpan(const TagView& tag) const { return {tag.span.begin, tag.rawNameSpan.end}; }
    QString opener(const TagView& tag) const { return u"{dede:"_s + decoded(tag.rawName); }

    // An end tag of the same name in another letter case, after `from`: the usual reason
    // an opener finds no end tag.
    QString caseHint(QByteArrayView name, qsizetype from, qsizetype to) const
    {
        constexpr QByteArrayView marker = "{/dede:";
        const QByteArray wanted = name.toByteArray() + '}';
        const QByteArrayView range = m_text.first(to);
        for (qsizetype at = findMarker(range, marker, from); at >= 0;
             at = findMarker(range, marker, at + 1)) {
            const qsizetype nameBegin = at + marker.size();
            if (nameBegin + wanted.size() <= range.size() &&
                m_text.sliced(nameBegin, wanted.size()).compare(wanted, Qt::CaseInsensitive) == 0)
                return u"（"_s + place(at) + u"的 "_s +
                       decoded(m_text.sliced(at, marker.size() + wanted.size())) +
                       u" 大小写和开始标签不一致，DedeCMS 认为它们不是一对）"_s;
        }
        return {};
    }

    // `owner`: the raw name of the tag whose inner text DedeCMS parses as a page at run time,
    // if any.
    void checkStop(const ScanResult& parsed, QByteArrayView owner, qsizetype rangeEnd)
    {
        if (parsed.stop == ParseStop::MissingEnd) {
            const qsizetype at = parsed.stopOffset;
            report(Rule::MissingEndTag, {at, at + 6 + parsed.stopName.size()}, [&] {
                const QString name = decoded(parsed.stopName);
                const QString where =
                    owner.isEmpty()
                        ? u"DedeCMS 会在页面上输出“Tag Character postion "_s + QString::number(at) +
                              u", '"_s + name + u"' Error！”并停止解析，之后的标签都不执行。"_s
                        : u"{dede:"_s + decoded(owner) +
                              u"} 的内层模板在运行时被当作页面再解析一次：DedeCMS 在每一处输出“Tag "
                              u"Character postion …, '"_s +
                              name + u"' Error！”，这段内层模板里的标签都不执行。"_s;
                return Diagnostic{.message = u"{dede:"_s + name + u" 后面既没有 {/dede:"_s + name +
                                             u"} 也没有 /}"_s +
                                             caseHint(parsed.stopName, at, rangeEnd) + u"："_s +
                                             where + u"请在内层模板后补上 {/dede:"_s + name +
                                             u"}，或把它写成 {dede:"_s + name + u" .../}。"_s};
            });
        } else if (parsed.stop == ParseStop::EmptyName) {
            const qsizetype at = parsed.stopOffset;
            report(Rule::EmptyTagName, {at, std::min(m_text.size(), at + 7)}, [&] {
                Diagnostic found{.message = u"“{dede:”后面没有紧跟标签名：DedeCMS 在这里悄悄停止"
                                            u"解析，后面的标签都原样输出、不再执行。请去掉冒号后的"
                                            u"空格，紧接着写标签名。"_s};
                qsizetype gapEnd = at + 6;
                while (gapEnd < m_text.size() && (m_text[gapEnd] == ' ' || m_text[gapEnd] == '\t'))
                    ++gapEnd;
                if (gapEnd > at + 6 && joinsIntoSoundTag(at, gapEnd, rangeEnd)) {
                    found.fix = {{{at + 6, gapEnd}, {}}};
                    found.fixSummary = u"去掉“{dede:”后面的空格"_s;
                }
                return found;
            });
        }
    }

    // True when removing [gapBegin, gapEnd) after the opener at `at` makes a tag DedeCMS
    // reads whole: a known tag that ends where it should, so the fix creates no new error.
    bool joinsIntoSoundTag(qsizetype at, qsizetype gapEnd, qsizetype rangeEnd) const
    {
        if (gapEnd >= rangeEnd || !isNameByte(m_text[gapEnd]))
            return false;
        struct First : TagVisitor
        {
            void tag(const TagView& tag) override
            {
                if (!seen)
                    seen = true, name = tag.name.toByteArray(), begin = tag.span.begin,
                    fromDotted = tag.attributeCount > 0 && tag.attributes[0].fromDottedName,
                    runsOn = tag.selfClosed && tag.hasAttributeEnd,
                    missingBrace = std::any_of(tag.begin(), tag.end(), [](const AttributeView& a) {
                        return hasMarkupByte(a.fromDottedName ? a.value : a.name) ||
                               a.unclosedQuote;
                    });
            }
            bool seen = false;
            QByteArray name;
            qsizetype begin = -1;
            bool fromDotted = false;
            bool missingBrace = false;
            bool runsOn = false; // ends with `}` and runs to a later tag's `/}`
        } first;
        const QByteArray joined = m_text.sliced(at, 6).toByteArray() +
                                  m_text.sliced(gapEnd, rangeEnd - gapEnd).toByteArray();
        countWork(joined.size());
        const ScanResult scan = scanTemplate(joined, pageNamespace(), 0, first);
        const TagInfo* info = m_knowledge.tag(first.name);
        return first.seen && first.begin == 0 && info && info->isTemplateTag() &&
               !first.missingBrace && !first.runsOn &&
               !(scan.stop != ParseStop::None && scan.stopOffset == 0);
    }

    void checkDropped(const DroppedTag& dropped)
    {
        report(Rule::IgnoredTag,
               {dropped.span.begin, std::min(dropped.span.end, dropped.span.begin + 6)}, [&] {
                   const QString why = dropped.attributeLength > kMaxAttributeBytes
                                           ? u"属性部分有 "_s +
                                                 QString::number(dropped.attributeLength) +
                                                 u" 字节，超过了 DedeCMS 接受的 1024 字节"_s
                                           : u"标签名为空"_s;
                   return Diagnostic{
                       .message = why + u"：DedeCMS 不执行这个标签，它的源码原样留在页面上。"_s};
               });
    }

    QByteArrayView inner(const TagView& tag) const
    {
        return m_text.sliced(tag.innerSpan.begin, tag.innerSpan.size());
    }

    class SecondEngineFunctions : public TagVisitor
    {
    public:
        explicit SecondEngineFunctions(Checker& checker) : m_checker(checker) {}
        void tag(const TagView& tag) override
        {
            for (const AttributeView& attribute : tag)
                if (attribute.name == "function")
                    m_checker.checkFunction(attribute);
        }

    private:
        Checker& m_checker;
    };

    void checkTag(const TagView& tag)
    {
        checkGbkBytes(tag);
        const TagInfo* info = m_knowledge.tag(tag.name);
        if (!info && checkSiteTag(tag))
            return;
        if (!info || !info->isTemplateTag()) {
            report(Rule::UnknownTag, openerSpan(tag), [&] {
                Diagnostic found{
                    .message =
                        u"DedeCMS 没有 {dede:"_s + decoded(tag.name) + u"} 这个标签"_s +
                        (info && info->where.contains(u"data"_s)
                             ? u"（它只用在栏目字段数据里，模板中不执行）"_s
                             : u"（标签库 include/taglib/ 里没有它的文件，页面类也不处理它）"_s) +
                        u"，它在页面上输出为空。"_s +
                        (info ? u"请删掉它，换成能输出内容的写法。"_s : QString())};
                if (!info)
                    suggestRename(found, tag.rawNameSpan, closestTag(tag.name), u"{dede:"_s);
                return found;
            });
            checkFields(tag, nullptr);
            return;
        }
        const TagInfo* attributes = m_knowledge.attributesOf(info);

        // Tags of every library page are not judged by page: a template a site never loads
        // as such a page (a mobile search page) may hold them.
        if (!info->onEveryLibraryPage && !m_page.includes(info->pages)) {
            report(Rule::NotOnPage, openerSpan(tag), [&] {
                return Diagnostic{
                    .message = pageKindsText(m_page.kinds) + u"不执行 "_s + opener(tag) +
                               u"}（它只在"_s + pageKindsText(expandedKinds(info->pages)) +
                               u"上执行），这里输出为空。请删掉它，或换成这种页面支持的标签。"_s};
            });
        }

        if (checkMissingBrace(tag))
            return;
        const bool quoteCut = checkQuotes(tag);
        if (tag.selfClosed && tag.hasAttributeEnd && !quoteCut)
            report(Rule::UnclosedTag, {tag.span.begin, tag.innerSpan.begin}, [&] {
                return Diagnostic{
                    .message =
                        opener(tag) + u" 的开始标签以 } 结束，后面却没有 {/dede:"_s +
                        decoded(tag.rawName) + u"}"_s +
                        caseHint(tag.name, tag.innerSpan.begin, tag.span.end) +
                        u"：DedeCMS 一直读到"_s + place(tag.closerSpan.begin) +
                        u"的 /}，把中间的文字和标签都当成它的内层模板，这段内容从页面上消失。"
                        u"单标签请写成 "_s +
                        opener(tag) + u" .../}，块标签请补上 {/dede:"_s + decoded(tag.rawName) +
                        u"}。"_s};
            });
        checkSelfClosedBlock(tag, *info);
        for (const AttributeView& attribute : tag)
            checkAttribute(tag, *attributes, attribute);
        if (tag.name == "field")
            checkPageField(tag);
        else if (tag.name == "global")
            checkSiteSetting(tag);
        const bool printsNothing = !checkAddfields(tag, *attributes);

        if (info->innerIsPage) {
            // DedeCMS runs this inner text as a page: its tags are checked as page tags.
            if (m_nesting < kNestedPageLevels && !tag.innerSpan.isEmpty()) {
                const qsizetype gapBegin = m_gapBegin;
                const QByteArrayView owner = m_pageOwner;
                const QByteArrayView ownerName = m_pageOwnerName;
                m_gapBegin = tag.innerSpan.begin;
                m_pageOwner = tag.rawName;
                m_pageOwnerName = tag.name;
                ++m_nesting;
                const ScanResult scan =
                    scanTemplate(inner(tag), pageNamespace(), tag.innerSpan.begin, *this);
                --m_nesting;
                checkStop(scan, m_pageOwner, tag.innerSpan.end);
                checkStrayEndTags(
                    m_gapBegin, scan.stop == ParseStop::None ? tag.innerSpan.end : scan.stopOffset,
                    m_pageOwner);
                m_gapBegin = gapBegin;
                m_pageOwner = owner;
                m_pageOwnerName = ownerName;
            }
        } else if (info->innerIsRowTemplate && !tag.innerSpan.isEmpty() &&
                   !(tag.selfClosed && tag.hasAttributeEnd)) {
            const qsizetype at =
                findMarker(m_text.first(tag.innerSpan.end), "{dede:", tag.innerSpan.begin);
            if (at >= 0)
                report(Rule::NestedTag, {at, at + 6}, [&] {
                    return Diagnostic{
                        .message = opener(tag) +
                                   u"} 的内层模板只解析 [field:] 标签，这里的 {dede:...} 不会执行，"
                                   u"而是原样输出在每一行里。请改用 [field:名称/]。"_s};
                });
            checkStrayEndTags(tag.innerSpan.begin, tag.innerSpan.end, tag.rawName);
        }
        if (!printsNothing)
            checkFields(tag, attributes);
    }

    QStringList expandedKinds(const QStringList& pages) const
    {
        QStringList kinds;
        for (const QString& page : pages)
            if (page == u"any")
                kinds.append(u"各种使用标签库的页面"_s);
            else
                kinds.append(page);
        return kinds;
    }

    QByteArray closestTag(QByteArrayView name) const
    {
        static const QList<QByteArray> names = [this] {
            QList<QByteArray> templateTags;
            for (const TagInfo& tag : m_knowledge.tags())
                if (tag.isTemplateTag())
                    templateTags.append(tag.name);
            return templateTags;
        }();
        return closestName(names, name);
    }

    bool checkMissingBrace(const TagView& tag)
    {
        const AttributeView* previous = nullptr;
        for (const AttributeView& attribute : tag) {
            const QByteArrayView name = attribute.fromDottedName ? attribute.value : attribute.name;
            const AttributeView* before = std::exchange(previous, &attribute);
            if (!hasMarkupByte(name))
                continue;
            // The rest of the value, up to its own closing quote, read as a name.
            if (before && before->quote && attribute.nameSpan.begin == before->valueSpan.end + 1 &&
                name.contains(before->quote)) {
                reportStrayQuote(*before, attribute);
                return true;
            }
            report(Rule::MissingBrace, openerSpan(tag), [&] {
                return Diagnostic{
                    .message =
                        opener(tag) + u" 的开始标签缺少 }：DedeCMS 把后面的"_s +
                        quoted(decoded(name.trimmed()).left(40)) + u"也当成属性读了进去，"_s +
                        (tag.selfClosed ? u"这段文字从页面上消失。"_s : u"内层模板因此为空。"_s) +
                        u"请在属性后补上 }（单标签写 /}）。"_s};
            });
            return true;
        }
        return false;
    }

    // A quote inside a quoted value, as `currentstyle="<li class="on">"` writes: the tag
    // still ends at its `}`, the value ends at the inner quote and the rest is a name.
    void reportStrayQuote(const AttributeView& cut, const AttributeView& rest)
    {
        report(Rule::UnpairedQuote, {cut.valueSpan.begin, rest.nameSpan.end}, [&] {
            const QString quote = QString(QChar::fromLatin1(cut.quote));
            return Diagnostic{.message = u"属性 "_s + decoded(cut.name) + u" 的值里有 "_s + quote +
                                         u"：DedeCMS 在这里结束它的值，值只剩"_s +
                                         quoted(decoded(cut.value)) + u"，后面的"_s +
                                         quoted(decoded(rest.name.trimmed()).left(40)) +
                                         u"被读成一个不认识的属性名而忽略。请把值里的 "_s + quote +
                                         u" 换成另一种引号。"_s};
        });
    }

    // True when a `}` inside quotes cut the attributes short.
    bool checkQuotes(const TagView& tag)
    {
        for (const AttributeView& attribute : tag) {
            if (!attribute.unclosedQuote)
                continue;
            const QString quote = QString(QChar::fromLatin1(attribute.quote));
            if (tag.hasAttributeEnd) {
                // The quote closes after the `}`: the brace sits inside the value.
                const QByteArrayView rest = inner(tag);
                const qsizetype closing = rest.indexOf(attribute.quote);
                const qsizetype lineEnd = rest.indexOf('\n');
                if (closing >= 0 && (lineEnd < 0 || closing < lineEnd)) {
                    report(
                        Rule::UnpairedQuote,
                        attribute.valueSpan.isEmpty()
                            ? openerSpan(tag)
                            : ByteSpan{attribute.valueSpan.begin, tag.innerSpan.begin},
                        [&] {
                            return Diagnostic{
                                .message =
                                    u"属性 "_s + decoded(attribute.name) +
                                    u" 的值里有 }：DedeCMS 在这个 } 处结束属性，值只剩"_s +
                                    quoted(decoded(attribute.value)) +
                                    u"，} 后面的部分（含后面的属性）变成了内层模板。请改写这个值，避开 }。"_s};
                        });
                    return true;
                }
            }
            report(Rule::UnpairedQuote, {attribute.nameSpan.begin, attribute.valueSpan.end}, [&] {
                return Diagnostic{.message =
                                      u"属性 "_s + decoded(attribute.name) + u" 的引号 "_s + quote +
                                      u" 没有配对：DedeCMS 把"_s +
                                      quoted(decoded(attribute.value).left(40)) +
                                      u"整段当作它的值，后面的属性全部不生效。请在值的结尾补上 "_s +
                                      quote + u"。"_s};
            });
        }
        return false;
    }

    void checkSelfClosedBlock(const TagView& tag, const TagInfo& info)
    {
        if (info.form == TagForm::Block && tag.selfClosed && !tag.hasAttributeEnd) {
            // As an empty block it outputs the same nothing, and shows where the rows go.
            report(Rule::SelfClosedBlock, openerSpan(tag), [&] {
                return Diagnostic{
                    .message =
                        opener(tag) + u" 必须有内层模板，用 /} 结束时它什么也不输出。请写成 "_s +
                        opener(tag) + u" ...}内层模板{/dede:"_s + decoded(tag.rawName) + u"}。"_s,
                    .fix = {{tag.closerSpan, "}{/dede:" + tag.rawName.toByteArray() + '}'}},
                    .fixSummary = u"把 /} 改成 }{/dede:"_s + decoded(tag.rawName) + u"}"_s};
            });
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
        // Without the slash the value must read as meant: the fix must make no new problem.
        const bool slashInValue = spoiled && spoiled->value.endsWith('/');
        const AttributeInfo* meant =
            slashInValue ? m_knowledge.attributesOf(&info)->attribute(spoiled->name) : nullptr;
        const QByteArrayView cleaned =
            slashInValue ? spoiled->value.chopped(1).trimmed() : QByteArrayView();
        // A slash glued to a bare name (`tagname/`) is part of that name: not removed.
        const char before = m_text[last - 1];
        const bool standsApart = before == ' ' || before == '\t' || before == '\r' ||
                                 before == '\n' || before == '\'' || before == '"';
        const bool fixable =
            slashInValue ? !hasMarkupByte(cleaned) && (!meant || readsAsIntended(*meant, cleaned))
                         : standsApart;
        report(Rule::SelfClosedBlock, {last, last + 2}, [&] {
            Diagnostic found{
                .message = opener(tag) + u" 的开始标签以 /} 结尾，后面又有 {/dede:"_s +
                           decoded(tag.rawName) + u"}：DedeCMS 把它读成块标签，/ 成了"_s +
                           (slashInValue ? u"属性 "_s + decoded(spoiled->name) + u" 的值（"_s +
                                               quoted(decoded(spoiled->value)) + u"）的一部分"_s
                                         : u"属性的一部分"_s) +
                           u"。请去掉这个 /。"_s};
            if (fixable) {
                found.fix = {{{last, last + 1}, {}}};
                found.fixSummary = u"去掉开始标签结尾的 /"_s;
            }
            return found;
        });
    }

    void checkAttribute(const TagView& tag, const TagInfo& info, const AttributeView& attribute)
    {
        if (attribute.fromDottedName)
            return;
        if (attribute.name == "function") {
            checkFunction(attribute);
            return;
        }
        const AttributeInfo* known = info.attribute(attribute.name);
        if (!known) {
            if (!m_knowledge.isAnyTagAttribute(attribute.name))
                checkUnknownAttribute(tag, info, attribute);
            return;
        }
        if (!known->hasEffect)
            return; // a name DedeCMS knows, even where it has no effect
        if (startsWithChineseQuote(attribute.value, m_encoding)) {
            checkChineseQuotes(*known, attribute);
            return;
        }
        if (attribute.hasEquals && attribute.value.isEmpty()) {
            if (known->emptyEffect == u"empty")
                report(Rule::EmptyValue, attribute.nameSpan, [&] {
                    return Diagnostic{
                        .message =
                            u"属性 "_s + decoded(attribute.name) +
                            u" 的值为空：DedeCMS 不用默认值 "_s + known->defaultValue +
                            u"，而是把空值用进查询，查询出错，这个标签什么也不输出。请写上值，或删掉这个属性。"_s,
                        .suggestion = {{removalSpan(attribute), {}}},
                        .suggestionSummary = u"删掉空的 "_s + decoded(attribute.name)};
                });
            return;
        }
        if (!checkSiteValue(attribute))
            checkValue(tag, *known, attribute);
    }

    // True when a quote of the tag pairs with no other: some value then took in more than
    // its writer meant.
    bool hasUnpairedQuote(const TagView& tag) const
    {
        const QByteArrayView text =
            m_text.sliced(tag.attributeSpan.begin, tag.attributeSpan.size());
        return std::count(text.begin(), text.end(), '\'') % 2 != 0 ||
               std::count(text.begin(), text.end(), '"') % 2 != 0 ||
               std::any_of(tag.begin(), tag.end(),
                           [](const AttributeView& a) { return a.unclosedQuote; });
    }

    void checkUnknownAttribute(const TagView& tag, const TagInfo& info,
                               const AttributeView& attribute)
    {
        const QByteArrayView trimmedName = attribute.name.trimmed();
        if (trimmedName == "/")
            return; // the `/` of a misplaced `/}`: the self-closed-block rule's
        QList<QByteArray> names;
        for (const AttributeInfo& known : info.attributes)
            names.append(known.name);
        if (hasWideByte(trimmedName)) {
            checkWideName(tag, info, attribute);
            return;
        }
        const QByteArray closest = closestName(names, trimmedName.toByteArray().toLower());
        const QString name = decoded(trimmedName);
        QString why;
        if (!attribute.hasEquals && name.contains(u' '))
            why = u"（前面的属性少了“=值”，几个词被读成了一个属性名）"_s;
        else if (!attribute.hasEquals && name != name.toLower())
            why = u"（没有 = 时属性名不转成小写）"_s;
        for (const AttributeView& other : tag)
            if (why.isEmpty() && other.value.contains('=') && other.value.contains(' '))
                why = u"（属性 "_s + decoded(other.name) + u" 的值"_s +
                      quoted(decoded(other.value)) +
                      u"里有 =：多半是它少了一个引号，把后面的属性吞了进去）"_s;
        // Dropping it changes nothing DedeCMS does; that is certain only for a plain
        // name=value pair whose name no tag reads, near no name this tag reads, in a tag
        // whose quotes pair up (an unpaired quote moves where attributes begin).
        // ... and that stands apart from what follows it.
        const qsizetype after = removalSpan(attribute).end;
        const bool apart = after >= tag.attributeSpan.end || m_text[after] == ' ' ||
                           m_text[after] == '\t' || m_text[after] == '\r' ||
                           m_text[after] == '\n' || m_text[after] == '/';
        // An unquoted value is plain words only: anything else may be markup it ran into.
        const bool plainValue =
            attribute.quote ||
            std::all_of(attribute.value.begin(), attribute.value.end(),
                        [](char c) { return isNameByte(c) || c == '-' || c == ',' || c == '.'; });
        const bool droppable =
            why.isEmpty() && attribute.hasEquals && closest.isEmpty() && !hasUnpairedQuote(tag) &&
            apart && plainValue && !hasMarkupByte(attribute.value) &&
            std::all_of(trimmedName.begin(), trimmedName.end(), isNameByte) &&
            !std::any_of(m_knowledge.tags().begin(), m_knowledge.tags().end(),
                         [&](const TagInfo& t) { return t.attribute(attribute.name) != nullptr; });
        report(Rule::UnknownAttribute, attribute.nameSpan, [&] {
            Diagnostic found{.message = u"{dede:"_s + decoded(tag.name) + u"} 不读取属性"_s +
                                        quoted(name) + why + u"，DedeCMS 忽略它，写了没有效果。"_s};
            if (why.isEmpty())
                suggestRename(found, attribute.nameSpan, closest);
            if (droppable) {
                found.fix = {{removalSpan(attribute), {}}};
                found.fixSummary = u"删掉没有效果的属性 "_s + name;
            }
            return found;
        });
    }

    // A name holding a full-width space or another non-ASCII character, as `typeid='20'　flag='f'`
    // reads: DedeCMS closes the tag fine and ignores the attribute.
    void checkWideName(const TagView& tag, const TagInfo& info, const AttributeView& attribute)
    {
        const QByteArrayView space = wideSpace(m_encoding);
        QByteArrayView rest = attribute.name;
        qsizetype spaces = 0;
        while (rest.startsWith(space))
            rest = rest.sliced(space.size()), spaces += space.size();
        const AttributeInfo* meant = spaces > 0 ? info.attribute(rest) : nullptr;
        const bool spaceBefore = meant != nullptr;
        const bool fixable =
            meant && attribute.hasEquals && readsAsIntended(*meant, attribute.value);
        report(Rule::UnknownAttribute, attribute.nameSpan, [&] {
            Diagnostic found{
                .message =
                    u"{dede:"_s + decoded(tag.name) + u"} 的属性名"_s +
                    quoted(decoded(attribute.name)) +
                    u"里有全角空格或其他非 ASCII 字符：DedeCMS 照常结束这个标签，但把它读成一个不认识的属性名并忽略"_s +
                    (spaceBefore ? u"，属性 "_s + decoded(rest) + u" 不生效"_s : QString()) +
                    u"。请把全角空格换成半角空格。"_s};
            if (fixable) {
                found.fix = {{{attribute.nameSpan.begin, attribute.nameSpan.begin + spaces}, " "}};
                found.fixSummary = u"把属性 "_s + decoded(rest) + u" 前的全角空格换成半角空格"_s;
            }
            return found;
        });
    }

    void checkChineseQuotes(const AttributeInfo& known, const AttributeView& attribute)
    {
        const QByteArrayView value = attribute.value;
        const qsizetype mark = m_encoding == TemplateEncoding::Gb18030 ? 2 : 3;
        const QByteArrayView content = value.size() >= 2 * mark
                                           ? value.sliced(mark, value.size() - 2 * mark)
                                           : QByteArrayView();
        const bool closed = value.size() >= 2 * mark && endsWithChineseQuote(value, m_encoding) &&
                            !content.contains('\'') && !content.contains('"') &&
                            attribute.valueSpan.size() == value.size() &&
                            readsAsIntended(known, content);
        const bool number = known.notNumberEffect == u"sql-error";
        report(Rule::ChineseQuote, attribute.valueSpan, [&] {
            Diagnostic found{
                .message = u"属性 "_s + decoded(attribute.name) +
                           u" 的值用了中文引号：DedeCMS 只认 ' 和 \"，把"_s +
                           quoted(decoded(value)) + u"（连同中文引号）整个当作值"_s +
                           (number ? u"，它不是数字，拼进 SQL 后查询出错，这个标签什么也不输出"_s
                                   : u"，和想写的值不同"_s) +
                           u"。请改用英文引号。"_s};
            if (closed) {
                found.fix = {{attribute.valueSpan, '\'' + content.toByteArray() + '\''}};
                found.fixSummary = u"把属性 "_s + decoded(attribute.name) + u" 的中文引号换成 '"_s;
            }
            return found;
        });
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

    // The value against attribute_values.tsv, for every page kind this file may be: a
    // warning only where no kind reads it and what DedeCMS then does is known.
    // The value rules of the page kinds this file may be.
    ValueRules rulesHere(const AttributeInfo& known) const
    {
        ValueRules rules;
        for (const ValueRule& rule : known.valueRules)
            if (rule.everyPage || m_page.kinds.contains(rule.pageKind))
                rules.append(&rule);
        return rules;
    }

    // True when every rule is known to misread `value`: none reads it, each set is whole,
    // and what DedeCMS then does is known to be wrong.
    static bool rejectedByEvery(const ValueRules& rules, QByteArrayView value)
    {
        const auto acceptedBy = [&](const ValueRule* rule) {
            if (!rule->splitsAtCommas)
                return rule->accepts(value);
            const QList<QByteArrayView> items = commaItems(value);
            return std::all_of(items.begin(), items.end(), [&](QByteArrayView item) {
                return item.isEmpty() || rule->accepts(item);
            });
        };
        const bool judged =
            !rules.isEmpty() && std::all_of(rules.begin(), rules.end(), [](const ValueRule* rule) {
                return rule->closed &&
                       (rule->others == u"default" || rule->others == u"empty" ||
                        rule->others == u"sql-error" || rule->others == u"no-effect");
            });
        return judged && !std::any_of(rules.begin(), rules.end(), acceptedBy);
    }

    // True when DedeCMS reads `value` for `known` as the writer meant: a fix that makes
    // DedeCMS read a value it ignored before must not bring a new problem with it.
    bool readsAsIntended(const AttributeInfo& known, QByteArrayView value) const
    {
        return !(value.isEmpty() && !known.emptyEffect.isEmpty()) &&
               (known.notNumberEffect.isEmpty() || isNumberList(value)) &&
               !rejectedByEvery(rulesHere(known), value);
    }

    void checkValue(const TagView& tag, const AttributeInfo& known, const AttributeView& attribute)
    {
        const QByteArrayView value = attribute.value;
        if (known.valueRules.isEmpty() && known.notNumberEffect.isEmpty())
            return; // nearly every attribute: nothing to compare with
        const ValueRules rules = rulesHere(known);
        if (!rejectedByEvery(rules, value)) {
            checkNumber(tag, known, attribute, rules);
            return;
        }
        // Name the first item no rule reads, with the rule that splits as it does.
        const ValueRule* rule = rules.first();
        QByteArrayView rejected = value;
        for (const ValueRule* candidate : std::as_const(rules)) {
            if (!candidate->splitsAtCommas)
                continue;
            for (QByteArrayView item : commaItems(value))
                if (!item.isEmpty() && !candidate->accepts(item)) {
                    rule = candidate, rejected = item;
                    break;
                }
            break;
        }
        QList<QByteArray> words;
        QStringList shown;
        for (const ValueRule* each : std::as_const(rules))
            for (const QString& word : each->values) {
                words.append(word.toUtf8());
                if (!shown.contains(word))
                    shown.append(word);
            }
        const QByteArray closest = closestName(words, rejected.trimmed());
        report(Rule::BadValue, attribute.valueSpan, [&] {
            Diagnostic found{.message = u"{dede:"_s + decoded(tag.name) + u"} 的属性 "_s +
                                        decoded(attribute.name) + u" 不认识"_s +
                                        quoted(decoded(rejected)) + u"（可选："_s +
                                        shown.join(u'、') + u"）："_s +
                                        consequence(rule->others, rule->defaultValue) + u"。"_s};
            if (rejected.startsWith(' ') && rule->splitsAtCommas)
                found.message += u"DedeCMS 不去掉逗号后的空格，请删掉它。"_s;
            else if (!closest.isEmpty() && rejected.size() == value.size())
                suggestRename(found, attribute.valueSpan, closest);
            return found;
        });
    }

    // Numbers DedeCMS splices into SQL (value_effects.tsv): other text is an SQL error.
    void checkNumber(const TagView& tag, const AttributeInfo& known, const AttributeView& attribute,
                     const ValueRules& rules)
    {
        // A value ending in the `/` of a misplaced `/}` is the self-closed-block rule's.
        if (known.notNumberEffect.isEmpty() || isNumberList(attribute.value) ||
            attribute.value.endsWith('/'))
            return;
        const bool aWordOfItsOwn = std::any_of(rules.begin(), rules.end(), [&](const ValueRule* r) {
            return r->words.contains(attribute.value);
        });
        if (aWordOfItsOwn)
            return;
        report(Rule::NotANumber, attribute.valueSpan, [&] {
            return Diagnostic{.message = u"{dede:"_s + decoded(tag.name) + u"} 的属性 "_s +
                                         decoded(attribute.name) + u" 要写数字，"_s +
                                         quoted(decoded(attribute.value)) + u"不是数字："_s +
                                         consequence(known.notNumberEffect, {}) +
                                         u"。请只写数字（多个用英文逗号分隔）。"_s};
        });
    }

    // `{dede:field name='x'/}` and `{dede:field.x/}`: names the page kinds do not have.
    // The names `{dede:field}` has on this file's pages (or in a category's inner page),
    // worked out once: null when they cannot be judged.
    const QSet<QByteArray>* pageFieldNames(bool categoryInner)
    {
        std::optional<QSet<QByteArray>>& names = categoryInner ? m_innerPageFields : m_pageFields;
        if (names)
            return names->isEmpty() ? nullptr : &*names;
        QStringList contexts;
        if (categoryInner)
            contexts = {u"channelartlist(page)"_s};
        bool known = true;
        for (const QString& kind : categoryInner ? QStringList() : m_page.kinds) {
            const qsizetype before = contexts.size();
            for (const QString& context : m_knowledge.fieldContexts())
                for (const QString& own : pageFieldContexts(kind))
                    if (context == own || context.startsWith(own + u':'))
                        contexts.append(context);
            known = known && judgesPageFields(kind) && contexts.size() > before;
        }
        names.emplace();
        if (!known)
            return nullptr; // a page whose fields are not known
        for (const QString& context : std::as_const(contexts)) {
            if (m_knowledge.takesAnyField(context)) {
                const std::optional<QSet<QByteArray>> site = siteModelFields({}, false);
                if (!site) {
                    names->clear();
                    return nullptr;
                }
                names->unite(*site);
                continue;
            }
            names->unite(m_knowledge.fieldNames(context));
        }
        return names->isEmpty() ? nullptr : &*names;
    }

    // `{dede:field name='x'/}` and `{dede:field.x/}`: names the page kinds do not have.
    void checkPageField(const TagView& tag)
    {
        const AttributeView* nameAttribute = tag.attribute("name");
        if (!nameAttribute || nameAttribute->value.isEmpty() || nameAttribute->value == "array" ||
            nameAttribute->value.contains('.'))
            return;
        if (!m_pageOwner.isEmpty() && m_pageOwnerName != "channelartlist")
            return;
        const QSet<QByteArray>* names = pageFieldNames(!m_pageOwner.isEmpty());
        const QByteArrayView name = nameAttribute->value;
        if (!names || names->contains(name.toByteArray()))
            return;
        report(Rule::NotOnPage, nameAttribute->valueSpan, [&] {
            Diagnostic found{.message = (m_pageOwner.isEmpty()
                                             ? pageKindsText(m_page.kinds)
                                             : u"{dede:"_s + decoded(m_pageOwner) + u"} 的内层"_s) +
                                        u"没有字段 "_s + decoded(name) +
                                        u"，{dede:field} 在这里输出为空。"_s};
            suggestRename(found, nameAttribute->valueSpan, closestName(names->values(), name), {},
                          {}, u"请换成这种页面有的字段，或改用能取到它的标签。"_s);
            return found;
        });
    }

    // arclist's addfields with a stock channel model: names its addon table lacks empty the
    // whole list (the query fails). False when it does.
    bool checkAddfields(const TagView& tag, const TagInfo& info)
    {
        if (!info.readsAddfields)
            return true;
        const QByteArrayView addfields = tag.value("addfields");
        if (addfields.isEmpty())
            return true;
        const QByteArrayView channel = tag.value("channelid");
        if (!isNumber(channel))
            return true;
        const QString context = u"page:article:"_s + QString::fromUtf8(channel.trimmed());
        QList<QByteArray> columns;
        for (const FieldInfo& field : m_knowledge.fields(context))
            if (field.source.startsWith(u"dede_addon"))
                columns.append(field.name);
        const SiteModel* model =
            m_options.site && readFromSite(m_options.site->modelsFrom)
                ? m_options.site->model(QString::fromUtf8(channel).trimmed().toInt())
                : nullptr;
        if (model)
            for (const QString& column : addonColumns(*model))
                if (!columns.contains(column.toUtf8()))
                    columns.append(column.toUtf8());
        if (columns.isEmpty())
            return true; // a custom model: only the site knows its table
        const AttributeView* attribute = tag.attribute("addfields");
        for (const QByteArray& item : addfields.toByteArray().split(',')) {
            const QByteArray name = item.trimmed();
            if (name.isEmpty() || columns.contains(name))
                continue;
            const QByteArray closest = closestName(columns, name);
            report(Rule::UnknownAddfield, attribute->valueSpan, [&] {
                Diagnostic found{
                    .message =
                        u"addfields 里的 "_s + decoded(name) + u" 不是频道模型 "_s +
                        decoded(channel.trimmed()) +
                        u" 附加表的字段：查询出错，这个标签整个为空，什么也不输出。可用的字段："_s +
                        QString::fromUtf8(columns.join(',')) + u"。"_s};
                if (!closest.isEmpty())
                    found.message += u"是否想写 "_s + QString::fromUtf8(closest) + u"？"_s;
                return found;
            });
            return false;
        }
        return true;
    }

    void checkFunction(const AttributeView& attribute)
    {
        const QByteArrayView expression = attribute.value;
        if (expression.startsWith('+') || expression.startsWith('-')) {
            report(Rule::SignedFunction, attribute.valueSpan, [&] {
                const QString sign = QString(QChar::fromLatin1(expression[0]));
                Diagnostic found{
                    .message =
                        u"function 表达式以 "_s + sign +
                        u" 开头：PHP 把结果转成数字（日期变成年份，文字变成 0 而不输出）。请去掉开头的 "_s +
                        sign + u"。"_s};
                if (attribute.quote &&
                    m_text.sliced(attribute.valueSpan.begin, 1) == expression.first(1)) {
                    found.fix = {{{attribute.valueSpan.begin, attribute.valueSpan.begin + 1}, {}}};
                    found.fixSummary = u"去掉 function 开头的 "_s + sign;
                }
                return found;
            });
        }
        const QByteArray unknown = firstUnknownFunction(expression);
        if (!unknown.isEmpty())
            report(Rule::UnknownFunction, attribute.valueSpan, [&] {
                return Diagnostic{.message =
                                      u"function 调用的 "_s + decoded(unknown) +
                                      u"() 在 PHP 和 DedeCMS 里都没有定义：生成页面时 PHP "
                                      u"报致命错误，页面空白或生成失败。"
                                      u"请检查拼写，自定义函数写在 include/extend.func.php。"_s};
            });
    }

    // The first name called as a plain function (not a method, not inside a string literal)
    // that DedeCMS and PHP do not define.
    QByteArray firstUnknownFunction(QByteArrayView expression) const
    {
        countWork(expression.size());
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
                !(name[0] >= '0' && name[0] <= '9') &&
                !m_knowledge.isKnownFunction(name.toLower()) &&
                !(m_options.site && definesFunction(*m_options.site, QString::fromUtf8(name))))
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

    // GBK characters whose second byte DedeCMS takes for `\`, `[`, `]`, `{` or `}`.
    void checkGbkBytes(const TagView& tag)
    {
        if (m_encoding != TemplateEncoding::Gb18030)
            return;
        const qsizetype end = tag.hasAttributeEnd ? tag.innerSpan.begin : tag.closerSpan.begin;
        countWork(end - tag.span.begin);
        for (qsizetype i = tag.span.begin; i + 1 < end; ++i) {
            const uchar first = uchar(m_text[i]);
            if (first < 0x81)
                continue;
            const char trail = m_text[i + 1];
            if (trail == '\\' || trail == '[' || trail == ']' || trail == '{' || trail == '}') {
                report(Rule::GbkByte, {i, i + 2}, [&] {
                    const QString symbol = QString(QChar::fromLatin1(trail));
                    return Diagnostic{
                        .message =
                            u"汉字"_s + quoted(decoded(ByteSpan{i, i + 2})) + u"的第二个字节是 "_s +
                            symbol + u"：DedeCMS 按字节解析，把它当成了 "_s + symbol +
                            u"，属性因此被截断或引号被转义。请换一个字，或把模板存成 UTF-8。"_s};
                });
                return;
            }
            ++i;
        }
    }

    // A `{dede:` whose `{` is the second byte of a GBK character: DedeCMS runs a tag an
    // editor shows as a character followed by text.
    void checkHiddenOpener(const TagView& tag)
    {
        if (m_encoding != TemplateEncoding::Gb18030)
            return;
        // Characters are walked once, from the previous page tag on.
        countWork(std::max<qsizetype>(tag.span.begin - m_gbkCursor, 1));
        while (m_gbkCursor < tag.span.begin)
            m_gbkCursor += uchar(m_text[m_gbkCursor]) >= 0x81 ? 2 : 1;
        if (m_gbkCursor != tag.span.begin + 1)
            return;
        report(Rule::GbkByte, {tag.span.begin - 1, tag.span.begin + 1}, [&] {
            return Diagnostic{
                .message = u"汉字"_s +
                           quoted(decoded(ByteSpan{tag.span.begin - 1, tag.span.begin + 1})) +
                           u"的第二个字节是 {：DedeCMS 按字节解析，把它和后面的文字读成了标签 "_s +
                           opener(tag) +
                           u"，页面上这段文字被标签的输出替换。请换一个字，或把模板存成 UTF-8。"_s};
        });
    }

    // A `<meta charset>` naming another encoding than the file's: the browser decodes the
    // page with the meta's and shows its Chinese garbled.
    void checkCharset()
    {
        // Browsers look for the meta near the start, as this does.
        const QByteArrayView head = m_text.first(std::min<qsizetype>(m_text.size(), 4096));
        for (qsizetype at = 0; (at = indexOfAnyCase(head, "charset", at)) >= 0; at += 7) {
            const qsizetype meta = head.lastIndexOf('<', at);
            if (meta < 0 || at - meta > 200 ||
                head.sliced(meta, std::min<qsizetype>(5, head.size() - meta))
                        .compare("<meta", Qt::CaseInsensitive) != 0)
                continue;
            qsizetype begin = at + 7;
            while (begin < head.size() && (head[begin] == ' ' || head[begin] == '='))
                ++begin;
            while (begin < head.size() && (head[begin] == '"' || head[begin] == '\''))
                ++begin;
            qsizetype end = begin;
            while (end < head.size() && (isNameByte(head[end]) || head[end] == '-'))
                ++end;
            const QByteArray declared = head.sliced(begin, end - begin).toByteArray().toLower();
            const bool declaresGbk =
                declared == "gbk" || declared == "gb2312" || declared == "gb18030";
            const bool declaresUtf8 = declared == "utf-8" || declared == "utf8";
            const bool fileGbk = m_encoding == TemplateEncoding::Gb18030;
            // Text of ASCII alone reads the same in both.
            countWork(m_text.size());
            const bool ascii =
                std::all_of(m_text.begin(), m_text.end(), [](char c) { return uchar(c) < 0x80; });
            if (((declaresGbk && !fileGbk) || (declaresUtf8 && fileGbk)) && !ascii)
                report(Rule::CharsetMismatch, {begin, end}, [&] {
                    return Diagnostic{.message = u"文件按 "_s + (fileGbk ? u"GBK"_s : u"UTF-8"_s) +
                                                 u" 保存，meta 却声明 charset="_s +
                                                 QString::fromLatin1(declared) +
                                                 u"：DedeCMS 原样输出这些字节，浏览器按 meta "
                                                 u"解码，页面上的中文成了乱码。"
                                                 u"请让 meta 和文件编码一致。"_s};
                });
            return;
        }
    }

    static qsizetype indexOfAnyCase(QByteArrayView text, QByteArrayView word, qsizetype from)
    {
        for (qsizetype at = from; at + word.size() <= text.size(); ++at)
            if (text.sliced(at, word.size()).compare(word, Qt::CaseInsensitive) == 0)
                return at;
        return -1;
    }

    // Every `{/dede:NAME}` starting in [begin, end), text DedeCMS prints as it is; `loop`
    // names the loop tag whose inner text it is in, printed on every row.
    // `loop`: the raw name of the tag whose inner text it is, if any.
    void checkStrayEndTags(qsizetype begin, qsizetype end, QByteArrayView loop)
    {
        const QByteArrayView text = m_text.first(end);
        constexpr QByteArrayView marker = "{/dede:";
        for (qsizetype at = findMarker(text, marker, begin); at >= 0;
             at = findMarker(text, marker, at + 1)) {
            const qsizetype nameBegin = at + marker.size();
            qsizetype close = nameBegin;
            while (close < end && close < nameBegin + kMaxTagNameBytes && m_text[close] != '}' &&
                   m_text[close] != '\n')
                ++close;
            if (close >= end || m_text[close] != '}')
                continue;
            const QByteArrayView name = m_text.sliced(nameBegin, close - nameBegin);
            report(Rule::StrayEndTag, {at, close + 1}, [&] {
                return Diagnostic{
                    .message =
                        u"结束标签 {/dede:"_s + decoded(name) + u"} 前面没有对应的开始标签"_s +
                        (loop.isEmpty() ? strayHint(name) : QString()) +
                        (loop.isEmpty()
                             ? u"：DedeCMS 把它当普通文字原样输出。"_s
                             : u"：它在 {dede:"_s + decoded(loop) +
                                   u"} 的内层模板里，DedeCMS 把它当普通文字，每一行都原样输出一次。"_s)};
            });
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
                return u"（"_s + opener + u" 已经用 /} 结束了，开始标签请去掉 /）"_s;
            if (rawName.compare(name, Qt::CaseInsensitive) == 0)
                return u"（结束标签的名称要和 "_s + opener + u" 大小写一致）"_s;
        }
        return {};
    }

    QByteArrayView m_text;
    TemplateEncoding m_encoding;
    const CheckOptions& m_options;
    const InlineConfig& m_inline;
    const TemplateKnowledge& m_knowledge;
    const PageContext m_page;
    mutable std::optional<TextPositions> m_positions;
    CheckResult m_result;
    std::unordered_map<const TagInfo*, ProvidedFields> m_providedFields; // entries never move
    static constexpr qsizetype kRecentTags = 8;
    std::array<PageTag, kRecentTags> m_recentTags;
    qsizetype m_tagCount = 0;
    qsizetype m_gapBegin = 0;
    qsizetype m_gbkCursor = 0;
    int m_nesting = 0;
    // The tag whose inner text is being read as a page: its raw and recorded names.
    QByteArrayView m_pageOwner;
    QByteArrayView m_pageOwnerName;
    std::optional<QSet<QByteArray>> m_pageFields;
    std::optional<QSet<QByteArray>> m_innerPageFields;
    std::optional<QList<const SiteModel*>> m_servedModels; // the site's, worked out once
    static constexpr int kNestedPageLevels = 2;
};

} // namespace

CheckResult checkTemplate(QByteArrayView bytes, TemplateEncoding encoding,
                          const CheckOptions& options)
{
    if (!isReadable(encoding))
        return {};
    const InlineConfig inlineConfig =
        options.inlineConfig ? InlineConfig(bytes, encoding) : InlineConfig();
    CheckResult result = Checker(bytes, encoding, options, inlineConfig).check();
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
