#include "dedecms/rules/Rules.h"

#include "dedecms/WorkCount.h"

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

const CheckRule& gbkByteRule()
{
    static const CheckRule rule{
        Rule::GbkByte, "gbk-byte", Severity::Warning, u"GBK 汉字的第二个字节被当作标签符号"_s,
        uR"txt(GBK 模板里有些汉字（如 淺 揮 潁）的第二个字节正好是 \ [ ] { } 之一。DedeCMS 按字节解析，
在属性里会把它当作反斜杠或括号：值被截断，或后面的引号被“转义”。

改：换一个字，或把模板存成 UTF-8。)txt"_s};
    return rule;
}

namespace {

// A GBK lead byte: a character of two bytes starts here.
bool isGbkLead(char c)
{
    return uchar(c) >= 0x81;
}

} // namespace

// GBK characters whose second byte DedeCMS takes for `\`, `[`, `]`, `{` or `}`.
void checkGbkBytes(CheckContext& context, const TagView& tag)
{
    if (context.encoding() != TemplateEncoding::Gb18030)
        return;
    const QByteArrayView text = context.text();
    const qsizetype end = tag.hasAttributeEnd ? tag.innerSpan.begin : tag.closerSpan.begin;
    countWork(end - tag.span.begin);
    for (qsizetype i = tag.span.begin; i + 1 < end; ++i) {
        if (!isGbkLead(text[i]))
            continue;
        const char trail = text[i + 1];
        if (trail == '\\' || trail == '[' || trail == ']' || trail == '{' || trail == '}') {
            context.report(Rule::GbkByte, {i, i + 2}, [&] {
                const QString symbol = QString(QChar::fromLatin1(trail));
                return Diagnostic{
                    .message = u"汉字"_s + quoted(context.decoded(ByteSpan{i, i + 2})) +
                               u"的第二个字节是 "_s + symbol +
                               u"：DedeCMS 按字节解析，把它当成了 "_s + symbol +
                               u"，属性因此被截断或引号被转义。请换一个字，或把模板存成 UTF-8。"_s};
            });
            return;
        }
        ++i;
    }
}

// A `{dede:` whose `{` is the second byte of a GBK character: DedeCMS runs a tag an editor
// shows as a character followed by text.
void checkHiddenOpener(CheckContext& context, const TagView& tag)
{
    if (context.encoding() != TemplateEncoding::Gb18030)
        return;
    const QByteArrayView text = context.text();
    // Characters are walked once, from the previous page tag on.
    qsizetype& cursor = context.gbkCursor;
    countWork(std::max<qsizetype>(tag.span.begin - cursor, 1));
    while (cursor < tag.span.begin)
        cursor += isGbkLead(text[cursor]) ? 2 : 1;
    if (cursor != tag.span.begin + 1)
        return;
    const ByteSpan character{tag.span.begin - 1, tag.span.begin + 1};
    context.report(Rule::GbkByte, character, [&] {
        return Diagnostic{
            .message = u"汉字"_s + quoted(context.decoded(character)) +
                       u"的第二个字节是 {：DedeCMS 按字节解析，把它和后面的文字读成了标签 "_s +
                       context.opener(tag) +
                       u"，页面上这段文字被标签的输出替换。请换一个字，或把模板存成 UTF-8。"_s};
    });
}
