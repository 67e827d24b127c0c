#include "dedecms/rules/Rules.h"

#include "dedecms/ByteClasses.h"
#include "dedecms/Spelling.h"

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

const CheckRule& unknownAttributeRule()
{
    static const CheckRule rule{
        Rule::UnknownAttribute, "unknown-attribute", Severity::Warning, u"标签不读取这个属性"_s,
        uR"txt(这个标签的代码从不读取该属性，写了也没有任何效果。常见原因：拼写错误、从别的标签抄来的属性，
或前一个属性少了“=值”，使两个词被读成一个属性名（如 flag row=5 被读成属性“flag row”）。
属性名只有在后面跟着 = 时才转成小写。

例：{dede:channel type='son' noself='yes'}…{/dede:channel}
改：删掉 noself，或换成这个标签读取的属性。)txt"_s};
    return rule;
}

namespace {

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

// True when a quote of the tag pairs with no other: some value then took in more than its
// writer meant.
bool hasUnpairedQuote(const CheckContext& context, const TagView& tag)
{
    const QByteArrayView text =
        context.text().sliced(tag.attributeSpan.begin, tag.attributeSpan.size());
    return std::count(text.begin(), text.end(), '\'') % 2 != 0 ||
           std::count(text.begin(), text.end(), '"') % 2 != 0 ||
           std::any_of(tag.begin(), tag.end(),
                       [](const AttributeView& a) { return a.unclosedQuote; });
}

// A name holding a full-width space or another non-ASCII character, as
// `typeid='20'　flag='f'` reads: DedeCMS closes the tag fine and ignores the attribute.
void checkWideName(CheckContext& context, const TagView& tag, const TagInfo& attributes,
                   const AttributeView& attribute)
{
    const QByteArrayView space = wideSpace(context.encoding());
    QByteArrayView rest = attribute.name;
    qsizetype spaces = 0;
    while (rest.startsWith(space))
        rest = rest.sliced(space.size()), spaces += space.size();
    const AttributeInfo* meant = spaces > 0 ? attributes.attribute(rest) : nullptr;
    const bool fixable =
        meant && attribute.hasEquals && context.readsAsIntended(*meant, attribute.value);
    context.report(Rule::UnknownAttribute, attribute.nameSpan, [&] {
        Diagnostic found{
            .message =
                u"{dede:"_s + context.decoded(tag.name) + u"} 的属性名"_s +
                quoted(context.decoded(attribute.name)) +
                u"里有全角空格或其他非 ASCII 字符：DedeCMS 照常结束这个标签，但把它读成一个不认识的属性名并忽略"_s +
                (meant ? u"，属性 "_s + context.decoded(rest) + u" 不生效"_s : QString()) +
                u"。请把全角空格换成半角空格。"_s};
        if (fixable) {
            found.fix = {{{attribute.nameSpan.begin, attribute.nameSpan.begin + spaces}, " "}};
            found.fixSummary =
                u"把属性 "_s + context.decoded(rest) + u" 前的全角空格换成半角空格"_s;
        }
        return found;
    });
}

} // namespace

void checkUnknownAttribute(CheckContext& context, const TagView& tag, const TagInfo& attributes,
                           const AttributeView& attribute)
{
    const QByteArrayView trimmedName = attribute.name.trimmed();
    if (trimmedName == "/")
        return; // the `/` of a misplaced `/}`: the self-closed-block rule's
    if (hasWideByte(trimmedName)) {
        checkWideName(context, tag, attributes, attribute);
        return;
    }
    const QByteArrayView text = context.text();
    const QByteArray closest =
        context.closestName(&attributes, trimmedName.toByteArray().toLower(), [&] {
            QList<QByteArray> names;
            for (const AttributeInfo& known : attributes.attributes)
                names.append(known.name);
            return names;
        });
    const QString name = context.decoded(trimmedName);
    QString why;
    if (!attribute.hasEquals && name.contains(u' '))
        why = u"（前面的属性少了“=值”，几个词被读成了一个属性名）"_s;
    else if (!attribute.hasEquals && name != name.toLower())
        why = u"（没有 = 时属性名不转成小写）"_s;
    for (const AttributeView& other : tag)
        if (why.isEmpty() && other.value.contains('=') && other.value.contains(' '))
            why = u"（属性 "_s + context.decoded(other.name) + u" 的值"_s +
                  quoted(context.decoded(other.value)) +
                  u"里有 =：多半是它少了一个引号，把后面的属性吞了进去）"_s;
    // Dropping it changes nothing DedeCMS does; that is certain only for a plain name=value
    // pair whose name no tag reads, near no name this tag reads, in a tag whose quotes pair
    // up (an unpaired quote moves where attributes begin), that stands apart from what
    // follows it.
    const ByteSpan removal = context.removalSpan(attribute);
    const bool apart = removal.end >= tag.attributeSpan.end || isTemplateSpace(text[removal.end]) ||
                       text[removal.end] == '/';
    // An unquoted value is plain words only: anything else may be markup it ran into.
    const bool plainValue =
        attribute.quote || std::all_of(attribute.value.begin(), attribute.value.end(), [](char c) {
            return isNameByte(c) || c == '-' || c == ',' || c == '.';
        });
    const QList<TagInfo>& tags = context.knowledge().tags();
    const bool droppable =
        why.isEmpty() && attribute.hasEquals && closest.isEmpty() &&
        !hasUnpairedQuote(context, tag) && apart && plainValue && !hasMarkupByte(attribute.value) &&
        std::all_of(trimmedName.begin(), trimmedName.end(), isNameByte) &&
        !std::any_of(tags.begin(), tags.end(),
                     [&](const TagInfo& t) { return t.attribute(attribute.name) != nullptr; });
    context.report(Rule::UnknownAttribute, attribute.nameSpan, [&] {
        Diagnostic found{.message = u"{dede:"_s + context.decoded(tag.name) + u"} 不读取属性"_s +
                                    quoted(name) + why + u"，DedeCMS 忽略它，写了没有效果。"_s};
        if (why.isEmpty())
            CheckContext::suggestRename(found, attribute.nameSpan, closest);
        if (droppable) {
            found.fix = {{removal, {}}};
            found.fixSummary = u"删掉没有效果的属性 "_s + name;
        }
        return found;
    });
}

bool checkSiteTag(CheckContext& context, const TagView& tag)
{
    const SiteTag* own = context.site() ? context.site()->tag(QUtf8StringView(tag.name)) : nullptr;
    if (!own)
        return false;
    QList<QByteArray> names;
    for (const QString& name : own->attributes)
        names.append(name.toUtf8());
    for (const AttributeView& attribute : tag) {
        // No attribute found in its file: it reads them some way this reading does not see.
        if (attribute.fromDottedName || names.isEmpty() || names.contains(attribute.name) ||
            context.knowledge().isAnyTagAttribute(attribute.name))
            continue;
        context.report(Rule::UnknownAttribute, attribute.nameSpan, [&] {
            Diagnostic found{
                .message = u"{dede:"_s + context.decoded(tag.name) + u"} 不读取属性"_s +
                           quoted(context.decoded(attribute.name)) + u"（站点的 include/taglib/"_s +
                           own->name + u".lib.php 只读取 "_s + own->attributes.join(u'、') +
                           u"），DedeCMS 忽略它，写了没有效果。"_s};
            CheckContext::suggestRename(found, attribute.nameSpan,
                                        closestName(names, attribute.name));
            return found;
        });
    }
    return true;
}
