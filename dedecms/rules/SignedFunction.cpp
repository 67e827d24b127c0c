/*
 * Flags a function attribute whose expression begins with + or -, because DedeCMS evaluates it so
 * that PHP turns the result into a number. The rule descriptor is built once as a function-local
 * static. checkSignedFunction reports on the value span and builds its diagnostic only inside the
 * report callback.
 */
#include "dedecms/rules/Rules.h"

using namespace Qt::Literals::StringLiterals;

const CheckRule& signedFunctionRule()
{
    static const CheckRule rule{
        Rule::SignedFunction, "signed-function", Severity::Warning,
        u"function 表达式以 + 或 - 开头"_s,
        uR"txt(DedeCMS 执行“值 = 表达式;”。表达式以 + 或 - 开头时 PHP 把结果转成数字：
日期“2024-05-01 10:20”变成 2024，文字变成 0（0 又被当作空值不输出）。

例：{dede:field.pubdate function="+MyDate('Y-m-d H:i',@me)"/}
改：{dede:field.pubdate function="MyDate('Y-m-d H:i',@me)"/})txt"_s};
    return rule;
}

void checkSignedFunction(CheckContext& context, const AttributeView& function)
{
    const QByteArrayView expression = function.value;
    // Only the first byte is tested, so an empty value starts with neither sign and returns here.
    if (!expression.startsWith('+') && !expression.startsWith('-'))
        return;
    context.report(Rule::SignedFunction, function.valueSpan, [&] {
        const QString sign = QString(QChar::fromLatin1(expression[0]));
        Diagnostic found{
            .message =
                u"function 表达式以 "_s + sign +
                u" 开头：PHP 把结果转成数字（日期变成年份，文字变成 0 而不输出）。请去掉开头的 "_s +
                sign + u"。"_s};
        // Only a sign written as it is read: no white space before it.
        if (function.quote &&
            context.text().sliced(function.valueSpan.begin, 1) == expression.first(1)) {
            // The fix deletes the single byte at the start of the value span, so "+MyDate(...)"
            // becomes "MyDate(...)". It is offered only when the value is quoted and the source
            // byte there is the sign itself.
            found.fix = {{{function.valueSpan.begin, function.valueSpan.begin + 1}, {}}};
            found.fixSummary = u"去掉 function 开头的 "_s + sign;
        }
        return found;
    });
}
