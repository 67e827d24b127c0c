#include "dedecms/rules/Rules.h"

using namespace Qt::Literals::StringLiterals;

const CheckRule& missingEndTagRule()
{
    static const CheckRule rule{Rule::MissingEndTag, "missing-end-tag", Severity::Error,
                                u"标签没有结束"_s,
                                uR"txt(标签后面既没有它的结束标签 {/dede:名称}，也没有任何 /}。
DedeCMS 在页面上输出“Tag Character postion 位置, '名称' Error！”，并从这里停止解析：
之后的所有标签都原样输出，不再执行。

例：{dede:arclist row=10}<li>[field:title/]</li>
改：在内层模板后补上 {/dede:arclist}；不需要内层模板时写成 {dede:arclist row=10/}。
注意结束标签要和开始标签的名称一字不差（大小写、点号后的部分都算）。)txt"_s};
    return rule;
}
