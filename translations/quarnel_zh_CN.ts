<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>CommandLine</name>
    <message>
        <source>Usage: Quarnel [--list | --show KEY | --arclist [OPTION]... | --export vscode|html] [-o FILE] | --check FILE|DIR... | --lsp  (--help tells more)</source>
        <translation>用法：Quarnel [--list | --show KEY | --arclist [选项]... | --export vscode|html] [-o FILE] | --check 文件|文件夹... | --lsp  (--help 查看详细说明)</translation>
    </message>
    <message>
        <source>cannot write to standard output</source>
        <translation>无法写入标准输出</translation>
    </message>
    <message>
        <source>cannot write %1: %2</source>
        <translation>无法写入 %1：%2</translation>
    </message>
    <message>
        <source>no snippet is called &quot;%1&quot;</source>
        <translation>没有名为“%1”的代码片段</translation>
    </message>
    <message>
        <source>no snippet is called &quot;%1&quot;; the closest are:</source>
        <translation>没有名为“%1”的代码片段；最接近的是：</translation>
    </message>
    <message>
        <source>&quot;%1&quot; names several snippets; say which one:</source>
        <translation>“%1”对应多个代码片段；请指明是哪一个：</translation>
    </message>
    <message>
        <source>unexpected argument &quot;%1&quot;</source>
        <translation>多余的参数“%1”</translation>
    </message>
    <message>
        <source>%1 is given twice</source>
        <translation>%1 给出了两次</translation>
    </message>
    <message>
        <source>say what to do: --list, --show, --arclist, --export, --check or --lsp</source>
        <translation>请指定要做什么：--list、--show、--arclist、--export、--check 或 --lsp</translation>
    </message>
    <message>
        <source>%1 and %2 do not go together</source>
        <translation>%1 和 %2 不能同时使用</translation>
    </message>
    <message>
        <source>%1 does not go with %2</source>
        <translation>%1 不能与 %2 一起使用</translation>
    </message>
    <message>
        <source>-o needs a file name</source>
        <translation>-o 需要一个文件名</translation>
    </message>
    <message>
        <source>no export format &quot;%1&quot;: choose vscode or html</source>
        <translation>没有“%1”导出格式：请选择 vscode 或 html</translation>
    </message>
    <message>
        <source>the windows cannot open: QT_QPA_PLATFORM=%1 names no platform that can start here</source>
        <translation>无法打开窗口：QT_QPA_PLATFORM=%1 指定的平台在此都无法启动</translation>
    </message>
    <message>
        <source>the windows need a display, but DISPLAY, WAYLAND_DISPLAY and QT_QPA_PLATFORM are all unset (%1 --help lists what works without one)</source>
        <translation>窗口需要显示器，但 DISPLAY、WAYLAND_DISPLAY 和 QT_QPA_PLATFORM 都未设置 (%1 --help 列出无需显示器即可使用的功能)</translation>
    </message>
    <message>
        <source>the windows cannot open: no display answers at %1</source>
        <translation>无法打开窗口：%1 处没有显示器应答</translation>
    </message>
    <message>
        <source>cannot find its own folder: /proc/self/exe cannot be read</source>
        <translation>找不到自身所在的文件夹：无法读取 /proc/self/exe</translation>
    </message>
    <message>
        <source>%1 is in neither %2 nor %3</source>
        <translation>%1 既不在 %2 中，也不在 %3 中</translation>
    </message>
    <message>
        <source>cannot load its windows: %1</source>
        <translation>无法加载窗口：%1</translation>
    </message>
    <message>
        <source>no rule is called &quot;%1&quot;; the rules are: %2</source>
        <translation>没有名为“%1”的规则；可用的规则有：%2</translation>
    </message>
    <message>
        <source>--explain takes a rule code and nothing else</source>
        <translation>--explain 只接受一个规则代码</translation>
    </message>
    <message>
        <source>no format &quot;%1&quot;: choose text or json</source>
        <translation>没有“%1”格式：请选 text 或 json</translation>
    </message>
    <message>
        <source>no severity &quot;%1&quot;: choose error or warning</source>
        <translation>没有“%1”级别：请选 error 或 warning</translation>
    </message>
    <message>
        <source>no encoding &quot;%1&quot;: choose utf-8 or gbk</source>
        <translation>没有“%1”编码：请选 utf-8 或 gbk</translation>
    </message>
    <message>
        <source>--check needs a file or a folder</source>
        <translation>--check 需要一个文件或文件夹</translation>
    </message>
    <message>
        <source>cannot read %1: %2</source>
        <translation>无法读取 %1：%2</translation>
    </message>
    <message>
        <source>%1: not valid %2; not checked</source>
        <translation>%1：不是有效的 %2，未检查</translation>
    </message>
    <message>
        <source>%1: neither UTF-8 nor GBK/GB18030; not checked</source>
        <translation>%1：既不是 UTF-8 也不是 GBK/GB18030，未检查</translation>
    </message>
    <message>
        <source>Usage: Quarnel --check [--format text|json] [--severity error|warning] [--encoding utf-8|gbk] [--fix] [--max-diagnostics N] [--no-config] [--no-inline-config] [--site DIR] [--no-database] FILE|DIR...  or  Quarnel --explain CODE</source>
        <translation>用法：Quarnel --check [--format text|json] [--severity error|warning] [--encoding utf-8|gbk] [--fix] [--max-diagnostics N] [--no-config] [--no-inline-config] [--site 文件夹] [--no-database] 文件|文件夹...  或  Quarnel --explain 代码</translation>
    </message>
    <message>
        <source>%1: %2 text, which DedeCMS does not read (save it as UTF-8 or GBK); not checked</source>
        <translation>%1：%2 文本，DedeCMS 读不了（请另存为 UTF-8 或 GBK），未检查</translation>
    </message>
    <message>
        <source>cannot rewrite %1: %2</source>
        <translation>无法改写 %1：%2</translation>
    </message>
    <message>
        <source>it leads outside the checked folder, to %1; left as it is</source>
        <translation>它指向所检查的文件夹之外的 %1，保持原样</translation>
    </message>
    <message>
        <source>it has %1 hard links; left as it is</source>
        <translation>它有 %1 个硬链接，保持原样</translation>
    </message>
    <message>
        <source>%1: %2 more not shown (--max-diagnostics %3)</source>
        <translation>%1：另有 %2 个问题未显示（--max-diagnostics %3）</translation>
    </message>
    <message>
        <source>files checked: %1, errors: %2, warnings: %3</source>
        <translation>已检查文件：%1，错误：%2，警告：%3</translation>
    </message>
    <message>
        <source>--max-diagnostics takes a number, 0 for no limit</source>
        <translation>--max-diagnostics 需要一个数字，0 表示不限</translation>
    </message>
    <message>
        <source>a link; ignored</source>
        <translation>是一个链接，已忽略</translation>
    </message>
    <message>
        <source>cannot be read: %1; ignored</source>
        <translation>无法读取：%1，已忽略</translation>
    </message>
    <message>
        <source>not a regular file; ignored</source>
        <translation>不是普通文件，已忽略</translation>
    </message>
    <message>
        <source>owned by another user; ignored</source>
        <translation>属于另一个用户，已忽略</translation>
    </message>
    <message>
        <source>in a folder anyone may write; ignored</source>
        <translation>所在文件夹任何人都可写，已忽略</translation>
    </message>
    <message>
        <source>larger than 64 KiB; ignored</source>
        <translation>大于 64 KiB，已忽略</translation>
    </message>
    <message>
        <source>expected {&quot;disable&quot;: [&quot;CODE&quot;, ...], &quot;site&quot;: &quot;DIR&quot;}; no rule switched off, no site named</source>
        <translation>应为 {&quot;disable&quot;: [&quot;代码&quot;, ...], &quot;site&quot;: &quot;文件夹&quot;}，没有关闭任何规则，也没有指定站点</translation>
    </message>
    <message>
        <source>no rule is called &quot;%1&quot;; no rule switched off</source>
        <translation>没有名为“%1”的规则，没有关闭任何规则</translation>
    </message>
    <message>
        <source>Usage: Quarnel [OPTION]...

