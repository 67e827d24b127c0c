/*
 * Names this window's control ids and declares data(), which returns its template.
 */
#pragma once

#include "resources/DialogTemplate.h"

// Template 135: the home page tags window.
namespace HomePageTagsTemplate {

inline constexpr int Number = 135;

// 1020 is skipped between Categories and PopularTags; the two panes sit at 1003 and 1043.
enum Control : int
{
    BottomPane = 1003,
    SiteName = 1012,
    DefaultKeywords = 1013,
    SiteDescription = 1014,
    Copyright = 1015,
    FriendLinks = 1016,
    IcpRecord = 1017,
    SiteIcon = 1018,
    Categories = 1019,
    PopularTags = 1021,
    SiteAddress = 1022,
    CodeBox = 1027,
    MiddlePane = 1043,
};

const DialogTemplate& data();

} // namespace HomePageTagsTemplate
