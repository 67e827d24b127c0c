/*
 * Names the control ids of the hot tags window and declares data(), which returns its template.
 */
#pragma once

#include "resources/DialogTemplate.h"

// Template 131: the hot tags window.
namespace HotTagsTemplate {

inline constexpr int Number = 131;

// 1022 is unused; CodeBox is 1023 and the pane keeps 1003.
enum Control : int
{
    Pane = 1003,
    SubcategoriesTag = 1012,
    QuestionsTag = 1013,
    SpecialTopicsTag = 1014,
    PicturesTag = 1015,
    RelatedArticlesTag = 1016,
    ProductPricesTag = 1017,
    PageUrlTag = 1018,
    NavigationTag = 1019,
    FriendLinksTag = 1020,
    VerticalFriendLinksFix = 1021,
    CodeBox = 1023,
};

const DialogTemplate& data();

} // namespace HotTagsTemplate