DedeCMS template tags and database statements, by kind of page. Without options Quarnel
opens its windows; with one of these it answers here, without a display.

  --list             every snippet, one a line: window caption, choice caption and key,
                     separated by tabs
  --show KEY         one snippet, exactly, with LF line breaks. KEY as --list shows it
                     (content/1012), as window key and name (content/title), as window
                     caption or key and choice caption (&quot;内容页标签/文章标题&quot;), or as
                     the choice caption alone (&quot;文章标题&quot;) where no other choice has it
  --arclist          an article-list tag block, as the generator window makes it from:
    --channel TEXT     %1
    --attribute TEXT   %2
    --order TEXT       %3
    --row N            number of records, as typed
    --titlelen N       title length, as typed
  --crlf             with --show or --arclist: CRLF line breaks, as in the windows
  --export vscode    every snippet as a VS Code snippets file, typed as dede-...
  --export html      every snippet on one printable page with search and copy buttons
  -o FILE            write to FILE instead of standard output; an existing FILE
                     is replaced only once the whole text is written
  --check FILE|DIR...  check DedeCMS templates (each .htm/.html below a folder) as DedeCMS
                     reads them: one line per problem, path:line:column: 错误|警告: what
                     DedeCMS does and how to fix it [code]; then a summary line.
                     Only regular files up to 128 MiB are read
    --format json      one JSON array instead, an object per file
    --severity error   errors only
    --encoding NAME    utf-8 or gbk instead of deciding by the bytes
    --fix              apply the fixes that are certain, say each, then report what is
                       left; a file is rewritten only if it is still as it was read
    --max-diagnostics N  at most N problems a file (default 1000, 0: all)
    --no-config        ignore .quarnel-check.json files
    --no-inline-config ignore &lt;!-- quarnel-disable ... --&gt; comments
    --site DIR         judge against the DedeCMS site at or above DIR (by default the
                       site above each template, or the one &quot;site&quot; names in
                       .quarnel-check.json): its models, fields, categories, flags,
                       settings, functions and tags
    --no-database      the site's files only
  --explain CODE     what a rule of --check means and how to fix what it reports
  --lsp              a DedeCMS language server for editors, on standard input and output
    --max-message MIB  the largest message it takes, in MiB (8 unless given)
    --site DIR         judge against the DedeCMS site at or above DIR, as --check does (by
                       default the site above each document, or the one &quot;site&quot; names in
                       .quarnel-check.json)
  --site-info [DIR]  what Quarnel reads from the DedeCMS site at or above DIR (by default
                     the current folder): models, categories, flags, settings, functions
                     and tags, from its files and its database; it never writes to them
    --no-database      the site's files only
  --help             show this help
  --version          show the version

