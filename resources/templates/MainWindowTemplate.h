/*
 * Names the main window's control ids, covering its buttons and three web panes, and declares
 * data(), which returns its template.
 */
#pragma once

#include "resources/DialogTemplate.h"

// Template 102: the main window.
namespace MainWindowTemplate {

inline constexpr int Number = 102;

// 1006 is unused between GeneratorButton and HomePageTagsButton.
enum Control : int
{
    TutorialOfferButton = 1000,
    SiteCopyRequestButton = 1001,
    AdvertisingButton = 1002,
    RightPane = 1003,
    HotTagsButton = 1004,
    GeneratorButton = 1005,
    HomePageTagsButton = 1007,
    ListPageTagsButton = 1008,
    ContentPageTagsButton = 1009,
    SinglePageTagsButton = 1010,
    DatabaseStatementsButton = 1011,
    BannerPane = 1041,
    OtherExpertsButton = 1042,
    BottomPane = 1043,
};

const DialogTemplate& data();

} // namespace MainWindowTemplate
