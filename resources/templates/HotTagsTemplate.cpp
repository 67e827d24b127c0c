/*
 * Builds the hot tags window once and returns it on each call. It holds ten tag choices, a note
 * inside a group box on the right, a web pane, and a sunken code box below. MainMenu supplies the
 * menu number, and kContactEmail, from an included header, is joined into the note.
 */
#include "resources/templates/HotTagsTemplate.h"

#include "resources/MainMenu.h"

#include "QuarnelSettings.h"

using namespace Qt::Literals::StringLiterals;

// The hot tags window; it carries the main window's menu.
const DialogTemplate& HotTagsTemplate::data()
{
    // The note's text is built by QString concatenation when this static is first initialized, so
    // it holds kContactEmail as it stood at that moment and is never rebuilt. The note {321, 22,
    // 138, 74} ends at x 459, inside the group box that spans 312 to 467. No group box surrounds
    // the ten choices, and the code box uses Sunken rather than Border.
    static const DialogTemplate t{
        .number = Number,
        .caption = u"dede热门标签"_s,
        .width = 474,
        .height = 339,
        .fontFace = u"宋体"_s,
        .pointSize = 9,
        .windowStyles = ToolWindow,
        .menu = MainMenu::Number,
        .controls = {
            {SubcategoriesTag, ControlKind::AutoRadioButton, u"子栏目调用标签"_s, {11, 13, 72, 10}},
            {QuestionsTag, ControlKind::AutoRadioButton, u"问答调用标签"_s, {86, 13, 64, 10}},
            {SpecialTopicsTag,
             ControlKind::AutoRadioButton,
             u"织梦专题调用标签"_s,
             {152, 13, 80, 10}},
            {PicturesTag, ControlKind::AutoRadioButton, u"调用图片标签"_s, {233, 12, 64, 10}},
            {RelatedArticlesTag,
             ControlKind::AutoRadioButton,
             u"调用相关文章标签"_s,
             {12, 37, 80, 10}},
            {ProductPricesTag,
             ControlKind::AutoRadioButton,
             u"首页调用商品价格标签"_s,
             {92, 37, 96, 10}},
            {PageUrlTag, ControlKind::AutoRadioButton, u"获取当前页面url标签"_s, {189, 36, 92, 10}},
            {NavigationTag, ControlKind::AutoRadioButton, u"导航调用标签"_s, {13, 61, 64, 10}},
            {FriendLinksTag, ControlKind::AutoRadioButton, u"获取友情链接标签"_s, {79, 61, 80, 10}},
            {VerticalFriendLinksFix,
             ControlKind::AutoRadioButton,
             u"友情链接竖排显示解决方法"_s,
             {160, 61, 112, 10}},
            {CodeBox,
             ControlKind::Edit,
             {},
             {7, 214, 460, 118},
             MultiLine | AutoHScroll | VScrollBar | TabStop | Sunken},
            {kNoControlId, ControlKind::GroupBox, u"Static"_s, {312, 7, 155, 96}},
            // The only group start: its group wraps round the template, so the ten choices
            // form one radio set.
            {kNoControlId,
             ControlKind::StaticText,
             u"需要哪种标签，点击哪种复选框，点击完成后会在下面的文本编辑页面出现相应的代码，"
             u"找到对你有用的代码复制就行，有的代码不能生搬硬套，需要你自己去领悟才行，"
             u"自己要学会变通的去使用代码哦,如果您对标签有不同的看法或者有新的功能标签，"
             u"请发送邮件到"_s +
                 QString::fromUtf16(kContactEmail) +
                 u"，注明标签内容以及使用规则，我们会更新到软件上面的"_s,
             {321, 22, 138, 74},
             GroupStart},
            {Pane, ControlKind::WebPane, {}, {7, 110, 460, 101}, TabStop},
        }};
    // Every caller shares this one instance.
    return t;
}
