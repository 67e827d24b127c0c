#include "snippets/SnippetWindowData.h"

#include "dialogcore/MultiLineText.h"
#include "resources/templates/HomePageTagsTemplate.h"

using namespace Qt::Literals::StringLiterals;

// The home page tags window. It has no choice numbered 1020.
const SnippetWindowData& homePageTagsSnippets()
{
    using namespace HomePageTagsTemplate;

    // One source line per snippet line, however long.
    // clang-format off
    static const SnippetWindowData data{
        .key = u"home"_s,
        .templateNumber = Number,
        .codeBoxId = CodeBox,
        .panes = {{BottomPane, u"/wawa/bingbing.html"_s}, {MiddlePane, u"/guding/index2.html"_s}},
        .choices = {
            {SiteName, u"site-name"_s, u"{dede:global.cfg_webname/}"_s},
            {DefaultKeywords, u"default-keywords"_s, u"{dede:global.cfg_keywords/}"_s},
            {SiteDescription, u"site-description"_s, u"{dede:global.cfg_description/}"_s},
            {Copyright, u"copyright"_s, u"{dede:global.cfg_powerby/}"_s},
            {FriendLinks, u"friend-links"_s, u"{dede:flink row='24' linktype = '2'/}"_s},
            {IcpRecord, u"icp-record"_s, u"{dede:global.cfg_beian/}"_s},
            {SiteIcon, u"site-icon"_s, uR"(<link rel="shortcut icon" href="favicon.ico">)"_s},
            // The third line keeps its stray closing quote.
            {Categories, u"categories"_s, snippetLines({
                u"<li><a href='{dede:global.cfg_cmsurl/}/'><span>主页</span></a></li>",
                uR"({dede:channel type='top' row='10' currentstyle="<li class='hover'><a href='~typelink~' ~rel~><span>~typename~</span></a></li>"})",
                uR"(<li><a href='[field:typeurl/]' [field:rel/]><span>[field:typename/]</span></a></li>")",
                u"{/dede:channel}",
            })},
            {PopularTags, u"popular-tags"_s, u"热门标签:{dede:tag row='10' getall='1' sort='month'}<li><a href='[field:link/]'>[field:tag /]</a></li>{/dede:tag}"_s},
            {SiteAddress, u"site-address"_s, u"{dede:global.cfg_cmsurl/}"_s},
        }};
    // clang-format on
    return data;
}
