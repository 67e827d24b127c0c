#include "dedecms/rules/Rules.h"

using namespace Qt::Literals::StringLiterals;

const CheckRule& notOnPageRule()
{
    static const CheckRule rule{
        Rule::NotOnPage, "not-on-page", Severity::Warning,
        u"这种页面不执行这个标签或没有这个字段"_s,
        uR"txt(每种页面（首页、栏目列表页、文档页、TAG 页、搜索页……）由不同的页面类生成，
它们执行的标签和 {dede:field} 提供的字段各不相同。模板的文件名决定它是哪种页面
（index.htm 首页，list_*.htm 栏目列表，article_*.htm 文档页，search.htm 搜索页……），
不属于这些名字的模板按所有页面判断，只有哪种页面都不执行时才提示。
页面不执行的标签（如文档页里的 {dede:pagelist}）和页面没有的字段输出为空。

例：栏目列表页 list_article.htm 里的 {dede:field name='typeurl'/}（列表页没有 typeurl，输出为空）
改：列表页用 {dede:type}<a href="[field:typelink/]">…</a>{/dede:type} 或 {dede:field name='typeid'/} 等它有的字段。)txt"_s};
    return rule;
}
