/*
 * Builds, once, the constant description of the list page tags window, which the header lists as
 * template 136: its key, template number, code box, the two panes it navigates and the snippet
 * each radio choice puts into the code box. Every id comes from ListPageTagsTemplate, and every
 * caller gets the same object by reference.
 */
#include "snippets/SnippetWindowData.h"

#include "dialogcore/MultiLineText.h"
#include "resources/templates/ListPageTagsTemplate.h"

using namespace Qt::Literals::StringLiterals;

// The list page tags window: single-line snippets for list page templates.
const SnippetWindowData& listPageTagsSnippets()
{
    using namespace ListPageTagsTemplate;

    // A function-local static set by an immediately invoked lambda: C++ runs the initialisation
    // once, on the first call, and concurrent first calls wait for it. The two shared strings
    // below exist only while that lambda runs.
    static const SnippetWindowData data = [] {
        // The software, goods and general groups each offer these two fields; one text each
        // keeps the groups from drifting apart.
        const QString pubDate = u"[field:pubdate function=\"GetDateTimeMK(@me)\"/]"_s;
        // Upload date, shelf date and publish time all take pubDate, and view count, popularity
        // and clicks all take click: three choices per text.
        const QString click = u"[field:click/]"_s;

        // Designated initialisers must follow the member order of SnippetWindowData (key,
        // templateNumber, codeBoxId, panes, choices), or the code does not compile. Panes are
        // listed in navigation order. Each choice name must stay ASCII and unique in this window,
        // as the header requires for the catalogue.
        return SnippetWindowData{
            .key = u"list"_s,
            .templateNumber = Number,
            .codeBoxId = CodeBox,
            .panes = {{TopPane, u"/guding/index3.html"_s}, {BottomPane, u"/wawa/tinghua.html"_s}},
            .choices = {
                {UploadDate, u"upload-date"_s, pubDate},
                {RecommendationLevel, u"recommendation-level"_s,
                 u"[field:softrank function=\"GetRankStar(@me)\"/]"_s},
                {SoftwareLanguage, u"software-language"_s, u"[field:language/]"_s},
                {ViewCount, u"view-count"_s, click},
                {ShelfDate, u"shelf-date"_s, pubDate},
                {ProductPrice, u"product-price"_s, u"[field:trueprice/]"_s},
                {ProductBrand, u"product-brand"_s, u"[field:brand/]"_s},
                {Popularity, u"popularity"_s, click},
                {PublishTime, u"publish-time"_s, pubDate},
                {Clicks, u"clicks"_s, click},
                {Rating, u"rating"_s, u"[field:scores/]"_s},
                {Summary, u"summary"_s, u"[field:description/]..."_s},
                {CurrentPosition, u"current-position"_s, u"{dede:field name='position'/}"_s},
                {Thumbnail, u"thumbnail"_s,
                 u"<img src='[field:litpic/]' alt='[field:title function='html2text(@me)'/]'/>"_s},
                {CurrentChannel, u"current-channel"_s,
                 u"<a href='{dede:field name='typeurl'/}'>{dede:field name='typename'/}</a>"_s},
                {Pagination, u"pagination"_s,
                 u"{dede:pagelist listitem=\"info,index,end,pre,next,pageno\" listsize=\"5\"/}"_s},
                {ListTitle, u"title"_s, u"{dede:field.title/}"_s},
                {ListKeywords, u"keywords"_s, u"{dede:field name='keywords'/}"_s},
                {ListDescription, u"description"_s,
                 u"{dede:field name='description' function='html2text(@me)'/}"_s},
                {ListSeoTitle, u"seo-title"_s, u"{dede:field.seotitle /}"_s},
                {SiteCharset, u"charset"_s, u"{dede:global.cfg_soft_lang/}"_s},
                {RssFeed, u"rss-feed"_s,
                 u"<a href=\"{dede:global.cfg_basehost/}/data/rss/"
                 u"{dede:field name='typeid'/}.xml\" target=\"_blank\">订阅此栏目RSS内容</a>"_s},
                // The comments differ in their spacing before "-->"; keep it as it is.
                {MemberCenter, u"member-center"_s,
                 u"{dede:global.cfg_memberurl/} <!-- /member/ -->"_s},
                {InstallFolder, u"install-folder"_s, u"{dede:global.cfg_cmsurl/} <!-- / -->"_s},
                {DataFolder, u"data-folder"_s, u"{dede:global.cfg_cmsurl/} <!-- /data/  -->"_s},
                {SiteAddress, u"site-address"_s,
                 u"{dede:global.cfg_cmsurl/} <!-- http://www.example.com  -->"_s},
                {TemplateFolder, u"template-folder"_s,
                 u"{dede:global.cfg_templeturl/} <!-- /templets/  -->"_s},
                {TemplateFolderV56, u"template-folder-v56"_s,
                 u"{dede:global.cfg_templets_skin/} <!-- /templets/  -->"_s},
            }};
    }();
    // The reference is to the static object, so callers may keep it, or pointers into its choices,
    // for the rest of the program.
    return data;
}
