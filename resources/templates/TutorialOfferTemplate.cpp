/*
 * Builds the tutorial offer window once and returns it on each call. It holds twelve static texts,
 * alternating headings and paragraphs, followed by two buttons. The texts carry kNoControlId, so
 * only the two buttons have ids, and those come from the header's Control enum.
 */
#include "resources/templates/TutorialOfferTemplate.h"

using namespace Qt::Literals::StringLiterals;

// The tutorial offer window. Every text is its own group start, so none joins a radio set;
// only the two buttons take the focus.
const DialogTemplate& TutorialOfferTemplate::data()
{
    // List order is not reading order: the heading at y 15 comes fourth, after the first paragraph
    // (y 29) and the next heading and paragraph (y 75 and 87). Both buttons sit at y 335 with
    // height 14 and end at 349, which is 25 above the 374-high edge. The 50-wide buttons start at
    // x 103 and 211. Each long paragraph is written as adjacent u"" literals, which the compiler
    // joins into one string before _s turns it into a QString.
    static const DialogTemplate t{
        .number = Number,
        .caption = u"仿站教程介绍"_s,
        .width = 367,
        .height = 374,
        .fontFace = u"黑体"_s,
        .pointSize = 10,
        .windowStyles = ToolWindow,
        .menu = 0,
        .controls = {
            {kNoControlId,
             ControlKind::StaticText,
             u"织梦内容管理系统（DedeCMS）基于PHP和MySQL开发，以简单、实用、开源而闻名，"
             u"是国内使用最广泛的同类系统。它的免费版本主要面向个人站长，也有不少企业和学校在用，"
             u"可以搭建企业网站、文章网站、图片网站、下载网站和各类综合网站。"_s,
             {20, 29, 334, 42},
             GroupStart},
            {kNoControlId,
             ControlKind::StaticText,
             u"学会dedecms之后我们能做什么？"_s,
             {20, 75, 117, 8},
             GroupStart},
            {kNoControlId,
             ControlKind::StaticText,
             u"学会dedecms以后，可以到威客网站上接建站任务，一个企业网站少则五六百元，"
             u"多则两三千元，一个月接上十来单就有上万元的收入；也可以开一家网店专门帮人仿站，"
             u"用心经营的话，月入过万并不难，做得好的每月能赚三万元以上。"
             u"这么好的机会，你还在等什么呢？"_s,
             {19, 87, 336, 44},
             GroupStart},
            {kNoControlId, ControlKind::StaticText, u"dedecms介绍"_s, {21, 15, 44, 8}, GroupStart},
            {kNoControlId,
             ControlKind::StaticText,
             u"网店好开吗？"_s,
             {21, 134, 46, 8},
             GroupStart},
            {kNoControlId,
             ControlKind::StaticText,
             u"现在开一家做仿站生意的网店非常容易，不用囤货，也不用多少本钱。这一行的生意越做越大，"
             u"找人仿站的客户一年比一年多，不信可以到淘宝上搜一搜，看看这些店铺的销量。"
             u"越早学会仿站技术，就越早为自己挣到一份稳定的收入，多一门吃饭的手艺。"_s,
             {22, 154, 331, 43},
             GroupStart},
            {kNoControlId,
             ControlKind::StaticText,
             u"仿站好学吗？？？"_s,
             {23, 199, 60, 8},
             GroupStart},
            {kNoControlId,
             ControlKind::StaticText,
             u"只要肯下功夫，仿站一点也不难学。我刚开始连一行代码都看不懂，HTML和CSS都是从零学起，"
             u"跟着教程一步步地学、一个个网站地仿，不到两个月就能熟练地仿出各种网站，"
             u"连搜索引擎优化（SEO）也一并掌握了。后来开始接真实的订单，在实战中练手，"
             u"技术进步得更快，收入也跟着涨了上来。"_s,
             {23, 213, 329, 50},
             GroupStart},
            {kNoControlId,
             ControlKind::StaticText,
             u"仿站真能赚钱吗？？？"_s,
             {24, 270, 75, 8},
             GroupStart},
            {kNoControlId,
             ControlKind::StaticText,
             u"能！赚钱的路子很多：可以录制建站视频出售，可以开网店接单，可以到威客网站接任务，"
             u"还可以在论坛和QQ群里承接订单。"_s,
             {22, 281, 333, 26},
             GroupStart},
            {kNoControlId,
             ControlKind::StaticText,
             u"现在还等什么！！！！赶紧来购买吧，原价1288元的VIP教程现在只要120元！！"
             u"优惠活动还剩28天"_s,
             {24, 318, 324, 8},
             GroupStart},
            {kNoControlId, ControlKind::StaticText, u"购买地址："_s, {25, 338, 38, 8}, GroupStart},
            {TaobaoButton, ControlKind::PushButton, u"淘宝购买"_s, {103, 335, 50, 14}, TabStop},
            {OfficialSiteButton,
             ControlKind::PushButton,
             u"官网购买"_s,
             {211, 335, 50, 14},
             TabStop},
        }};
    // Every caller gets this one static instance.
    return t;
}
