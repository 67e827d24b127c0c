/*
 * Builds the database statements window once and returns it on each call. It holds a group box of
 * thirteen statement choices (1012 to 1024), a multi-line code box, two static notes that each
 * start a group, and a web pane at the bottom. Every id comes from the header's Control enum.
 */
#include "resources/templates/DatabaseStatementsTemplate.h"

using namespace Qt::Literals::StringLiterals;

// The database statements window.
const DialogTemplate& DatabaseStatementsTemplate::data()
{
    // Unlike its neighbours, this template sets no .menu, so that member gets whatever value
    // DialogTemplate's declaration gives it by default. Both static notes carry GroupStart; no
    // group box or choice does. The heights add up: the pane's top at 160 plus its 180 height is
    // 340, leaving 7 in the 347-high window. The code box ends at 109 + 41 = 150, inside the group
    // box, which ends at 7 + 145 = 152.
    static const DialogTemplate t{
        .number = Number,
        .caption = u"数据库调用标签"_s,
        .width = 485,
        .height = 347,
        .fontFace = u"黑体"_s,
        .pointSize = 9,
        .windowStyles = ToolWindow,
        .controls = {
            {kNoControlId, ControlKind::GroupBox, u"Static"_s, {7, 7, 471, 145}},
            {SiteStatistics, ControlKind::AutoRadioButton, u"站内资源信息统计"_s, {16, 21, 80, 10}},
            {ClearKeywordLinks,
             ControlKind::AutoRadioButton,
             u"清空文中关键字链接"_s,
             {101, 21, 88, 10}},
            {ResetCategoryIds,
             ControlKind::AutoRadioButton,
             u"清空栏目ID编号"_s,
             {198, 21, 72, 10}},
            {ResetArticleIds, ControlKind::AutoRadioButton, u"清空文档ID编号"_s, {276, 21, 72, 10}},
            {ReplaceText, ControlKind::AutoRadioButton, u"文档中文字批量替换"_s, {354, 21, 88, 10}},
            {DeleteShortTitles,
             ControlKind::AutoRadioButton,
             u"删除标题小于5个字的文档"_s,
             {16, 45, 108, 10}},
            {MakeDynamic, ControlKind::AutoRadioButton, u"把文档设置为动态"_s, {136, 45, 80, 10}},
            {MakeStatic, ControlKind::AutoRadioButton, u"把文档设置为静态"_s, {231, 45, 80, 10}},
            {AssignMember, ControlKind::AutoRadioButton, u"指定会员发表内容"_s, {323, 45, 80, 10}},
            {DeleteShortArticles,
             ControlKind::AutoRadioButton,
             u"删除内容小于100字的文档"_s,
             {17, 71, 108, 10}},
            {DeleteIdRange,
             ControlKind::AutoRadioButton,
             u"删除ID10到30之间的文档"_s,
             {135, 71, 104, 10}},
            {ReplaceImageAddress,
             ControlKind::AutoRadioButton,
             u"图片地址更换"_s,
             {246, 71, 64, 10}},
            {DeleteArticles, ControlKind::AutoRadioButton, u"批量删除文档"_s, {320, 71, 64, 10}},
            // No WantReturn: Enter ends the window even from the code box.
            {CodeBox,
             ControlKind::Edit,
             {},
             {7, 109, 471, 41},
             MultiLine | AutoVScroll | AutoHScroll | VScrollBar | Border | TabStop},
            {kNoControlId,
             ControlKind::StaticText,
             u"代码生成框（复制代码即可）："_s,
             {14, 91, 113, 8},
             GroupStart},
            {kNoControlId,
             ControlKind::StaticText,
             u"进入dede后台-系统-SQL命令行工具条，直接黏贴代码到“运行SQL命令行框”然后点击确定"_s,
             {133, 91, 321, 8},
             GroupStart},
            {Pane, ControlKind::WebPane, {}, {7, 160, 471, 180}, TabStop},
        }};
    // Returns the one static instance, which lives until the program exits, so the caller may keep
    // the reference.
    return t;
}
