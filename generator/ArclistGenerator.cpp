#include "generator/ArclistGenerator.h"

#include "dialogcore/MultiLineText.h"

#include <QStringView>

#include <optional>

using namespace Qt::Literals::StringLiterals;

namespace {

struct TextToValue
{
    QStringView text;
    QStringView value;
};

// Exact, whole-text matches; first match wins.
constexpr TextToValue kChannels[] = {
    {u"普通文章", u"1"},
    {u"图片采集", u"2"},
    {u"软件", u"3"},
};
constexpr QStringView kChannelFallback = u"4"; // "商品", empty and typed texts

constexpr TextToValue kFlags[] = {
    {u"滚动", u"s"}, {u"头条", u"h"}, {u"推荐", u"c"}, {u"幻灯", u"f"},
    {u"特荐", u"a"}, {u"加粗", u"b"}, {u"图片", u"p"},
};
constexpr QStringView kFlagFallback = u"j"; // "跳转", empty and typed texts

// "录入时间" writes an empty orderby: DedeCMS then uses its own default order.
constexpr TextToValue kOrders[] = {
    {u"发布时间", u"pubdate"},      {u"录入时间", u""},
    {u"点击量", u"click"},          {u"文档ID", u"id"},
    {u"最后评论时间", u"lastpost"}, {u"评论积分", u"scores"},
    {u"随机获取", u"rand"},
};

template <qsizetype N>
std::optional<QString> lookUp(const TextToValue (&table)[N], const QString& text)
{
    for (const TextToValue& row : table)
        if (text == row.text)
            return row.value.toString();
    return std::nullopt;
}

} // namespace

ArclistResult generateArclist(const ArclistInput& input, const QString& previousOrderValue)
{
    ArclistResult r;
    r.channelValue = lookUp(kChannels, input.channelText).value_or(kChannelFallback.toString());
    r.flagValue = lookUp(kFlags, input.attributeText).value_or(kFlagFallback.toString());
    // An order text without a key (typed, or empty) keeps whatever the last press chose.
    r.orderValue = lookUp(kOrders, input.orderText).value_or(previousOrderValue);

    const QString openingTag = u"{dede:arclist row='"_s + input.rowCount + u"' titlelen='"_s +
                               input.titleLength + u"' orderby='"_s + r.orderValue +
                               u"' idlist='' channelid='"_s + r.channelValue + u"' flag='"_s +
                               r.flagValue + u"'}"_s;
    const QString itemLine = u"<li><span>[field:pubdate function=\"MyDate('m-d',@me)\"/]</span>"
                             u"<a href=\"[field:arcurl/]\">[field:title/]</a></li>"_s;
    const QString closingTag = u"{/dede:arclist}"_s;

    r.block = snippetLines({openingTag, itemLine, closingTag});
    return r;
}
