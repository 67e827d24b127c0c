// Two presses of the generator on arbitrary texts, the second keeping the order value the
// first left, as in one window. What must hold for any text:
// - the block is the opening tag, CRLF, the fixed item line, CRLF, the fixed closing tag;
// - the opening tag carries the row count and the title length exactly as given, then a
//   sort key, channel and flag value of the known ones, or the order value kept;
// - the function places what it is given, so its only line breaks are the two of its own
//   plus those inside the row count and title length: with none there, exactly three lines.
#include "fuzz/FuzzText.h"
#include "generator/ArclistGenerator.h"

#include <QStringList>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString kLineBreak = u"\r\n"_s;
const QString kItemLine = u"<li><span>[field:pubdate function=\"MyDate('m-d',@me)\"/]</span>"
                          u"<a href=\"[field:arcurl/]\">[field:title/]</a></li>"_s;
const QString kClosingTag = u"{/dede:arclist}"_s;

qsizetype lineBreaksIn(const QString& text)
{
    return text.count(u'\r') + text.count(u'\n');
}

void checkPress(const ArclistInput& input, const QString& previousOrderValue,
                const ArclistResult& result)
{
    static const QStringList channels{u"1"_s, u"2"_s, u"3"_s, u"4"_s};
    static const QStringList flags{u"s"_s, u"h"_s, u"c"_s, u"f"_s, u"a"_s, u"b"_s, u"p"_s, u"j"_s};
    // The order list's entries have DedeCMS sort keys ("录入时间" the empty one); any
    // other text keeps what the last press left.
    static const QStringList orderEntries{u"发布时间"_s, u"录入时间"_s,     u"点击量"_s,
                                          u"文档ID"_s,   u"最后评论时间"_s, u"评论积分"_s,
                                          u"随机获取"_s};
    static const QStringList sortKeys{u"pubdate"_s,  QString(),   u"click"_s, u"id"_s,
                                      u"lastpost"_s, u"scores"_s, u"rand"_s};
    if (orderEntries.contains(input.orderText))
        FUZZ_CHECK(sortKeys.contains(result.orderValue));
    else
        FUZZ_CHECK(result.orderValue == previousOrderValue);

    const QString fixedEnd = kLineBreak + kItemLine + kLineBreak + kClosingTag;
    FUZZ_CHECK(result.block.endsWith(fixedEnd));
    const QString opening = result.block.chopped(fixedEnd.size());
    FUZZ_CHECK(opening == u"{dede:arclist row='"_s + input.rowCount + u"' titlelen='"_s +
                              input.titleLength + u"' orderby='"_s + result.orderValue +
                              u"' idlist='' channelid='"_s + result.channelValue + u"' flag='"_s +
                              result.flagValue + u"'}"_s);

    const qsizetype typedBreaks = lineBreaksIn(input.rowCount) + lineBreaksIn(input.titleLength);
    FUZZ_CHECK(lineBreaksIn(result.block) == 4 + typedBreaks);
    if (typedBreaks == 0)
        FUZZ_CHECK(result.block.split(kLineBreak).size() == 3);
}

ArclistInput takeInput(FuzzText& text)
{
    ArclistInput input;
    input.channelText = text.take();
    input.attributeText = text.take();
    input.orderText = text.take();
    input.rowCount = text.take();
    input.titleLength = text.take();
    return input;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzText text(data, size);
    const ArclistInput first = takeInput(text);
    const ArclistResult firstResult = generateArclist(first, QString());
    checkPress(first, QString(), firstResult);

    const ArclistInput second = takeInput(text);
    const ArclistResult secondResult = generateArclist(second, firstResult.orderValue);
    checkPress(second, firstResult.orderValue, secondResult);
    return 0;
}
