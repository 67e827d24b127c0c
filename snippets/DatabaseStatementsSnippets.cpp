#include "snippets/SnippetWindowData.h"

#include "dialogcore/MultiLineText.h"
#include "resources/templates/DatabaseStatementsTemplate.h"

using namespace Qt::Literals::StringLiterals;

// The database statements window: SQL for the CMS's command tool and two dede:sql blocks.
// The bounds in the statements differ from the captions on purpose; keep them.
const SnippetWindowData& databaseStatementsSnippets()
{
    using namespace DatabaseStatementsTemplate;

    // One source line per snippet line, however long.
    // clang-format off
    static const SnippetWindowData data{
        .key = u"sql"_s,
        .templateNumber = Number,
        .codeBoxId = CodeBox,
        .panes = {{Pane, u"/guding/jiaocheng.html"_s}},
        .choices = {
            // Uneven braces and trailing quotes are part of the text.
            {SiteStatistics, u"site-statistics"_s, snippetLines({
                uR"({dede:sql sql="select count(*) as c from dede_archives where channel=1"·共有文章：[field:c /]篇{/dede:sql})",
                uR"({dede:sql sql="select count(*) as c from dede_archives where channel=2"}·共有图集：[field:c /]个{/dede:sql}")",
                uR"({dede:sql sql="select count(*) as c from dede_archives where channel=3"}·共有软件：[field:c /]个{/dede:sql}")",
                uR"({dede:sql sql="select count(*) as c from dede_feedback"}·共有评论：[field:c /]条{/dede:sql}")",
                uR"({dede:sql sql="select count(mid) as c from dede_member"}·共有会员：[field:c /]名{/dede:sql}")",
                uR"({dede:sql sql="select sum(click) as c from dede_archives"·文章阅读：[field:c /]人次{/dede:sql}")",
                uR"({dede:sql sql="SELECT count( * ) AS c FROM dede_archives WHERE pubdate > UNIX_TIMESTAMP( CURDATE( ) ) "}今日更新：[field:c /]篇{/dede:sql})",
            })},
            {ClearKeywordLinks, u"clear-keyword-links"_s, u"update dede_archives set keywords=''"_s},
            {ResetCategoryIds, u"reset-category-ids"_s, u"ALTER TABLE `dede_arctype` AUTO_INCREMENT =1;"_s},
            {ResetArticleIds, u"reset-article-ids"_s, u"ALTER TABLE `dede_archives` AUTO_INCREMENT =1;"_s},
            // Text and image address replacement name a sample site: example.com is reserved for examples.
            {ReplaceText, u"replace-text"_s, u"update dede_addonarticle set body=replace(body,'示例网站 www.example.com','示例网站 example.com');"_s},
            {DeleteShortTitles, u"delete-short-titles"_s, snippetLines({
                u"DELETE FROM dede_addonarticle where aid in(select id from dede_archives where LENGTH(title)<10)",
                u"DELETE FROM dede_arctiny where id in(select id from dede_archives where LENGTH(title)<10)",
                u"DELETE FROM dede_archives where LENGTH(title)<10",
            })},
            {MakeDynamic, u"make-dynamic"_s, u"update dede_archives set ismake=-1"_s},
            {MakeStatic, u"make-static"_s, u"update dede_arctype set isdefault=-1"_s},
            {AssignMember, u"member-articles"_s, uR"({dede:sql sql="Select * from dede_archives where mid= '会员ID'"}<a href='/plus/view.php?aid=[field:id/]' target='_blank'>[field:title/]</a>{/dede:sql})"_s},
            {DeleteShortArticles, u"delete-short-articles"_s, snippetLines({
                u"DELETE FROM dede_arctiny where id in(select aid from dede_addonarticle where LENGTH(body)<50)",
                u"DELETE FROM dede_archives where id in(select aid from dede_addonarticle where LENGTH(body)<50)",
                u"DELETE FROM dede_addonarticle where LENGTH(body)<50",
            })},
            {DeleteIdRange, u"delete-id-range"_s, snippetLines({
                u"DELETE FROM dede_addonarticle where 15<aid and aid<30",
                u"DELETE FROM dede_arctiny where 15<id and id<30",
                u"DELETE FROM dede_archives where 15<id and id<30",
            })},
            {ReplaceImageAddress, u"replace-image-address"_s, uR"(update dede_addonarticle set body=replace(body,'src="src="http://example.com/img/','src="http://example.com/images/');)"_s},
            {DeleteArticles, u"delete-articles"_s, snippetLines({
                u"DELETE FROM dede_addonarticle",
                u"DELETE FROM dede_arctiny",
                u"DELETE FROM dede_archives",
            })},
        }};
    // clang-format on
    return data;
}
