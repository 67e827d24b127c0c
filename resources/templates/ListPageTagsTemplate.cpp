/*
 * Builds the list page tags window once and returns it on each call. Three group boxes at the top
 * hold the software, goods and general choices, and a web pane sits between them. A fourth group
 * box holds the folder and address choices, and a code box with its note and a bottom pane finish
 * the list. The first three group boxes are listed before any choice, while the fourth comes right
 * before its own six choices.
 */
#include "resources/templates/ListPageTagsTemplate.h"

using namespace Qt::Literals::StringLiterals;

// The list page tags window. Its caption is the template's generic one, not the category name.
// The static note is the only group start, so all 28 choices form one radio set.
const DialogTemplate& ListPageTagsTemplate::data()
{
    // The choices count as 4 software, 4 goods, 14 general and 6 common, making 28 with ids 1012
    // to 1039. The top pane fits in a gap: the upper boxes end at 7 + 39 = 46, the pane runs from
    // 49 to 49 + 54 = 103, and the general box starts at 107. The bottom pane ends at 265 + 67 =
    // 332, which is 16 above the 348-high edge. The code box note is 12 high, while the other
    // notes are 8.
    static const DialogTemplate t{
        .number = Number,
        .caption = u"对话"_s,
        .width = 459,
        .height = 348,
        .fontFace = u"黑体"_s,
        .pointSize = 10,
        .windowStyles = ToolWindow,
        .menu = 0,
        .controls = {
            {kNoControlId, ControlKind::GroupBox, u"软件列表标签"_s, {7, 7, 221, 39}},
            {kNoControlId, ControlKind::GroupBox, u"商品列表标签"_s, {230, 7, 222, 39}},
            {kNoControlId, ControlKind::GroupBox, u"通用标签"_s, {7, 107, 445, 49}},
            {UploadDate, ControlKind::AutoRadioButton, u"上传日期"_s, {12, 23, 46, 10}},
            {RecommendationLevel, ControlKind::AutoRadioButton, u"推荐等级"_s, {57, 23, 46, 10}},
            {SoftwareLanguage, ControlKind::AutoRadioButton, u"软件语言"_s, {102, 23, 46, 10}},
            {ViewCount, ControlKind::AutoRadioButton, u"浏览次数"_s, {150, 23, 46, 10}},
            {ShelfDate, ControlKind::AutoRadioButton, u"上架日期"_s, {233, 23, 46, 10}},
            {ProductPrice, ControlKind::AutoRadioButton, u"商品价格"_s, {280, 23, 46, 10}},
            {ProductBrand, ControlKind::AutoRadioButton, u"商品品牌"_s, {328, 23, 46, 10}},
            {Popularity, ControlKind::AutoRadioButton, u"浏览人气"_s, {377, 23, 46, 10}},
            {PublishTime, ControlKind::AutoRadioButton, u"发表时间"_s, {13, 120, 46, 10}},
            {Clicks, ControlKind::AutoRadioButton, u"点击数"_s, {62, 121, 38, 10}},
            {Rating, ControlKind::AutoRadioButton, u"好评度"_s, {103, 121, 38, 10}},
            {Summary, ControlKind::AutoRadioButton, u"内容摘要"_s, {143, 121, 46, 10}},
            {CurrentPosition, ControlKind::AutoRadioButton, u"当前位置"_s, {189, 121, 46, 10}},
            {Thumbnail, ControlKind::AutoRadioButton, u"列表缩略图"_s, {235, 121, 53, 10}},
            {CurrentChannel, ControlKind::AutoRadioButton, u"当前频道"_s, {287, 121, 46, 10}},
            {Pagination, ControlKind::AutoRadioButton, u"列表分页"_s, {334, 121, 46, 10}},
            {ListTitle, ControlKind::AutoRadioButton, u"列表页标题"_s, {380, 121, 53, 10}},
            {ListKeywords, ControlKind::AutoRadioButton, u"列表页关键词"_s, {13, 139, 61, 10}},
            {ListDescription, ControlKind::AutoRadioButton, u"列表页描述"_s, {73, 139, 53, 10}},
            {ListSeoTitle, ControlKind::AutoRadioButton, u"列表页seo标题"_s, {127, 139, 65, 10}},
            {SiteCharset, ControlKind::AutoRadioButton, u"获取程序编码"_s, {193, 139, 61, 10}},
            {RssFeed, ControlKind::AutoRadioButton, u"订阅此栏目RSS内容"_s, {255, 139, 80, 10}},
            {TopPane, ControlKind::WebPane, {}, {7, 49, 445, 54}, TabStop},
            {kNoControlId, ControlKind::GroupBox, u"常用到的名称以及标签"_s, {7, 203, 445, 56}},
            {MemberCenter, ControlKind::AutoRadioButton, u"会员中心"_s, {13, 219, 46, 10}},
            {InstallFolder, ControlKind::AutoRadioButton, u"安装目录"_s, {62, 220, 46, 10}},
            {DataFolder, ControlKind::AutoRadioButton, u"data目录"_s, {113, 220, 47, 10}},
            {SiteAddress, ControlKind::AutoRadioButton, u"网站地址"_s, {163, 220, 46, 10}},
            {TemplateFolder, ControlKind::AutoRadioButton, u"模板目录"_s, {212, 220, 46, 10}},
            {TemplateFolderV56,
             ControlKind::AutoRadioButton,
             u"dedev5.6模板目录"_s,
             {261, 220, 78, 10}},
            // Single-line and borderless: long snippets scroll sideways, never wrap.
            {CodeBox, ControlKind::Edit, {}, {7, 172, 445, 22}, AutoHScroll | TabStop},
            {kNoControlId,
             ControlKind::StaticText,
             u"代码查看框："_s,
             {11, 159, 57, 12},
             GroupStart},
            {BottomPane, ControlKind::WebPane, {}, {7, 265, 445, 67}, TabStop},
        }};
    // The same const static goes to every caller; changing it through a cast would be undefined
    // behaviour.
    return t;
}
