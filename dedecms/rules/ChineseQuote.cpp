/*
 * Flags attribute values wrapped in Chinese quotation marks, which DedeCMS keeps as part of the
 * value. checkChineseQuote tests the raw value bytes for an opening mark in the template's
 * encoding. It then decides whether the value is a closed pair whose inside can be requoted, and
 * offers a fix to ASCII single quotes only in that case. The diagnostic is built in the callback
 * passed to context.report, and a true return tells the caller to judge the value no further.
 */
#include "dedecms/rules/Rules.h"

using namespace Qt::Literals::StringLiterals;

const CheckRule& chineseQuoteRule()
{
    static const CheckRule rule{
        Rule::ChineseQuote, "chinese-quote", Severity::Warning, u"属性值用了中文引号"_s,
        uR"txt(DedeCMS 只认英文引号 ' 和 "。写成中文引号“5”时，引号本身也成了值的一部分：数字变成了
“5”这样的文字（拼进 SQL 时查询出错），可选值对不上。

例：{dede:arclist row=“5”/}
改：{dede:arclist row='5'/}（--fix 会替换成英文引号）)txt"_s};
    return rule;
}

namespace {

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

} // namespace

bool checkChineseQuote(CheckContext& context, const AttributeInfo& known,
                       const AttributeView& attribute)
{
    const TemplateEncoding encoding = context.encoding();
    const QByteArrayView value = attribute.value;
    if (!startsWithChineseQuote(value, encoding))
        return false;
    // A mark takes 2 bytes in GB18030 and 3 in UTF-8. The content drops one mark from each end, so
    // a 9-byte UTF-8 value keeps its middle 3 bytes. A value shorter than two marks gets empty
    // content.
    const qsizetype mark = encoding == TemplateEncoding::Gb18030 ? 2 : 3; // bytes of one
    const QByteArrayView content =
        value.size() >= 2 * mark ? value.sliced(mark, value.size() - 2 * mark) : QByteArrayView();
    // The fix needs all of these: a closing mark, no ASCII quote inside that single quotes would
    // break on, a value covering its whole span, and content the attribute reads as intended.
    const bool closed = value.size() >= 2 * mark && endsWithChineseQuote(value, encoding) &&
                        !content.contains('\'') && !content.contains('"') &&
                        attribute.valueSpan.size() == value.size() &&
                        context.readsAsIntended(known, content);
    // Only attributes whose not-a-number effect is sql-error get the SQL wording; the rest get the
    // generic one.
    const bool number = known.notNumberEffect == u"sql-error";
    context.report(Rule::ChineseQuote, attribute.valueSpan, [&] {
        Diagnostic found{.message =
                             u"属性 "_s + context.decoded(attribute.name) +
                             u" 的值用了中文引号：DedeCMS 只认 ' 和 \"，把"_s +
                             quoted(context.decoded(value)) + u"（连同中文引号）整个当作值"_s +
                             (number ? u"，它不是数字，拼进 SQL 后查询出错，这个标签什么也不输出"_s
                                     : u"，和想写的值不同"_s) +
                             u"。请改用英文引号。"_s};
        if (closed) {
            // The whole value span, marks included, becomes the content in ASCII single quotes.
            found.fix = {{attribute.valueSpan, '\'' + content.toByteArray() + '\''}};
            found.fixSummary =
                u"把属性 "_s + context.decoded(attribute.name) + u" 的中文引号换成 '"_s;
        }
        return found;
    });
    return true;
}
