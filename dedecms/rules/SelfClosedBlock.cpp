#include "dedecms/rules/Rules.h"

using namespace Qt::Literals::StringLiterals;

const CheckRule& selfClosedBlockRule()
{
    static const CheckRule rule{
        Rule::SelfClosedBlock, "self-closed-block", Severity::Warning, u"块标签用 /} 结束"_s,
        uR"txt(这个标签需要内层模板，却写成了 /} 结束的单标签；或开始标签以 /} 结尾，后面又有结束标签，
DedeCMS 于是把 / 读进最后一个属性的值里（如 row='5/'）。

例：{dede:sql sql='select ...'/}，{dede:arclist row=5/}<li>[field:title/]</li>{/dede:arclist}
改：{dede:sql sql='select ...'}[field:title/]{/dede:sql}，{dede:arclist row=5}…{/dede:arclist})txt"_s};
    return rule;
}
