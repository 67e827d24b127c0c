#include "dedecms/rules/Rules.h"

using namespace Qt::Literals::StringLiterals;

const CheckRule& unclosedTagRule()
{
    static const CheckRule rule{
        Rule::UnclosedTag, "unclosed-tag", Severity::Error, u"开始标签以 } 结束却没有结束标签"_s,
        uR"txt(开始标签以 } 结束，但后面没有 {/dede:名称}；DedeCMS 一直读到后面第一个 /}（通常是别的标签的结尾），
把中间的文字和标签都当成它的内层模板：这段内容从页面上消失，被吞掉的标签也不执行。
内层模板里出现的字面 /} 也会让标签提前在那里结束。

例：<title>{dede:field.title}</title>{dede:global.cfg_webname/}
改：<title>{dede:field.title/}</title>{dede:global.cfg_webname/}；块标签请补上结束标签。)txt"_s};
    return rule;
}
