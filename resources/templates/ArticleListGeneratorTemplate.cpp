/*
 * Describes the article list tag generator window as a static template. It holds three combo
 * boxes, three line edits, a generate button, a multi-line result edit and a web pane, each input
 * led by a static label.
 */
#include "resources/templates/ArticleListGeneratorTemplate.h"

using namespace Qt::Literals::StringLiterals;

namespace {
// Shared by all three combo boxes; the scroll bar serves their open list.
constexpr unsigned kComboStyles = TabStop | VScrollBar;
// Shared by the three single-line number and length edits: bordered, scrolling sideways, and Tab
// stops.
constexpr unsigned kLineEditStyles = Border | AutoHScroll | TabStop;
} // namespace

// The article list tag generator. Combo heights include the open list.
const DialogTemplate& ArticleListGeneratorTemplate::data()
{
    // Designated initializers must follow DialogTemplate's declaration order. The result edit ends
    // at y 186 and the pane runs from 191 to 302, inside the window's height of 309.
    static const DialogTemplate t{
        .number = Number,
        .caption = u"代码生成页面"_s,
        .width = 456,
        .height = 309,
        .fontFace = u"宋体"_s,
        .pointSize = 9,
        .windowStyles = MinimizeBox | ToolWindow,
        .menu = 0,
        .controls = {
            {kNoControlId,
             ControlKind::StaticText,
             u"这个工具生成的代码默认情况下是不会调用栏目的ID的，在生成的代码中有typeid = ' '，"
             u"在等号后面加入你要添加的栏目就行，例如 typeid='2'"_s,
             {7, 11, 442, 22}},
            {kNoControlId, ControlKind::StaticText, u"频道选择："_s, {13, 47, 41, 8}},
            {ChannelBox,
             ControlKind::ComboBox,
             {},
             {57, 43, 48, 56},
             kComboStyles,
             {u"普通文章"_s, u"图片采集"_s, u"软件"_s, u"商品"_s}},
            {kNoControlId, ControlKind::StaticText, u"附加属性："_s, {118, 45, 41, 8}},
            // "推荐" really is added twice; the list shows both.
            {AttributeBox,
             ControlKind::ComboBox,
             {},
             {164, 43, 48, 50},
             kComboStyles,
             {u"滚动"_s, u"头条"_s, u"推荐"_s, u"幻灯"_s, u"推荐"_s, u"图片"_s, u"跳转"_s,
              u"特荐"_s, u"加粗"_s}},
            {kNoControlId, ControlKind::StaticText, u"调用记录数："_s, {14, 73, 49, 8}},
            {RowCountBox, ControlKind::Edit, {}, {70, 69, 38, 14}, kLineEditStyles},
            {kNoControlId, ControlKind::StaticText, u"显示列数："_s, {115, 71, 41, 8}},
            {ColumnCountBox, ControlKind::Edit, {}, {161, 68, 40, 14}, kLineEditStyles},
            {kNoControlId, ControlKind::StaticText, u"标题长度："_s, {317, 43, 41, 8}},
            {TitleLengthBox, ControlKind::Edit, {}, {364, 41, 40, 14}, kLineEditStyles},
            {kNoControlId, ControlKind::StaticText, u"排列顺序："_s, {219, 45, 41, 8}},
            {OrderBox,
             ControlKind::ComboBox,
             {},
             {263, 42, 48, 50},
             kComboStyles,
             {u"发布时间"_s, u"录入时间"_s, u"点击量"_s, u"文档ID"_s, u"最后评论时间"_s,
              u"评论积分"_s, u"随机获取"_s}},
            {GenerateButton,
             ControlKind::PushButton,
             u"生成模板调用标记"_s,
             {18, 99, 96, 19},
             TabStop},
            {ResultBox,
             ControlKind::Edit,
             {},
             {7, 125, 442, 61},
             MultiLine | Border | Sunken | VScrollBar | AutoHScroll | TabStop},
            {Pane, ControlKind::WebPane, {}, {7, 191, 442, 111}, TabStop},
        }};
    return t;
}
