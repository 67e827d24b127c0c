#include "dedecms/CheckRules.h"

using namespace Qt::Literals::StringLiterals;

const QList<CheckRule>& checkRules()
{
    static const QList<CheckRule> rules{
        {"missing-end-tag", Severity::Error, u"标签没有结束"_s,
         uR"txt(标签后面既没有它的结束标签 {/dede:名称}，也没有任何 /}。
DedeCMS 在页面上输出“Tag Character postion 位置, '名称' Error！”，并从这里停止解析：
之后的所有标签都原样输出，不再执行。

例：{dede:arclist row=10}<li>[field:title/]</li>
改：在内层模板后补上 {/dede:arclist}；不需要内层模板时写成 {dede:arclist row=10/}。
注意结束标签要和开始标签的名称一字不差（大小写、点号后的部分都算）。)txt"_s},
        {"empty-tag-name", Severity::Error, u"{dede: 后面没有标签名"_s,
         uR"txt(“{dede:”后面紧跟的是空格、/ 或 }，标签名为空。
DedeCMS 遇到它就悄悄停止解析（不输出任何提示），后面的标签都原样出现在页面上。

例：{dede: arclist row=5/}
改：{dede:arclist row=5/}（冒号后不能有空格）。)txt"_s},
        {"stray-end-tag", Severity::Error, u"多余的结束标签"_s,
         uR"txt(结束标签 {/dede:名称} 前面没有对应的开始标签（或开始标签已经用 /} 结束）。
DedeCMS 把它当普通文字原样输出到页面上。常见原因：开始标签写成了 {dede:名称 .../}，
或开始标签的大小写、名称和结束标签不一致。

例：{dede:arclist row=5/}<li>[field:title/]</li>{/dede:arclist}
改：{dede:arclist row=5}<li>[field:title/]</li>{/dede:arclist})txt"_s},
        {"missing-brace", Severity::Error, u"开始标签缺少 }"_s,
         uR"txt(开始标签的属性后面少了 }，DedeCMS 把后面的文字（HTML、[field:] 标签、别的标签）
都当成属性读进去：单标签会吞掉后面的内容，块标签的内层模板变成空的（改用默认模板或不输出）。

例：{dede:sql sql="select count(*) as c from dede_archives"·共有：[field:c/]篇{/dede:sql}
改：{dede:sql sql="select count(*) as c from dede_archives"}·共有：[field:c/]篇{/dede:sql})txt"_s},
        {"unclosed-tag", Severity::Error, u"开始标签以 } 结束却没有结束标签"_s,
         uR"txt(开始标签以 } 结束，但后面没有 {/dede:名称}；DedeCMS 一直读到后面第一个 /}（通常是别的标签的结尾），
把中间的文字和标签都当成它的内层模板：这段内容从页面上消失，被吞掉的标签也不执行。
内层模板里出现的字面 /} 也会让标签提前在那里结束。

例：<title>{dede:field.title}</title>{dede:global.cfg_webname/}
改：<title>{dede:field.title/}</title>{dede:global.cfg_webname/}；块标签请补上结束标签。)txt"_s},
        {"unknown-tag", Severity::Warning, u"DedeCMS 没有这个标签"_s,
         uR"txt(DedeCMS V5.7 的标签库和页面类都不认识这个标签名（或它只用在栏目字段数据里），
标签在页面上输出为空。常见原因是拼写错误。

例：{dede:arclsit row=5/}
改：{dede:arclist row=5/}。可用的标签见 Quarnel --list。)txt"_s},
        {"unknown-attribute", Severity::Warning, u"标签不读取这个属性"_s,
         uR"txt(这个标签的代码从不读取该属性，写了也没有任何效果。常见原因：拼写错误、从别的标签抄来的属性，
或前一个属性少了“=值”，使两个词被读成一个属性名（如 flag row=5 被读成属性“flag row”）。
属性名只有在后面跟着 = 时才转成小写。

例：{dede:channel type='son' noself='yes'}…{/dede:channel}
改：删掉 noself，或换成这个标签读取的属性。)txt"_s},
        {"bad-value", Severity::Warning, u"属性值不在可选值里"_s,
         uR"txt(这个属性只认几个固定的值（排序方式 orderby、属性字母 flag、栏目类型 type 等），
其他值不会报错，而是被忽略或按默认方式处理，结果和预期不同。

例：{dede:arclist orderby='date'/}（不认识 date，按 sortrank 排序）
改：{dede:arclist orderby='pubdate'/}。可选值见提示。)txt"_s},
        {"empty-value", Severity::Warning, u"属性值为空，默认值不再生效"_s,
         uR"txt(属性写成了空值（如 row=''）。DedeCMS 只在属性没写时才用默认值，写了空值就把空值直接用进
查询或计算，例如 LIMIT 后面为空的查询出错，整个标签什么也不输出。

例：{dede:likearticle row='' titlelen=''}…{/dede:likearticle}
改：写上数值，或删掉这个属性以使用默认值。)txt"_s},
        {"unknown-field", Severity::Warning, u"外层标签不提供这个字段"_s,
         uR"txt(内层模板里的 [field:名称/] 由外层的循环标签按名称填入；外层标签不提供这个名称时输出为空。
常见原因是拼写错误或把别的标签的字段抄了过来。arclist 的附加表字段要用 addfields 和 channelid 指定。

例：{dede:arclist}[field:url/]{/dede:arclist}
改：{dede:arclist}[field:arcurl/]{/dede:arclist})txt"_s},
        {"self-closed-block", Severity::Warning, u"块标签用 /} 结束"_s,
         uR"txt(这个标签需要内层模板，却写成了 /} 结束的单标签；或开始标签以 /} 结尾，后面又有结束标签，
DedeCMS 于是把 / 读进最后一个属性的值里（如 row='5/'）。

例：{dede:sql sql='select ...'/}，{dede:arclist row=5/}<li>[field:title/]</li>{/dede:arclist}
改：{dede:sql sql='select ...'}[field:title/]{/dede:sql}，{dede:arclist row=5}…{/dede:arclist})txt"_s},
        {"unknown-function", Severity::Warning, u"function 调用了未定义的函数"_s,
         uR"txt(function 属性里的表达式由 PHP 执行；调用 PHP 和 DedeCMS 都没有定义的函数会让页面出现致命错误
（生成失败或空白）。函数名不区分大小写。

例：[field:pubdate function="MyDat('Y-m-d',@me)"/]
改：[field:pubdate function="MyDate('Y-m-d',@me)"/]。自定义函数请写在 include/extend.func.php。)txt"_s},
        {"signed-function", Severity::Warning, u"function 表达式以 + 或 - 开头"_s,
         uR"txt(DedeCMS 执行“值 = 表达式;”。表达式以 + 或 - 开头时 PHP 把结果转成数字：
日期“2024-05-01 10:20”变成 2024，文字变成 0（0 又被当作空值不输出）。

例：{dede:field.pubdate function="+MyDate('Y-m-d H:i',@me)"/}
改：{dede:field.pubdate function="MyDate('Y-m-d H:i',@me)"/})txt"_s},
        {"unpaired-quote", Severity::Warning, u"属性引号没有配对"_s,
         uR"txt(属性值的引号没有在属性里闭合：DedeCMS 把后面所有属性都读进这个值，后面的属性全部丢失。
引号里的 } 同样会截断属性：DedeCMS 在第一个没有反斜杠的 } 处结束属性，引号里 } 后面的部分变成内层模板。

