#include "snippets/SnippetWindowData.h"

using namespace Qt::Literals::StringLiterals;

// The database statements window: SQL for the CMS's command tool and two dede:sql blocks.
// The bounds in the statements differ from the captions on purpose; keep them.
const SnippetWindowData& accessClassData()
{
    // One source line per snippet line, however long.
    // clang-format off
    static const SnippetWindowData data{
        .templateNumber = 140,
        .codeBoxId = 1027,
        .panes = {{1003, u"/guding/jiaocheng.html"_s}},
        .choices = {
            // Uneven braces and trailing quotes are part of the text.
            {1012, snippetLines({
                uR"({dede:sql sql="select count(*) as c from dede_archives where channel=1"·共有文章：[field:c /]篇{/dede:sql})",
                uR"({dede:sql sql="select count(*) as c from dede_archives where channel=2"}·共有图集：[field:c /]个{/dede:sql}")",
                uR"({dede:sql sql="select count(*) as c from dede_archives where channel=3"}·共有软件：[field:c /]个{/dede:sql}")",
                uR"({dede:sql sql="select count(*) as c from dede_feedback"}·共有评论：[field:c /]条{/dede:sql}")",
                uR"({dede:sql sql="select count(mid) as c from dede_member"}·共有会员：[field:c /]名{/dede:sql}")",
                uR"({dede:sql sql="select sum(click) as c from dede_archives"·文章阅读：[field:c /]人次{/dede:sql}")",
                uR"({dede:sql sql="SELECT count( * ) AS c FROM dede_archives WHERE pubdate > UNIX_TIMESTAMP( CURDATE( ) ) "}今日更新：[field:c /]篇{/dede:sql})",
            })},
            {1013, u"update dede_archives set keywords=''"_s},
            {1014, u"ALTER TABLE `dede_arctype` AUTO_INCREMENT =1;"_s},
            {1015, u"ALTER TABLE `dede_archives` AUTO_INCREMENT =1;"_s},
            // 1016 and 1023 name a sample site: example.com is reserved for examples.
            {1016, u"update dede_addonarticle set body=replace(body,'示例网站 www.example.com','示例网站 example.com');"_s},
            {1017, snippetLines({
                u"DELETE FROM dede_addonarticle where aid in(select id from dede_archives where LENGTH(title)<10)",
                u"DELETE FROM dede_arctiny where id in(select id from dede_archives where LENGTH(title)<10)",
                u"DELETE FROM dede_archives where LENGTH(title)<10",
            })},
            {1018, u"update dede_archives set ismake=-1"_s},
            {1019, u"update dede_arctype set isdefault=-1"_s},
            {1020, uR"({dede:sql sql="Select * from dede_archives where mid= '会员ID'"}<a href='/plus/view.php?aid=[field:id/]' target='_blank'>[field:title/]</a>{/dede:sql})"_s},
            {1021, snippetLines({
                u"DELETE FROM dede_arctiny where id in(select aid from dede_addonarticle where LENGTH(body)<50)",
                u"DELETE FROM dede_archives where id in(select aid from dede_addonarticle where LENGTH(body)<50)",
                u"DELETE FROM dede_addonarticle where LENGTH(body)<50",
            })},
            {1022, snippetLines({
                u"DELETE FROM dede_addonarticle where 15<aid and aid<30",
                u"DELETE FROM dede_arctiny where 15<id and id<30",
                u"DELETE FROM dede_archives where 15<id and id<30",
            })},
            {1023, uR"(update dede_addonarticle set body=replace(body,'src="src="http://example.com/img/','src="http://example.com/images/');)"_s},
            {1024, snippetLines({
                u"DELETE FROM dede_addonarticle",
                u"DELETE FROM dede_arctiny",
                u"DELETE FROM dede_archives",
            })},
        }};
    // clang-format on
    return data;
}
