#include "dedecms/rules/Rules.h"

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