Exit status: 0 done; 1 the windows need a display and there is none, or --check found
problems; 2 a usage error, an unknown key, a file that could not be read or an output
that could not be written.
</source>
        <translation>用法：Quarnel [选项]...

按页面类型整理的 DedeCMS 模板标签和数据库语句。不带选项时 Quarnel 打开窗口；
带下列选项之一时在终端作答，无需显示器。

  --list             列出全部代码片段，每行一个：窗口标题、选项标题和键，以制表符分隔
  --show KEY         原样输出一个代码片段，换行为 LF。KEY 可以是 --list 列出的键
                     (content/1012)、窗口键和名称 (content/title)、窗口标题或窗口键
                     加选项标题 (&quot;内容页标签/文章标题&quot;)，或者没有其他选项同名时
                     单独的选项标题 (&quot;文章标题&quot;)
  --arclist          输出文章列表标签块，与生成器窗口的结果相同，依据：
    --channel TEXT     %1
    --attribute TEXT   %2
    --order TEXT       %3
    --row N            记录条数，按输入原样使用
    --titlelen N       标题长度，按输入原样使用
  --crlf             与 --show 或 --arclist 一起使用：换行为 CRLF，与窗口中相同
  --export vscode    全部代码片段导出为 VS Code 代码片段文件，以 dede-... 触发
  --export html      全部代码片段导出为一页可打印的网页，带搜索和复制按钮
  -o FILE            写入 FILE 而不是标准输出；已有的 FILE 在全部内容写完后才被替换
  --check FILE|DIR...  按 DedeCMS 的读法检查模板（文件夹则检查其下每个 .htm/.html）：
                     每个问题一行，路径:行:列: 错误|警告: DedeCMS 会怎样处理、如何改正 [代码]；
                     最后一行是汇总。只读取不超过 128 MiB 的普通文件
    --format json      改为输出一个 JSON 数组，每个文件一个对象
    --severity error   只显示错误
    --encoding NAME    指定 utf-8 或 gbk，而不是按字节判断
    --fix              先应用确定无误的修正并逐条说明，再报告剩下的问题；
                       文件只有在仍与读取时相同时才会被改写
    --max-diagnostics N  每个文件最多显示 N 个问题（默认 1000，0：全部）
    --no-config        不读取 .quarnel-check.json 文件
    --no-inline-config 不理会 &lt;!-- quarnel-disable ... --&gt; 注释
    --site DIR         按 DIR 所在的 DedeCMS 站点检查（默认为每个模板所在的站点，或
                       .quarnel-check.json 里 &quot;site&quot; 指定的站点）：它的模型、字段、
                       栏目、属性、系统参数、函数和标签
    --no-database      只读站点文件，不连数据库
  --explain CODE     说明 --check 的一条规则的含义和改法
  --lsp              在标准输入输出上运行供编辑器使用的 DedeCMS 语言服务器
    --max-message MIB  单条消息的上限，单位 MiB（默认 8）
    --site DIR         与 --check 一样，按 DIR 所在的 DedeCMS 站点判断（默认为每个文档所在的
                       站点，或 .quarnel-check.json 里 &quot;site&quot; 指定的站点）
  --site-info [DIR]  显示 Quarnel 从 DIR（默认为当前文件夹）所在的 DedeCMS 站点读到的
                     模型、栏目、属性、系统参数、函数和标签，来自站点文件和数据库；
                     只读不写
    --no-database      只读站点文件，不连数据库
  --help             显示本帮助
  --version          显示版本

