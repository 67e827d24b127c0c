#include "snippets/SnippetWindowData.h"

#include "resources/templates/ListPageTagsTemplate.h"

using namespace Qt::Literals::StringLiterals;

// The list page tags window: single-line snippets for list page templates.
const SnippetWindowData& listPageTagsSnippets()
{
    using namespace ListPageTagsTemplate;

    static const SnippetWindowData data = [] {
        // The software, goods and general groups each offer these two fields; one text each
        // keeps the groups from drifting apart.
        const QString pubDate = u"[field:pubdate function=\"GetDateTimeMK(@me)\"/]"_s;
        const QString click = u"[field:click/]"_s;

        return SnippetWindowData{
            .templateNumber = Number,
            .codeBoxId = CodeBox,
            .panes = {{TopPane, u"/guding/index3.html"_s}, {BottomPane, u"/wawa/tinghua.html"_s}},
            .choices = {
                {UploadDate, pubDate},
                {RecommendationLevel, u"[field:softrank function=\"GetRankStar(@me)\"/]"_s},
                {SoftwareLanguage, u"[field:language/]"_s},
                {ViewCount, click},
                {ShelfDate, pubDate},
                {ProductPrice, u"[field:trueprice/]"_s},
                {ProductBrand, u"[field:brand/]"_s},
                {Popularity, click},
                {PublishTime, pubDate},
                {Clicks, click},
                {Rating, u"[field:scores/]"_s},
                {Summary, u"[field:description/]..."_s},
                {CurrentPosition, u"{dede:field name='position'/}"_s},
                {Thumbnail,
                 u"<img src='[field:litpic/]' alt='[field:title function='html2text(@me)'/]'/>"_s},
                {CurrentChannel,
                 u"<a href='{dede:field name='typeurl'/}'>{dede:field name='typename'/}</a>"_s},
                {Pagination,
                 u"{dede:pagelist listitem=\"info,index,end,pre,next,pageno\" listsize=\"5\"/}"_s},
                {ListTitle, u"{dede:field.title/}"_s},
                {ListKeywords, u"{dede:field name='keywords'/}"_s},
                {ListDescription, u"{dede:field name='description' function='html2text(@me)'/}"_s},
                {ListSeoTitle, u"{dede:field.seotitle /}"_s},
                {SiteCharset, u"{dede:global.cfg_soft_lang/}"_s},
                {RssFeed,
                 u"<a href=\"{dede:global.cfg_basehost/}/data/rss/"
                 u"{dede:field name='typeid'/}.xml\" target=\"_blank\">订阅此栏目RSS内容</a>"_s},
                // The comments differ in their spacing before "-->"; keep it as it is.
                {MemberCenter, u"{dede:global.cfg_memberurl/} <!-- /member/ -->"_s},
                {InstallFolder, u"{dede:global.cfg_cmsurl/} <!-- / -->"_s},
                {DataFolder, u"{dede:global.cfg_cmsurl/} <!-- /data/  -->"_s},
                {SiteAddress, u"{dede:global.cfg_cmsurl/} <!-- http://www.example.com  -->"_s},
                {TemplateFolder, u"{dede:global.cfg_templeturl/} <!-- /templets/  -->"_s},
                {TemplateFolderV56, u"{dede:global.cfg_templets_skin/} <!-- /templets/  -->"_s},
            }};
    }();
    return data;
}
