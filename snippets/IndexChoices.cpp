#include "snippets/SnippetWindowData.h"

using namespace Qt::Literals::StringLiterals;

// The home page tags window. It has no choice 1020.
const SnippetWindowData& indexData()
{
    // One source line per snippet line, however long.
    // clang-format off
    static const SnippetWindowData data{
        .templateNumber = 135,
        .codeBoxId = 1027,
        .panes = {{1003, u"/wawa/bingbing.html"_s}, {1043, u"/guding/index2.html"_s}},
        .choices = {
            {1012, u"{dede:global.cfg_webname/}"_s},
            {1013, u"{dede:global.cfg_keywords/}"_s},
            {1014, u"{dede:global.cfg_description/}"_s},
            {1015, u"{dede:global.cfg_powerby/}"_s},
            {1016, u"{dede:flink row='24' linktype = '2'/}"_s},
            {1017, u"{dede:global.cfg_beian/}"_s},
            {1018, uR"(<link rel="shortcut icon" href="favicon.ico">)"_s},
            // The third line keeps its stray closing quote.
            {1019, snippetLines({
                u"<li><a href='{dede:global.cfg_cmsurl/}/'><span>主页</span></a></li>",
                uR"({dede:channel type='top' row='10' currentstyle="<li class='hover'><a href='~typelink~' ~rel~><span>~typename~</span></a></li>"})",
                uR"(<li><a href='[field:typeurl/]' [field:rel/]><span>[field:typename/]</span></a></li>")",
                u"{/dede:channel}",
            })},
            {1021, u"热门标签:{dede:tag row='10' getall='1' sort='month'}<li><a href='[field:link/]'>[field:tag /]</a></li>{/dede:tag}"_s},
            {1022, u"{dede:global.cfg_cmsurl/}"_s},
        }};
    // clang-format on
    return data;
}
