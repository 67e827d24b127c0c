/*
 * Builds, once per program run, the table the content page tags window is made from. It holds the
 * key "content", the template number and code box from ContentPageTagsTemplate, a single pane
 * paired with the page path /guding/zhuanqian.html, and the list of choices. Each choice pairs an
 * id from that template with a short key and the snippet text it stands for. The table is built on
 * the first call, and every later call returns a reference to that same const object, never a
 * fresh copy.
 */
#include "snippets/SnippetWindowData.h"

#include "dialogcore/MultiLineText.h"
#include "resources/templates/ContentPageTagsTemplate.h"

using namespace Qt::Literals::StringLiterals;

// The content page tags window: single-line snippets for content page templates. Only the
// bottom pane is navigated; the top pane stays blank.
const SnippetWindowData& contentPageTagsSnippets()
{
    using namespace ContentPageTagsTemplate;

    // An immediately invoked lambda lets the counter script be built once as a local and handed to
    // two choices, while the whole table stays one const static. C++ runs this initializer only on
    // the first call, and only once even when several threads make that call together.
    static const SnippetWindowData data = [] {
        // Article hits and goods popularity are the same counter script.
        const QString countScript = u"<script src=\"{dede:field name='phpurl'/}/count.php?view=yes"
                                    u"&aid={dede:field name='id'/}&mid={dede:field name='mid'/}\" "
                                    u"type='text/javascript' language=\"javascript\"></script>"_s;

        // Designated initializers must name members in the order SnippetWindowData declares them,
        // and any member left out is default-initialized. Clicks and GoodsPopularity both take
        // countScript, so editing that string changes both snippets.
        return SnippetWindowData{
            .key = u"content"_s,
            .templateNumber = Number,
            .codeBoxId = CodeBox,
            .panes = {{BottomPane, u"/guding/zhuanqian.html"_s}},
            .choices = {
                {Title, u"title"_s, u"{dede:field.title/}"_s},
                // The three date formats differ on purpose: "+MyDate", "MyDate" and 'y'.
                {PublishTime, u"publish-time"_s,
                 u"{dede:field.pubdate function=\"+MyDate('Y-m-d H:i',@me)\"/}"_s},
                {Source, u"source"_s, u"{dede:field.source/}"_s},
                {Author, u"author"_s, u"{dede:field.writer/}"_s},
                {Clicks, u"clicks"_s, countScript},
                {Summary, u"summary"_s, u"{dede:field.description/}"_s},
                {Body, u"body"_s, u"{dede:field.body/}"_s},
                {Pagination, u"pagination"_s, u"{dede:pagebreak/}"_s},
                {Tags, u"tags"_s,
                 u"{dede:tag row='8' sort='new' getall='0'} <a target=\"_blank\" "
                 u"href='[field:link/]'>[field:tag /]</a>{/dede:tag}"_s},
                {PreviousArticle, u"previous-article"_s, u"{dede:prenext get='pre'/}"_s},
                {NextArticle, u"next-article"_s, u"{dede:prenext get='next'/}"_s},
                {SoftwareType, u"software-type"_s, u"{dede:field.softtype/}"_s},
                {License, u"license"_s, u"{dede:field.accredit/}"_s},
                {SoftwareSize, u"software-size"_s, u"{dede:field.softsize/}"_s},
                {FileType, u"file-type"_s, u"{dede:field.filetype/}"_s},
                {Platform, u"platform"_s, u"{dede:field.os/}"_s},
                {SoftwareRank, u"software-rank"_s,
                 u"{dede:field.softrank function='GetRankStar(@me)'/}"_s},
                {DemoAddress, u"demo-address"_s, u"{dede:field.officialdemo/}"_s},
                {OfficialSite, u"official-site"_s, u"{dede:field.officialurl/}"_s},
                {Downloads, u"downloads"_s,
                 u"<script src=\"{dede:field.phpurl/}/disdls.php?aid={dede:field.id/}\" "
                 u"language=\"javascript\"></script>"_s},
                {SoftwareThumbnail, u"software-thumbnail"_s, u"{dede:field name='image'/}"_s},
                {SoftwareIntroduction, u"software-introduction"_s, u"{dede:field.introduce/}"_s},
                {UpdateTime, u"update-time"_s,
                 u"{dede:field.pubdate function=\"MyDate('Y-m-d H:i',@me)\"/}"_s},
                {DownloadAddress, u"download-address"_s, u"{dede:field name='softlinks'/}"_s},
                {SoftwareNotes, u"software-notes"_s, u"{dede:softmsg/}"_s},
                {SoftwareRating, u"software-rating"_s, u"{dede:field.goodpost/}"_s},
                {OriginalPrice, u"original-price"_s, u"{dede:field.price/}"_s},
                {DiscountPrice, u"discount-price"_s, u"{dede:field.trueprice/}"_s},
                {GoodsShelfDate, u"shelf-date"_s,
                 u"{dede:field.pubdate function=\"MyDate('y-m-d H:i',@me)\"/}"_s},
                {Brand, u"brand"_s, u"{dede:field.brand/}"_s},
                {Unit, u"unit"_s, u"{dede:field.units/}"_s},
                {GoodsPopularity, u"popularity"_s, countScript},
                {Buy, u"buy"_s,
                 u"<button type=\"submit\" name=\"button\" class=\"btn-2\">放入购物车</button>"_s},
                {Cart, u"cart"_s,
                 u"<a href=\"{dede:field name='phpurl'/}/car.php\" target=\"_blank\">查看购物车</a>"_s},
                {Favourite, u"favourite"_s,
                 u"<a href=\"{dede:field name='phpurl'/}/stow.php?aid={dede:field.id/}\" "
                 u"target=\"_blank\">收藏</a>"_s},
                {ReportError, u"report-error"_s,
                 u"<a href=\"{dede:field name='phpurl'/}/erraddsave.php?aid={dede:field.id/}"
                 u"&title={dede:field.title/}\" target=\"_blank\">挑错</a>"_s},
                {Recommend, u"recommend"_s,
                 u"<a href=\"{dede:field name='phpurl'/}/recommend.php?aid={dede:field.id/}\" "
                 u"target=\"_blank\">推荐</a>"_s},
            }};
    }();
    // The returned reference stays valid for the rest of the program because data is a
    // function-local static.
    return data;
}
