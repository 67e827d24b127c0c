/*
 * Reports a function attribute whose PHP expression calls a plain function that neither PHP nor
 * DedeCMS defines, nor the site when it is known. firstUnknownFunction scans the expression once,
 * skips quoted strings and finds each identifier start. It returns the first name followed by '('
 * that is not a member and is not known. checkUnknownFunction reports that name on the value span.
 */
#include "dedecms/rules/Rules.h"

#include "dedecms/ByteClasses.h"
#include "dedecms/WorkCount.h"

using namespace Qt::Literals::StringLiterals;

const CheckRule& unknownFunctionRule()
{
    static const CheckRule rule{
        Rule::UnknownFunction, "unknown-function", Severity::Warning,
        u"function 调用了未定义的函数"_s,
        uR"txt(function 属性里的表达式由 PHP 执行；调用 PHP 和 DedeCMS 都没有定义的函数会让页面出现致命错误
（生成失败或空白）。函数名不区分大小写。

例：[field:pubdate function="MyDat('Y-m-d',@me)"/]
改：[field:pubdate function="MyDate('Y-m-d',@me)"/]。自定义函数请写在 include/extend.func.php：
知道站点时（模板在站点文件夹里，或用 --site 指定），站点自己的函数不算未定义。)txt"_s};
    return rule;
}

namespace {

// The first name called as a plain function (not a method, not inside a string literal)
// that DedeCMS and PHP do not define.
QByteArray firstUnknownFunction(const CheckContext& context, QByteArrayView expression)
{
    countWork(expression.size());
    char quote = 0;
    for (qsizetype i = 0; i < expression.size(); ++i) {
        const char c = expression[i];
        if (quote) {
            // A backslash skips the next byte, so an escaped quote does not end the string.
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
        // Only the first byte of an identifier starts a scan; bytes inside a name are passed over.
        if (!isNameByte(c) || (i > 0 && isNameByte(expression[i - 1])))
            continue;
        qsizetype end = i;
        while (end < expression.size() && isNameByte(expression[end]))
            ++end;
        qsizetype call = end;
        // Only plain spaces may stand between the name and '(', so "MyDate (" still counts as a
        // call.
        while (call < expression.size() && expression[call] == ' ')
            ++call;
        const char before = i > 0 ? expression[i - 1] : ' ';
        // A name right after $, > (of ->), : (of ::) or @ (as in @me) is a variable or member, not
        // a function call.
        const bool member = before == '$' || before == '>' || before == ':' || before == '@';
        QByteArray name = expression.sliced(i, end - i).toByteArray();
        // A leading digit means a number. Known functions are looked up lowercased, since PHP
        // function names ignore case, while the site lookup uses the name as written.
        if (call < expression.size() && expression[call] == '(' && !member &&
            !(name[0] >= '0' && name[0] <= '9') &&
            !context.knowledge().isKnownFunction(name.toLower()) &&
            !(context.site() && definesFunction(*context.site(), QString::fromUtf8(name))))
            return name;
        // Jumps to the identifier's last byte, so the loop's ++i lands just after it.
        i = end - 1;
    }
    return {};
}

} // namespace

void checkUnknownFunction(CheckContext& context, const AttributeView& function)
{
    const QByteArray unknown = firstUnknownFunction(context, function.value);
    if (unknown.isEmpty())
        return;
    context.report(Rule::UnknownFunction, function.valueSpan, [&] {
        return Diagnostic{.message = u"function 调用的 "_s + context.decoded(unknown) +
                                     u"() 在 PHP 和 DedeCMS 里都没有定义：生成页面时 PHP "
                                     u"报致命错误，页面空白或生成失败。"
                                     u"请检查拼写，自定义函数写在 include/extend.func.php。"_s};
    });
}
