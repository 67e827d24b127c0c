#include "snippets/SnippetWindowData.h"

#include "dialogcore/MultiLineText.h"
#include "resources/templates/HotTagsTemplate.h"

using namespace Qt::Literals::StringLiterals;

// The hot tags window. Spaces at the ends of lines are part of the snippets.
const SnippetWindowData& hotTagsSnippets()
{
    using namespace HotTagsTemplate;

    // One source line per snippet line, however long.
    // clang-format off
    static const SnippetWindowData data{
        .key = u"hot"_s,
        .templateNumber = Number,
        .codeBoxId = CodeBox,
        .panes = {{Pane, u"/guding/moban.html"_s}},
        .choices = {
            {SubcategoriesTag, u"subcategories"_s, snippetLines({
                u"{dede:channelartlist typeid='3,3'}",
                uR"(<a href="{dede:field name='typeurl'/}">{dede:field name='typename'/}</a>)",
                u"<hr><!-- 这里我们加一个横线，已区分顶级栏目、子栏目，此处为注释文字，可以删除-->",
                u"{dede:channel type='son' noself='yes'}",
                uR"(<a href="[field:typelink/]">[field:typename/]</a><br />)",
                u"{/dede:channel}",
                u"{/dede:channelartlist}",
            })},
            {QuestionsTag, u"questions"_s, snippetLines({
                u"{dede:ask row='6' qtype='new' tid='0' titlelen='24'}",
                u"<dd>",
                uR"(<span class="tclass">[<a href='[field:typeurl/]'>[field:tidname/]</a>]</span>)",
                uR"(<span class="tlink"><a href="[field:url/]">[field:title/]</a></span>)",
                u"</dd>",
                u"{/dede:ask}",
            })},
            {SpecialTopicsTag, u"special-topics"_s, snippetLines({
                u"给出三种调用方式，可以解决全部页面的调用（首页、一级、二级、单页、内容页均有适合的）",
                u"第一： {dede:arclist flag='c' type='spec' titlelen=40 row=10 orderby=pubdate}",
                u"第二： {dede:arclist flag='c' channelid='-1' typeid='1,2,3,4,5,200,202' type='spec' titlelen=40 row=10 orderby=pubdate} ",
                u"第三： {dede:arclist getall='1' flag='c' channelid='-1' typeid='1,2,3,4,5,200,202' type='spec' titlelen=40 orderby=pubdate row=2 limit='0,2'}",
            })},
            {PicturesTag, u"pictures"_s, snippetLines({
                u"1.<a href='[field:arcurl /]'><img src='[field:litpic/]' border='0' width='' height=''></a>",
                u"",
                u"2.[field:imglink /]",
                u"",
                u"3.<a href='[field:arcurl /]'> [field:image/]</a>",
            })},
            {RelatedArticlesTag, u"related-articles"_s, snippetLines({
                u"{dede:likearticle row='' col='' titlelen='' infolen=''}",
                u"<a href='[field:arcurl/]'>[field:title/]</a>",
                u"{/dede:likearticle}",
            })},
            {ProductPricesTag, u"product-prices"_s, snippetLines({
                u"{dede:arclist  addfields='jinqiu'  channelid='6'   typeid=8 row=10  orderby='pubdate' }",
                u"本站价格:[field:paiming/]",
                u"市场价格:[field:price/]",
                u"{/dede:arclist}",
            })},
            {PageUrlTag, u"page-url"_s, u"{dede:field name='arcurl'/}"_s},
            {NavigationTag, u"navigation"_s, snippetLines({
                u" <A href='{dede:global.cfg_cmsurl/}/'>首页</A>",
                u" {dede:channel type='top' row='10' }",
                uR"( <A href="[field:typeurl/]" >[field:typename/]</A>)",
                u"{/dede:channel} ",
            })},
            {FriendLinksTag, u"friend-links"_s, snippetLines({
                u"基本语法：",
                u"{dede:flink row='24' type='text' linktype='2' typeid='0' /} ",
                u"",
                u"或",
                uR"({dede:flink row='24' type='image' titlelen="24" typeid="0"})",
                u"底层标签 [field:link /]",
                u"{/dede:flink}",
            })},
            // Backslashes of a file path; the quote marks are full-width.
            {VerticalFriendLinksFix, u"vertical-friend-links"_s, uR"(找到include\taglib\flink.lib.php文件将if(trim($ctag->GetInnerText())==”) $innertext = “<li>[field:link /]</li>”;中的<li>和</li>去掉)"_s},
        }};
    // clang-format on
    return data;
}
