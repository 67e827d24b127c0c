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
        {"stray-end-tag", Severity::Warning, u"多余的结束标签"_s,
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
         uR"txt(DedeCMS V5.7 的标签库和页面类都不实现这个标签名（或它只用在栏目字段数据里），
标签在页面上输出为空。常见原因是拼写错误。站点自己在 include/taglib/ 里加的标签无法从模板判断。

例：{dede:arclsit row=5/}
改：{dede:arclist row=5/}。可用的标签见 Quarnel --list。)txt"_s},
        {"unknown-attribute", Severity::Warning, u"标签不读取这个属性"_s,
         uR"txt(这个标签的代码从不读取该属性，写了也没有任何效果。常见原因：拼写错误、从别的标签抄来的属性，
或前一个属性少了“=值”，使两个词被读成一个属性名（如 flag row=5 被读成属性“flag row”）。
属性名只有在后面跟着 = 时才转成小写。

例：{dede:channel type='son' noself='yes'}…{/dede:channel}
改：删掉 noself，或换成这个标签读取的属性。)txt"_s},
        {"bad-value", Severity::Warning, u"属性值不在可选值里"_s,
         uR"txt(这个属性只认几个固定的值（排序方式 orderby、属性字母 flag、栏目类型 type 等）。
DedeCMS 比较的方式各不相同：有的区分大小写，有的不区分，有的只要值里含有这个词就算
（arclist 的 type='image.' 有效），逗号分隔的列表不去掉空格（flag='h, c' 里的“ c”不是 c）。
值不在里面时，按属性不同，DedeCMS 会：忽略它按默认值处理；找不到内容，整个标签为空；
把它原样拼进 SQL，查询出错，标签什么也不输出。提示里说明是哪一种。
同一个属性在不同页面上认的值也不同（如 {dede:list orderby='sortrank'} 只在 TAG 列表页有效），
模板文件名决定它是哪种页面。

例：{dede:arclist orderby='date'/}（不认识 date，按默认排序）
改：{dede:arclist orderby='pubdate'/}。可选值见提示。)txt"_s},
        {"empty-value", Severity::Warning, u"属性值为空，标签不输出"_s,
         uR"txt(大多数属性写成空值时 DedeCMS 按默认值处理，但有的空值会被直接用进查询：
likearticle 的 row=''（LIMIT 后面为空）让查询出错，整个标签什么也不输出。

例：{dede:likearticle row='' titlelen=''}…{/dede:likearticle}（titlelen='' 无害）
改：写上条数，或删掉 row 以使用默认值。)txt"_s},
        {"not-on-page", Severity::Warning, u"这种页面不执行这个标签、属性或字段"_s,
         uR"txt(每种页面（首页、栏目列表页、文档页、TAG 页、搜索页……）由不同的页面类生成，
它们执行的标签、读取的属性和 {dede:field} 提供的字段各不相同。模板的文件名决定它是哪种页面
（index.htm 首页，list_*.htm 栏目列表，article_*.htm 文档页，search.htm 搜索页……），
不属于这些名字的模板按所有页面判断，只有哪种页面都不执行时才提示。
页面不执行的标签和不提供的字段输出为空，不读取的属性没有效果。

例：栏目列表页 list_article.htm 里的 {dede:field name='typeurl'/}（列表页没有 typeurl，输出为空）
改：列表页用 {dede:type}<a href="[field:typelink/]">…</a>{/dede:type} 或 {dede:field name='typeid'/} 等它有的字段。)txt"_s},
        {"not-a-number", Severity::Warning, u"要写数字的属性不是数字"_s,
         uR"txt(这个属性的值被原样拼进 SQL 语句（如 LIMIT 的条数、栏目 ID 列表），写成“5条”、“html”这样的
文字时 SQL 出错，整个标签什么也不输出。

例：{dede:arclist row='5条' typeid='html'/}
改：{dede:arclist row='5' typeid='3'/})txt"_s},
        {"chinese-quote", Severity::Warning, u"属性值用了中文引号"_s,
         uR"txt(DedeCMS 只认英文引号 ' 和 "。写成中文引号“5”时，引号本身也成了值的一部分：数字变成了
“5”这样的文字（拼进 SQL 时查询出错），可选值对不上。

例：{dede:arclist row=“5”/}
改：{dede:arclist row='5'/}（--fix 会替换成英文引号）)txt"_s},
        {"unknown-addfield", Severity::Warning, u"addfields 里的字段不在模型附加表里"_s,
         uR"txt(arclist 的 addfields 指定从频道模型附加表里多取哪些字段；名字不在这个模型的附加表里时
SQL 出错，整个列表什么也不输出。默认模型（文章 1、图集 2、软件 3、商品 6、分类信息 -8 等）
的字段可以核对，自定义模型的字段只有站点的数据库知道，不检查。

例：{dede:arclist channelid='6' addfields='jinqiu'}…{/dede:arclist}（商品模型没有 jinqiu）
改：addfields='price,trueprice'，或在后台给模型添加这个字段。)txt"_s},
        {"charset-mismatch", Severity::Warning, u"meta 声明的编码和文件编码不一致"_s,
         uR"txt(DedeCMS 把模板的字节原样输出，浏览器按 <meta charset> 解码。文件存成 UTF-8 而 meta 写
gb2312（或者反过来）时，页面上的中文全是乱码。

例：UTF-8 文件里的 <meta charset="gb2312">
改：让 meta 和文件编码一致（改 meta，或用编辑器把文件另存为对应编码）。)txt"_s},
        {"unknown-rule-code", Severity::Warning, u"quarnel- 注释里的规则代码不存在"_s,
         uR"txt(<!-- quarnel-disable 代码 -->、<!-- quarnel-enable 代码 --> 和
<!-- quarnel-disable-next-line 代码 --> 里写的代码不是任何规则的代码（多半是拼错了），
这个代码什么也不关掉。只有 HTML 注释算数：写在属性值里或 <script> 里的同样文字不起作用。

例：<!-- quarnel-disable unknown-atribute -->
改：<!-- quarnel-disable unknown-attribute -->。所有代码见 Quarnel --explain。)txt"_s},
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
