/*
 * Builds, on the first call, the table for template 138. It names code box 1040 and a single pane,
 * 1050, paired with the page path /guding/zhuanqian.html. Its choices are numbered from 1012 to
 * 1049, each paired with the snippet text it stands for. The numbers skip 1040, the number the
 * code box uses. Every later call returns a reference to the same const object.
 */
#include "snippets/SnippetWindowData.h"

using namespace Qt::Literals::StringLiterals;

// The content page tags window: single-line snippets for content page templates. Only the
// bottom pane is navigated; pane 1003 stays blank.
const SnippetWindowData& inClassData()
{
    // An immediately invoked lambda lets the counter script be built once as a local and given to
    // choices 1016 and 1044, while the table stays one const static. The language runs this
    // initializer once, on the first call, even under concurrent callers.
    static const SnippetWindowData data = [] {
        // Article hits and goods popularity are the same counter script.
        const QString countScript = u"<script src=\"{dede:field name='phpurl'/}/count.php?view=yes"
                                    u"&aid={dede:field name='id'/}&mid={dede:field name='mid'/}\" "
                                    u"type='text/javascript' language=\"javascript\"></script>"_s;

        // Named members must keep the order SnippetWindowData declares them in, or the code does
        // not compile. Members left out are default-initialized.
        return SnippetWindowData{
            .templateNumber = 138,
            .codeBoxId = 1040,
            .panes = {{1050, u"/guding/zhuanqian.html"_s}},
            .choices = {
                {1012, u"{dede:field.title/}"_s},
                // The three date formats differ on purpose: "+MyDate", "MyDate" and 'y'.
                {1013, u"{dede:field.pubdate function=\"+MyDate('Y-m-d H:i',@me)\"/}"_s},
                {1014, u"{dede:field.source/}"_s},
                {1015, u"{dede:field.writer/}"_s},
                {1016, countScript},
                {1017, u"{dede:field.description/}"_s},
                {1018, u"{dede:field.body/}"_s},
                {1019, u"{dede:pagebreak/}"_s},
                {1020, u"{dede:tag row='8' sort='new' getall='0'} <a target=\"_blank\" "
                       u"href='[field:link/]'>[field:tag /]</a>{/dede:tag}"_s},
                {1021, u"{dede:prenext get='pre'/}"_s},
                {1022, u"{dede:prenext get='next'/}"_s},
                {1023, u"{dede:field.softtype/}"_s},
                {1024, u"{dede:field.accredit/}"_s},
                {1025, u"{dede:field.softsize/}"_s},
                {1026, u"{dede:field.filetype/}"_s},
                {1027, u"{dede:field.os/}"_s},
                {1028, u"{dede:field.softrank function='GetRankStar(@me)'/}"_s},
                {1029, u"{dede:field.officialdemo/}"_s},
                {1030, u"{dede:field.officialurl/}"_s},
                {1031, u"<script src=\"{dede:field.phpurl/}/disdls.php?aid={dede:field.id/}\" "
                       u"language=\"javascript\"></script>"_s},
                {1032, u"{dede:field name='image'/}"_s},
                {1033, u"{dede:field.introduce/}"_s},
                {1034, u"{dede:field.pubdate function=\"MyDate('Y-m-d H:i',@me)\"/}"_s},
                {1035, u"{dede:field name='softlinks'/}"_s},
                {1036, u"{dede:softmsg/}"_s},
                {1037, u"{dede:field.goodpost/}"_s},
                {1038, u"{dede:field.price/}"_s},
                {1039, u"{dede:field.trueprice/}"_s},
                {1041, u"{dede:field.pubdate function=\"MyDate('y-m-d H:i',@me)\"/}"_s},
                {1042, u"{dede:field.brand/}"_s},
                {1043, u"{dede:field.units/}"_s},
                {1044, countScript},
                {1045,
                 u"<button type=\"submit\" name=\"button\" class=\"btn-2\">放入购物车</button>"_s},
                {1046,
                 u"<a href=\"{dede:field name='phpurl'/}/car.php\" target=\"_blank\">查看购物车</a>"_s},
                {1047, u"<a href=\"{dede:field name='phpurl'/}/stow.php?aid={dede:field.id/}\" "
                       u"target=\"_blank\">收藏</a>"_s},
                {1048, u"<a href=\"{dede:field name='phpurl'/}/erraddsave.php?aid={dede:field.id/}"
                       u"&title={dede:field.title/}\" target=\"_blank\">挑错</a>"_s},
                {1049,
                 u"<a href=\"{dede:field name='phpurl'/}/recommend.php?aid={dede:field.id/}\" "
                 u"target=\"_blank\">推荐</a>"_s},
            }};
    }();
    // Returning a reference is sound here because data is a function-local static that lives until
    // the program ends.
    return data;
}
