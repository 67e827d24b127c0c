/*
 * Builds, once, the constant data behind CShopClass: template 136, code box 1040, panes 1003 then
 * 1041 in navigation order, and one snippet per radio choice, with ids 1012 through 1039. It uses
 * bare numeric ids instead of named constants and sets no window key.
 */
#include "snippets/SnippetWindowData.h"

using namespace Qt::Literals::StringLiterals;

// The list page tags window: single-line snippets for list page templates.
const SnippetWindowData& shopClassData()
{
    // Initialised on the first call only, through the lambda; later calls return the same object.
    static const SnippetWindowData data = [] {
        // The software, goods and general groups each offer these two fields; one text each
        // keeps the groups from drifting apart.
        const QString pubDate = u"[field:pubdate function=\"GetDateTimeMK(@me)\"/]"_s;
        // Choices 1012, 1016 and 1020 share pubDate, and 1015, 1019 and 1021 share click.
        const QString click = u"[field:click/]"_s;

        // The numbers must match the controls of dialog template 136: 28 choices, 1012 to 1039
        // without gaps, sit between pane 1003 and code box 1040.
        return SnippetWindowData{
            .templateNumber = 136,
            .codeBoxId = 1040,
            .panes = {{1003, u"/guding/index3.html"_s}, {1041, u"/wawa/tinghua.html"_s}},
            .choices = {
                {1012, pubDate},
                {1013, u"[field:softrank function=\"GetRankStar(@me)\"/]"_s},
                {1014, u"[field:language/]"_s},
                {1015, click},
                {1016, pubDate},
                {1017, u"[field:trueprice/]"_s},
                {1018, u"[field:brand/]"_s},
                {1019, click},
                {1020, pubDate},
                {1021, click},
                {1022, u"[field:scores/]"_s},
                {1023, u"[field:description/]..."_s},
                {1024, u"{dede:field name='position'/}"_s},
                {1025,
                 u"<img src='[field:litpic/]' alt='[field:title function='html2text(@me)'/]'/>"_s},
                {1026,
                 u"<a href='{dede:field name='typeurl'/}'>{dede:field name='typename'/}</a>"_s},
                {1027,
                 u"{dede:pagelist listitem=\"info,index,end,pre,next,pageno\" listsize=\"5\"/}"_s},
                {1028, u"{dede:field.title/}"_s},
                {1029, u"{dede:field name='keywords'/}"_s},
                {1030, u"{dede:field name='description' function='html2text(@me)'/}"_s},
                {1031, u"{dede:field.seotitle /}"_s},
                {1032, u"{dede:global.cfg_soft_lang/}"_s},
                {1033,
                 u"<a href=\"{dede:global.cfg_basehost/}/data/rss/"
                 u"{dede:field name='typeid'/}.xml\" target=\"_blank\">订阅此栏目RSS内容</a>"_s},
                // The comments differ in their spacing before "-->"; keep it as it is.
                {1034, u"{dede:global.cfg_memberurl/} <!-- /member/ -->"_s},
                {1035, u"{dede:global.cfg_cmsurl/} <!-- / -->"_s},
                {1036, u"{dede:global.cfg_cmsurl/} <!-- /data/  -->"_s},
                {1037, u"{dede:global.cfg_cmsurl/} <!-- http://www.example.com  -->"_s},
                {1038, u"{dede:global.cfg_templeturl/} <!-- /templets/  -->"_s},
                {1039, u"{dede:global.cfg_templets_skin/} <!-- /templets/  -->"_s},
            }};
    }();
    // Callers hold a reference to this static object, which lives until the program exits.
    return data;
}
