/*
 * Builds the home page tags window once and returns it on each call, using bare numeric ids. It
 * holds choices 1012 to 1019, 1021 and 1022, code box 1027, and panes 1003 and 1043.
 */
#include "resources/templates/Templates.h"

using namespace Qt::Literals::StringLiterals;

// The home page tags window.
const DialogTemplate& template135()
{
    // The code box combines MultiLine with AutoVScroll, AutoHScroll and a vertical scroll bar. The
    // panes are listed with 1003 (y 219, ending at 287) before 1043 (y 129, ending at 212), the
    // reverse of their screen order. Adding a 7-unit margin to 287 gives the 294 height.
    static const DialogTemplate t{
        .number = 135,
        .caption = u"织梦首页标签"_s,
        .width = 375,
        .height = 294,
        .fontFace = u"宋体"_s,
        .pointSize = 10,
        .windowStyles = MaximizeBox | ToolWindow,
        .controls = {
            {kNoControlId, ControlKind::GroupBox, u"代码生成框"_s, {7, 7, 361, 118}},
            {1012, ControlKind::AutoRadioButton, u"网站名称"_s, {11, 20, 46, 10}},
            {1013, ControlKind::AutoRadioButton, u"默认关键字"_s, {56, 20, 53, 10}},
            {1014, ControlKind::AutoRadioButton, u"站点描述"_s, {109, 20, 46, 10}},
            {1015, ControlKind::AutoRadioButton, u"网站版权"_s, {156, 20, 46, 10}},
            {1016, ControlKind::AutoRadioButton, u"友情链接"_s, {202, 21, 41, 10}},
            {1017, ControlKind::AutoRadioButton, u"网站备案"_s, {245, 20, 41, 10}},
            {1018, ControlKind::AutoRadioButton, u"站点ico图标"_s, {11, 38, 53, 10}},
            {1019, ControlKind::AutoRadioButton, u"栏目分类"_s, {68, 38, 43, 10}},
            {1021, ControlKind::AutoRadioButton, u"热门tag标签"_s, {289, 21, 59, 10}},
            {1027,
             ControlKind::Edit,
             {},
             {13, 68, 342, 49},
             MultiLine | AutoVScroll | AutoHScroll | VScrollBar | Border | TabStop},
            // The only group start; its group wraps round the template, so 1022 after it
            // still shares one radio set with the choices before it.
            {kNoControlId, ControlKind::StaticText, u"代码生成："_s, {14, 53, 38, 8}, GroupStart},
            {1022, ControlKind::AutoRadioButton, u"网站地址"_s, {112, 38, 41, 10}},
            {1003, ControlKind::WebPane, {}, {7, 219, 361, 68}, TabStop},
            {1043, ControlKind::WebPane, {}, {7, 129, 361, 83}, TabStop},
        }};
    // Every caller receives this same static.
    return t;
}
