/*
 * Builds the content page tags window once and returns it on each call, using bare numeric ids.
 * Three group boxes hold article choices 1012 to 1022, download choices 1023 to 1037, and goods
 * choices 1038 to 1049 without 1040, which is the code box. Pane 1003 sits right of the first
 * group and pane 1050 along the bottom. Each entry gives id, kind, text, a {x, y, width, height}
 * rectangle and optional flags.
 */
#include "resources/templates/Templates.h"

using namespace Qt::Literals::StringLiterals;

// The content page tags window. The static note is the only group start; its group wraps past
// the end of the template, so the choices on both sides of it form one radio set. Pane 1003
// is never navigated.
const DialogTemplate& template138()
{
    // A function-local static, built on the first call with language-guarded initialization, so
    // concurrent first calls still create only one object. As a worked rectangle, the goods group
    // box starts at x 7 and is 478 wide, so it ends at 485, leaving 7 before the 492-wide edge.
    // Pane 1050 ends at 213 + 68 = 281, also 7 above the 288 height. Choices 1012 to 1037 come
    // before the group-start note and 1038 to 1049 after it.
    static const DialogTemplate t{
        .number = 138,
        .caption = u"内容页标签"_s,
        .width = 492,
        .height = 288,
        .fontFace = u"宋体"_s,
        .pointSize = 9,
        .windowStyles = ToolWindow,
        .menu = 0,
        .controls = {
            {kNoControlId, ControlKind::GroupBox, u"内页通用标签"_s, {7, 7, 212, 69}},
            {1012, ControlKind::AutoRadioButton, u"文章标题"_s, {14, 21, 48, 10}},
            {1013, ControlKind::AutoRadioButton, u"发表时间"_s, {67, 21, 48, 10}},
            {1014, ControlKind::AutoRadioButton, u"文章来源"_s, {121, 21, 48, 10}},
            {1015, ControlKind::AutoRadioButton, u"文章作者"_s, {174, 21, 48, 10}},
            {1016, ControlKind::AutoRadioButton, u"点击次数"_s, {121, 58, 48, 10}},
            {1017, ControlKind::AutoRadioButton, u"文章摘要"_s, {14, 39, 48, 10}},
            {1018, ControlKind::AutoRadioButton, u"文章主体"_s, {173, 39, 48, 10}},
            {1019, ControlKind::AutoRadioButton, u"内容分页"_s, {121, 40, 48, 10}},
            {1020, ControlKind::AutoRadioButton, u"tag标签"_s, {67, 39, 44, 10}},
            {1021, ControlKind::AutoRadioButton, u"上一篇"_s, {14, 56, 40, 10}},
            {1022, ControlKind::AutoRadioButton, u"下一篇"_s, {67, 57, 40, 10}},
            {1003, ControlKind::WebPane, {}, {224, 12, 259, 63}, TabStop},
            {kNoControlId, ControlKind::GroupBox, u"下载页标签"_s, {7, 79, 478, 43}},
            {1023, ControlKind::AutoRadioButton, u"软件类型"_s, {14, 92, 48, 10}},
            {1024, ControlKind::AutoRadioButton, u"授权方式"_s, {71, 92, 48, 10}},
            {1025, ControlKind::AutoRadioButton, u"软件大小"_s, {120, 92, 48, 10}},
            {1026, ControlKind::AutoRadioButton, u"文件类型"_s, {167, 92, 48, 10}},
            {1027, ControlKind::AutoRadioButton, u"运行环境"_s, {215, 92, 48, 10}},
            {1028, ControlKind::AutoRadioButton, u"软件等级"_s, {263, 92, 48, 10}},
            {1029, ControlKind::AutoRadioButton, u"演示地址"_s, {311, 92, 48, 10}},
            {1030, ControlKind::AutoRadioButton, u"官方网址"_s, {359, 91, 48, 10}},
            {1031, ControlKind::AutoRadioButton, u"下载次数"_s, {407, 91, 48, 10}},
            {1032, ControlKind::AutoRadioButton, u"软件缩略图"_s, {14, 106, 56, 10}},
            {1033, ControlKind::AutoRadioButton, u"软件介绍"_s, {71, 106, 48, 10}},
            {1034, ControlKind::AutoRadioButton, u"更新时间"_s, {119, 106, 48, 10}},
            {1035, ControlKind::AutoRadioButton, u"下载地址"_s, {167, 106, 48, 10}},
            {1036, ControlKind::AutoRadioButton, u"软件说明"_s, {215, 106, 48, 10}},
            {1037, ControlKind::AutoRadioButton, u"软件好评"_s, {263, 106, 48, 10}},
            // Single-line and borderless: long snippets scroll sideways, never wrap.
            {1040, ControlKind::Edit, {}, {7, 146, 478, 28}, AutoHScroll | TabStop},
            {kNoControlId,
             ControlKind::StaticText,
             u"代码查看部位（复制代码即可）："_s,
             {14, 130, 121, 8},
             GroupStart},
            {kNoControlId, ControlKind::GroupBox, u"商品页标签"_s, {7, 179, 478, 30}},
            {1038, ControlKind::AutoRadioButton, u"商品原价"_s, {14, 193, 48, 10}},
            {1039, ControlKind::AutoRadioButton, u"优惠价格"_s, {65, 193, 48, 10}},
            {1041, ControlKind::AutoRadioButton, u"上架日期"_s, {113, 193, 48, 10}},
            {1042, ControlKind::AutoRadioButton, u"品牌"_s, {162, 193, 32, 10}},
            {1043, ControlKind::AutoRadioButton, u"单位"_s, {194, 193, 32, 10}},
            {1044, ControlKind::AutoRadioButton, u"人气"_s, {225, 193, 32, 10}},
            {1045, ControlKind::AutoRadioButton, u"购买"_s, {257, 193, 32, 10}},
            {1046, ControlKind::AutoRadioButton, u"购物车"_s, {289, 193, 40, 10}},
            {1047, ControlKind::AutoRadioButton, u"收藏"_s, {329, 193, 32, 10}},
            {1048, ControlKind::AutoRadioButton, u"挑错"_s, {362, 193, 32, 10}},
            {1049, ControlKind::AutoRadioButton, u"推荐"_s, {394, 193, 32, 10}},
            {1050, ControlKind::WebPane, {}, {7, 213, 478, 68}, TabStop},
        }};
    // The reference stays valid for the program's life because the object has static storage
    // duration.
    return t;
}
