/*
 * Builds the home page tags window once and returns it on each call. It holds ten tag choices, a
 * multi-line code box inside the top group box, and two web panes stacked beneath it. Every id
 * comes from the header's Control enum.
 */
#include "resources/templates/HomePageTagsTemplate.h"

using namespace Qt::Literals::StringLiterals;

// The home page tags window.
const DialogTemplate& HomePageTagsTemplate::data()
{
    // The panes are listed bottom first. BottomPane (y 219, 68 high, ending at 287) comes before
    // MiddlePane (y 129, ending at 212), although on screen the middle pane is the higher one. The
    // bottom margin works out to 294 - 287 = 7. The frame also allows maximizing.
    static const DialogTemplate t{
        .number = Number,
        .caption = u"织梦首页标签"_s,
        .width = 375,
        .height = 294,
        .fontFace = u"宋体"_s,
        .pointSize = 10,
        .windowStyles = MaximizeBox | ToolWindow,
        .controls = {
            {kNoControlId, ControlKind::GroupBox, u"代码生成框"_s, {7, 7, 361, 118}},
            {SiteName, ControlKind::AutoRadioButton, u"网站名称"_s, {11, 20, 46, 10}},
            {DefaultKeywords, ControlKind::AutoRadioButton, u"默认关键字"_s, {56, 20, 53, 10}},
            {SiteDescription, ControlKind::AutoRadioButton, u"站点描述"_s, {109, 20, 46, 10}},
            {Copyright, ControlKind::AutoRadioButton, u"网站版权"_s, {156, 20, 46, 10}},
            {FriendLinks, ControlKind::AutoRadioButton, u"友情链接"_s, {202, 21, 41, 10}},
            {IcpRecord, ControlKind::AutoRadioButton, u"网站备案"_s, {245, 20, 41, 10}},
            {SiteIcon, ControlKind::AutoRadioButton, u"站点ico图标"_s, {11, 38, 53, 10}},
            {Categories, ControlKind::AutoRadioButton, u"栏目分类"_s, {68, 38, 43, 10}},
            {PopularTags, ControlKind::AutoRadioButton, u"热门tag标签"_s, {289, 21, 59, 10}},
            {CodeBox,
             ControlKind::Edit,
             {},
             {13, 68, 342, 49},
             MultiLine | AutoHScroll | VScrollBar | Border | TabStop},
            // The only group start; its group wraps round the template, so the site address after
            // it still shares one radio set with the choices before it.
            {kNoControlId, ControlKind::StaticText, u"代码生成："_s, {14, 53, 38, 8}, GroupStart},
            {SiteAddress, ControlKind::AutoRadioButton, u"网站地址"_s, {112, 38, 41, 10}},
            {BottomPane, ControlKind::WebPane, {}, {7, 219, 361, 68}, TabStop},
            {MiddlePane, ControlKind::WebPane, {}, {7, 129, 361, 83}, TabStop},
        }};
    // Each caller receives this same static instance.
    return t;
}
