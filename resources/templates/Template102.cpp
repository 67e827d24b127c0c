/*
 * Builds the main window once and returns it on each call. It holds a banner pane at the top, a
 * row of four buttons, and a group box of seven tag-window buttons beside a right pane, followed
 * by a bottom pane. Controls use bare numeric ids.
 */
#include "resources/templates/Templates.h"

using namespace Qt::Literals::StringLiterals;

// The main window.
const DialogTemplate& template102()
{
    // Every button and pane carries TabStop except pane 1043. The banner 1041 is drawn at y 7 but
    // is listed last. Button 1042 sits in the top row at x 336, although its id follows those of
    // the group's buttons.
    static const DialogTemplate t{
        .number = 102,
        .caption = u"Quarnel"_s,
        .width = 453,
        .height = 426,
        .fontFace = u"宋体"_s,
        .pointSize = 9,
        .windowStyles = MinimizeBox | AppWindow,
        .menu = 129,
        .controls = {
            {1000,
             ControlKind::PushButton,
             u"仿站学习，实现月入3万元的梦想"_s,
             {19, 102, 136, 14},
             TabStop},
            {1001, ControlKind::PushButton, u"请作者仿站"_s, {181, 101, 57, 14}, TabStop},
            {1002, ControlKind::PushButton, u"广告合作"_s, {263, 101, 55, 14}, TabStop},
            {kNoControlId, ControlKind::GroupBox, u"Static"_s, {7, 121, 241, 181}},
            {1003, ControlKind::WebPane, {}, {261, 127, 174, 177}, TabStop},
            {1004, ControlKind::PushButton, u"dede热门标签"_s, {25, 138, 69, 14}, TabStop},
            {1005, ControlKind::PushButton, u"dede代码生成工具"_s, {162, 138, 67, 14}, TabStop},
            {1007, ControlKind::PushButton, u"dede首页标签"_s, {25, 184, 69, 14}, TabStop},
            {1008, ControlKind::PushButton, u"dede列表页标签"_s, {161, 185, 69, 14}, TabStop},
            {1009, ControlKind::PushButton, u"dede内页标签"_s, {26, 232, 69, 14}, TabStop},
            {1010, ControlKind::PushButton, u"dede单页标签"_s, {162, 234, 69, 14}, TabStop},
            {1011, ControlKind::PushButton, u"dede数据库标签"_s, {46, 270, 164, 14}, TabStop},
            {1042, ControlKind::PushButton, u"请其他高手仿站"_s, {336, 100, 72, 14}, TabStop},
            {1043, ControlKind::WebPane, {}, {7, 314, 439, 105}},
            {1041, ControlKind::WebPane, {}, {7, 7, 439, 90}, TabStop},
        }};
    return t;
}