例：{dede:arclist titlelen='30 row=5}…{/dede:arclist}
改：{dede:arclist titlelen='30' row=5}…{/dede:arclist}。值里需要 } 时请改写表达式避开它。)txt"_s},
        {"ignored-tag", Severity::Warning, u"标签被 DedeCMS 忽略"_s,
         uR"txt(标签的属性部分为空、标签名为空（如 {dede:.title/}），或属性部分超过 1024 字节。
DedeCMS 不执行这个标签，它的源码原样留在页面上。

改：写出标签名；很长的 function 表达式请写成 include/extend.func.php 里的函数再调用。)txt"_s},
        {"nested-tag", Severity::Warning, u"循环标签的内层模板里有 {dede:} 标签"_s,
         uR"txt(除 channelartlist、flinktype 外，循环标签的内层模板只按 [field:] 解析，里面的 {dede:...}
不会执行，而是原样输出在每一行里。

例：{dede:arclist}<li>{dede:field.title/}</li>{/dede:arclist}
改：{dede:arclist}<li>[field:title/]</li>{/dede:arclist})txt"_s},
        {"gbk-byte", Severity::Warning, u"GBK 汉字的第二个字节被当作标签符号"_s,
         uR"txt(GBK 模板里有些汉字（如 淺 揮 潁）的第二个字节正好是 \ [ ] { } 之一。DedeCMS 按字节解析，
在属性里会把它当作反斜杠或括号：值被截断，或后面的引号被“转义”。

改：换一个字，或把模板存成 UTF-8。)txt"_s},
    };
    return rules;
}

const CheckRule* findCheckRule(QByteArrayView code)
{
    for (const CheckRule& rule : checkRules())
        if (rule.code == code)
            return &rule;
    return nullptr;
}
