/*
 * Reports a `{dede:` opener with no name right after it, the point where the scan stopped with
 * ParseStop::EmptyName. It also offers to delete the blanks after the colon, but only once that
 * fix is shown to work. To check this, joinsIntoSoundTag rebuilds the text as the opener followed
 * directly by what comes after the blanks and rescans it. The rescan uses a visitor that records
 * only the first tag, and the fix is accepted only when that tag is a known template tag read
 * whole.
 */
#include "dedecms/rules/Rules.h"

#include "dedecms/ByteClasses.h"
#include "dedecms/WorkCount.h"

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

const CheckRule& emptyTagNameRule()
{
    static const CheckRule rule{Rule::EmptyTagName, "empty-tag-name", Severity::Error,
                                u"{dede: 后面没有标签名"_s,
                                uR"txt(“{dede:”后面紧跟的是空格、/ 或 }，标签名为空。
DedeCMS 遇到它就悄悄停止解析（不输出任何提示），后面的标签都原样出现在页面上。

例：{dede: arclist row=5/}
改：{dede:arclist row=5/}（冒号后不能有空格）。)txt"_s};
    return rule;
}

namespace {

// True when removing [gapBegin, gapEnd) after the opener at `at` makes a tag DedeCMS reads
// whole: a known tag that ends where it should, so the fix creates no new error.
bool joinsIntoSoundTag(const CheckContext& context, qsizetype at, qsizetype gapEnd,
                       qsizetype rangeEnd)
{
    const QByteArrayView text = context.text();
    // There is nothing to join when the blanks run to the range end or are followed by a byte that
    // cannot start a name.
    if (gapEnd >= rangeEnd || !isNameByte(text[gapEnd]))
        return false;
    struct First : TagVisitor
    {
        void tag(const TagView& tag) override
        {
            if (seen)
                return;
            seen = true;
            name = tag.name.toByteArray();
            begin = tag.span.begin;
            runsOn = tag.selfClosed && tag.hasAttributeEnd;
            missingBrace = std::any_of(tag.begin(), tag.end(), [](const AttributeView& a) {
                return hasMarkupByte(a.fromDottedName ? a.value : a.name) || a.unclosedQuote;
            });
        }
        bool seen = false;
        QByteArray name;
        qsizetype begin = -1;
        bool missingBrace = false;
        bool runsOn = false; // ends with `}` and runs to a later tag's `/}`
    } first;
    const qsizetype openerSize = pageNamespace().opener.size();
    // The joined copy starts with the opener at offset 0, so the first tag must begin at 0. A scan
    // stop at offset 0 means the joined opener itself still fails to parse.
    const QByteArray joined = text.sliced(at, openerSize).toByteArray() +
                              text.sliced(gapEnd, rangeEnd - gapEnd).toByteArray();
    // The copy can run to rangeEnd, so its length is counted as work.
    countWork(joined.size());
    const ScanResult scan = scanTemplate(joined, pageNamespace(), 0, first);
    const TagInfo* info = context.knowledge().tag(first.name);
    return first.seen && first.begin == 0 && info && info->isTemplateTag() && !first.missingBrace &&
           !first.runsOn && !(scan.stop != ParseStop::None && scan.stopOffset == 0);
}

} // namespace

void checkEmptyTagName(CheckContext& context, const ScanResult& scan, qsizetype rangeEnd)
{
    if (scan.stop != ParseStop::EmptyName)
        return;
    const QByteArrayView text = context.text();
    const qsizetype at = scan.stopOffset;
    const qsizetype nameBegin = at + pageNamespace().opener.size();
    // The opener and the byte after it, which is no name.
    context.report(Rule::EmptyTagName, {at, std::min(text.size(), nameBegin + 1)}, [&] {
        Diagnostic found{.message = u"“{dede:”后面没有紧跟标签名：DedeCMS 在这里悄悄停止"
                                    u"解析，后面的标签都原样输出、不再执行。请去掉冒号后的"
                                    u"空格，紧接着写标签名。"_s};
        // gapEnd skips blanks after the colon. Only a gap of at least one blank is fixable, so a
        // `/` or `}` right after the colon gets no fix.
        qsizetype gapEnd = nameBegin;
        while (gapEnd < text.size() && isBlank(text[gapEnd]))
            ++gapEnd;
        if (gapEnd > nameBegin && joinsIntoSoundTag(context, at, gapEnd, rangeEnd)) {
            found.fix = {{{nameBegin, gapEnd}, {}}};
            found.fixSummary = u"去掉“{dede:”后面的空格"_s;
        }
        return found;
    });
}
