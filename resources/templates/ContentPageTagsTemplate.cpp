/*
 * Builds the content page tags window once and returns that same object on each call. Three group
 * boxes hold the choices: article tags 1012 to 1022, download page tags 1023 to 1037, and goods
 * tags 1038 to 1049 with 1040 left out, since 1040 is the code box. A top pane sits to the right
 * of the first group (x 224, past its right edge at 7 + 212 = 219), and a bottom pane closes the
 * list. Each entry gives id, kind, text, a {x, y, width, height} rectangle and optional flags, and
 * every id is a value from the header's Control enum.
 */
#include "resources/templates/ContentPageTagsTemplate.h"

using namespace Qt::Literals::StringLiterals;

// The content page tags window. The static note is the only group start; its group wraps past
// the end of the template, so the choices on both sides of it form one radio set. The top
// pane is never navigated.
const DialogTemplate& ContentPageTagsTemplate::data()
{
    // A function-local static: the language builds it on the first call, with thread-safe
    // initialization, and every later call returns a reference to that one object rather than a
    // fresh copy. As a worked rectangle, the download group starts at x 7 and is 478 wide, so it
    // ends at 485 and leaves 7 before the 492-wide edge. Likewise the bottom pane ends at 213 + 68
    // = 281, which is 7 above the 288 height. Choices 1012 to 1037 come before the group-start
    // note and 1038 to 1049 after it.
    static const DialogTemplate t{
        .number = Number,
        .caption = u"内容页标签"_s,
        .width = 492,
        .height = 288,
        .fontFace = u"宋体"_s,
        .pointSize = 9,
        .windowStyles = ToolWindow,
        .menu = 0,
        .controls = {
            {kNoControlId, ControlKind::GroupBox, u"内页通用标签"_s, {7, 7, 212, 69}},
            {Title, ControlKind::AutoRadioButton, u"文章标题"_s, {14, 21, 48, 10}},
            {PublishTime, ControlKind::AutoRadioButton, u"发表时间"_s, {67, 21, 48, 10}},
            {Source, ControlKind::AutoRadioButton, u"文章来源"_s, {121, 21, 48, 10}},
            {Author, ControlKind::AutoRadioButton, u"文章作者"_s, {174, 21, 48, 10}},
            {Clicks, ControlKind::AutoRadioButton, u"点击次数"_s, {121, 58, 48, 10}},
            {Summary, ControlKind::AutoRadioButton, u"文章摘要"_s, {14, 39, 48, 10}},
            {Body, ControlKind::AutoRadioButton, u"文章主体"_s, {173, 39, 48, 10}},
            {Pagination, ControlKind::AutoRadioButton, u"内容分页"_s, {121, 40, 48, 10}},
            {Tags, ControlKind::AutoRadioButton, u"tag标签"_s, {67, 39, 44, 10}},
            {PreviousArticle, ControlKind::AutoRadioButton, u"上一篇"_s, {14, 56, 40, 10}},
            {NextArticle, ControlKind::AutoRadioButton, u"下一篇"_s, {67, 57, 40, 10}},
            {TopPane, ControlKind::WebPane, {}, {224, 12, 259, 63}, TabStop},
            {kNoControlId, ControlKind::GroupBox, u"下载页标签"_s, {7, 79, 478, 43}},
            {SoftwareType, ControlKind::AutoRadioButton, u"软件类型"_s, {14, 92, 48, 10}},
            {License, ControlKind::AutoRadioButton, u"授权方式"_s, {71, 92, 48, 10}},
            {SoftwareSize, ControlKind::AutoRadioButton, u"软件大小"_s, {120, 92, 48, 10}},
            {FileType, ControlKind::AutoRadioButton, u"文件类型"_s, {167, 92, 48, 10}},
            {Platform, ControlKind::AutoRadioButton, u"运行环境"_s, {215, 92, 48, 10}},
            {SoftwareRank, ControlKind::AutoRadioButton, u"软件等级"_s, {263, 92, 48, 10}},
            {DemoAddress, ControlKind::AutoRadioButton, u"演示地址"_s, {311, 92, 48, 10}},
            {OfficialSite, ControlKind::AutoRadioButton, u"官方网址"_s, {359, 91, 48, 10}},
            {Downloads, ControlKind::AutoRadioButton, u"下载次数"_s, {407, 91, 48, 10}},
            {SoftwareThumbnail, ControlKind::AutoRadioButton, u"软件缩略图"_s, {14, 106, 56, 10}},
            {SoftwareIntroduction, ControlKind::AutoRadioButton, u"软件介绍"_s, {71, 106, 48, 10}},
            {UpdateTime, ControlKind::AutoRadioButton, u"更新时间"_s, {119, 106, 48, 10}},
            {DownloadAddress, ControlKind::AutoRadioButton, u"下载地址"_s, {167, 106, 48, 10}},
            {SoftwareNotes, ControlKind::AutoRadioButton, u"软件说明"_s, {215, 106, 48, 10}},
            {SoftwareRating, ControlKind::AutoRadioButton, u"软件好评"_s, {263, 106, 48, 10}},
            // Single-line and borderless: long snippets scroll sideways, never wrap.
            {CodeBox, ControlKind::Edit, {}, {7, 146, 478, 28}, AutoHScroll | TabStop},
            {kNoControlId,
             ControlKind::StaticText,
             u"代码查看部位（复制代码即可）："_s,
             {14, 130, 121, 8},
             GroupStart},
            {kNoControlId, ControlKind::GroupBox, u"商品页标签"_s, {7, 179, 478, 30}},
            {OriginalPrice, ControlKind::AutoRadioButton, u"商品原价"_s, {14, 193, 48, 10}},
            {DiscountPrice, ControlKind::AutoRadioButton, u"优惠价格"_s, {65, 193, 48, 10}},
            {GoodsShelfDate, ControlKind::AutoRadioButton, u"上架日期"_s, {113, 193, 48, 10}},
            {Brand, ControlKind::AutoRadioButton, u"品牌"_s, {162, 193, 32, 10}},
            {Unit, ControlKind::AutoRadioButton, u"单位"_s, {194, 193, 32, 10}},
            {GoodsPopularity, ControlKind::AutoRadioButton, u"人气"_s, {225, 193, 32, 10}},
            {Buy, ControlKind::AutoRadioButton, u"购买"_s, {257, 193, 32, 10}},
            {Cart, ControlKind::AutoRadioButton, u"购物车"_s, {289, 193, 40, 10}},
            {Favourite, ControlKind::AutoRadioButton, u"收藏"_s, {329, 193, 32, 10}},
            {ReportError, ControlKind::AutoRadioButton, u"挑错"_s, {362, 193, 32, 10}},
            {Recommend, ControlKind::AutoRadioButton, u"推荐"_s, {394, 193, 32, 10}},
            {BottomPane, ControlKind::WebPane, {}, {7, 213, 478, 68}, TabStop},
        }};
    // The reference stays valid for the whole run because the object has static storage duration.
    return t;
}
