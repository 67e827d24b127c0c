/*
 * Describes the about box as a static template made on first use: an icon, two static lines and a
 * default push button with id 1.
 */
#include "resources/templates/AboutBoxTemplate.h"

using namespace Qt::Literals::StringLiterals;

// The about box.
const DialogTemplate& AboutBoxTemplate::data()
{
    // Only the button has an id; the others use kNoControlId, so control() never finds them.
    // windowStyles and menu are left out and keep NoWindowStyle and 0.
    static const DialogTemplate t{
        .number = Number,
        .caption = u"关于 Quarnel"_s,
        .width = 235,
        .height = 55,
        .fontFace = u"宋体"_s,
        .pointSize = 9,
        .controls = {
            {kNoControlId, ControlKind::Icon, {}, {11, 17, 20, 20}},
            {kNoControlId,
             ControlKind::StaticText,
             u"Quarnel 1.0 版"_s,
             {40, 10, 119, 8},
             GroupStart},
            {kNoControlId,
             ControlKind::StaticText,
             u"Copyright (C) 2026 Quarnel"_s,
             {40, 25, 119, 8},
             GroupStart},
            {1, ControlKind::DefaultPushButton, u"确定"_s, {178, 7, 50, 14}, GroupStart | TabStop},
        }};
    return t;
}
