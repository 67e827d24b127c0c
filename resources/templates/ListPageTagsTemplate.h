/*
 * Names the control ids of the list page tags window and declares data(), which returns its
 * template.
 */
#pragma once

#include "resources/DialogTemplate.h"

// Template 136: the list page tags window.
namespace ListPageTagsTemplate {

inline constexpr int Number = 136;

// Ids run without a gap: TopPane at 1003, the 28 choices from 1012 to 1039, then CodeBox at 1040
// and BottomPane at 1041. A new control must avoid all of these values.
enum Control : int
{
    TopPane = 1003,
    UploadDate = 1012,
    RecommendationLevel = 1013,
    SoftwareLanguage = 1014,
    ViewCount = 1015,
    ShelfDate = 1016,
    ProductPrice = 1017,
    ProductBrand = 1018,
    Popularity = 1019,
    PublishTime = 1020,
    Clicks = 1021,
    Rating = 1022,
    Summary = 1023,
    CurrentPosition = 1024,
    Thumbnail = 1025,
    CurrentChannel = 1026,
    Pagination = 1027,
    ListTitle = 1028,
    ListKeywords = 1029,
    ListDescription = 1030,
    ListSeoTitle = 1031,
    SiteCharset = 1032,
    RssFeed = 1033,
    MemberCenter = 1034,
    InstallFolder = 1035,
    DataFolder = 1036,
    SiteAddress = 1037,
    TemplateFolder = 1038,
    TemplateFolderV56 = 1039,
    CodeBox = 1040,
    BottomPane = 1041,
};

const DialogTemplate& data();

} // namespace ListPageTagsTemplate
