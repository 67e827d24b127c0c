/*
 * Reports a flag letter the user's site does not define, once the site's flag table was read.
 * checkUnknownFlag returns false when it could not judge and true once it has walked the value.
 * Each comma item is compared untrimmed, as DedeCMS compares it.
 */
#include "dedecms/rules/Rules.h"

using namespace Qt::Literals::StringLiterals;

const CheckRule& unknownFlagRule()
{
    static const CheckRule rule{
        Rule::UnknownFlag, "unknown-flag", Severity::Warning, u"站点没有这个文档属性"_s,
        uR"txt(flag 只取带有这些属性（头条 h、推荐 c、幻灯 f 等）的文档，逗号分隔的每一项都要有。
站点可以在后台增删属性；写了站点没有的字母，没有文档带它，这个标签输出为空。
DedeCMS 不去掉逗号后的空格：flag='h, c' 里的“ c”也不是 c。
读到站点的数据库时按站点的属性表（arcatt）检查，否则按默认安装的八个字母检查（bad-value）。

例：{dede:arclist flag='x'}…{/dede:arclist}（站点没有属性 x）
改：flag 写成站点的属性字母，Quarnel --site-info 列出全部属性。)txt"_s};
    return rule;
}

bool checkUnknownFlag(CheckContext& context, const AttributeView& flags)
{
    const SiteKnowledge* site = context.site();
    // Returning false tells the caller that the site judged nothing here.
    if (!site || !readFromSite(site->flagsFrom))
        return false;
    // Only the first letter the site lacks is reported.
    everyCommaItem(flags.value, [&](QByteArrayView item) {
        // Items are not trimmed, so in flag='h, c' the item " c" fails even though c exists; an
        // empty item is skipped.
        if (item.isEmpty() || site->flag(QUtf8StringView(item.data(), item.size())))
            return true;
        context.report(Rule::UnknownFlag, flags.valueSpan, [&] {
            const QString letter = QString::fromUtf8(item);
            QStringList known;
            for (const SiteFlag& flag : site->flags)
                known.append(flag.letter + u' ' + flag.name);
            return Diagnostic{.message =
                                  u"站点没有文档属性“"_s + letter +
                                  u"”：DedeCMS 只取带有它的文档，一篇也没有，这个标签输出为空。"_s +
                                  (site->flag(letter.trimmed())
                                       ? u"DedeCMS 不去掉逗号后的空格，请删掉它。"_s
                                       : QString()) +
                                  u"站点的属性有："_s + known.join(u'、') + u"。"_s};
        });
        return false;
    });
    return true;
}