退出状态：0 完成；1 窗口需要显示器而没有可用的显示器，或 --check 发现问题；
2 用法错误、未知的键、无法读取的文件或无法写入输出。
</translation>
    </message>
    <message>
        <source>no new file can be made in its folder: %1</source>
        <translation>无法在它所在的文件夹中新建文件：%1</translation>
    </message>
    <message>
        <source>its owner and group cannot be kept: %1</source>
        <translation>无法保留它的所有者和组：%1</translation>
    </message>
    <message>
        <source>its extended attributes cannot be kept: %1</source>
        <translation>无法保留它的扩展属性：%1</translation>
    </message>
    <message>
        <source>its permissions cannot be kept</source>
        <translation>无法保留它的权限</translation>
    </message>
    <message>
        <source>it changed after it was read (saved, replaced or made a link); left as it is</source>
        <translation>读取之后它已被改动（保存、替换或换成链接），保持原样</translation>
    </message>
    <message>
        <source>a folder</source>
        <translation>文件夹</translation>
    </message>
    <message>
        <source>a named pipe</source>
        <translation>命名管道</translation>
    </message>
    <message>
        <source>a device</source>
        <translation>设备</translation>
    </message>
    <message>
        <source>a socket</source>
        <translation>套接字</translation>
    </message>
    <message>
        <source>not a regular file</source>
        <translation>不是普通文件</translation>
    </message>
    <message>
        <source>a link to nothing that can be read: %1</source>
        <translation>链接指向的东西无法读取：%1</translation>
    </message>
    <message>
        <source>%1, not a regular file; not read</source>
        <translation>%1，不是普通文件，未读取</translation>
    </message>
    <message>
        <source>larger than %1 MiB; not read</source>
        <translation>大于 %1 MiB，未读取</translation>
    </message>
    <message>
        <source>--site-info takes one folder at most</source>
        <translation>--site-info 最多接受一个文件夹</translation>
    </message>
    <message>
        <source>no DedeCMS site at or above %1 (a site&apos;s folder holds include/common.inc.php and data/common.inc.php)</source>
        <translation>%1 及其上级文件夹中没有 DedeCMS 站点（站点文件夹中应有 include/common.inc.php 和 data/common.inc.php）</translation>
    </message>
    <message>
        <source>site %1: %2; checked with what its files say</source>
        <translation>站点 %1：%2；按站点文件里的信息检查</translation>
    </message>
    <message>
        <source>--max-message takes a number of MiB from 1 to %1</source>
        <translation>--max-message 需要 1 到 %1 之间的 MiB 数</translation>
    </message>
</context>
</TS>
