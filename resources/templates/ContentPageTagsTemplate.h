/*
 * Names the id of every control in the content page tags window and declares data(), which returns
 * that window's template.
 */
#pragma once

#include "resources/DialogTemplate.h"

// Template 138: the content page tags window.
namespace ContentPageTagsTemplate {

inline constexpr int Number = 138;

// TopPane is 1003, and the rest run from 1012 to 1050 without a gap, so a new control must take a
// value that none of these already uses.
enum Control : int
{
    TopPane = 1003,
    Title = 1012,
    PublishTime = 1013,
    Source = 1014,
    Author = 1015,
    Clicks = 1016,
    Summary = 1017,
    Body = 1018,
    Pagination = 1019,
    Tags = 1020,
    PreviousArticle = 1021,
    NextArticle = 1022,
    SoftwareType = 1023,
    License = 1024,
    SoftwareSize = 1025,
    FileType = 1026,
    Platform = 1027,
    SoftwareRank = 1028,
    DemoAddress = 1029,
    OfficialSite = 1030,
    Downloads = 1031,
    SoftwareThumbnail = 1032,
    SoftwareIntroduction = 1033,
    UpdateTime = 1034,
    DownloadAddress = 1035,
    SoftwareNotes = 1036,
    SoftwareRating = 1037,
    OriginalPrice = 1038,
    DiscountPrice = 1039,
    // CodeBox takes 1040, so the goods choices jump from DiscountPrice at 1039 to GoodsShelfDate
    // at 1041.
    CodeBox = 1040,
    GoodsShelfDate = 1041,
    Brand = 1042,
    Unit = 1043,
    GoodsPopularity = 1044,
    Buy = 1045,
    Cart = 1046,
    Favourite = 1047,
    ReportError = 1048,
    Recommend = 1049,
    BottomPane = 1050,
};

const DialogTemplate& data();

} // namespace ContentPageTagsTemplate
