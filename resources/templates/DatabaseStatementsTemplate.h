/*
 * Names the control ids of the database statements window and declares data(), which returns its
 * template.
 */
#pragma once

#include "resources/DialogTemplate.h"

// Template 140: the database statements window.
namespace DatabaseStatementsTemplate {

inline constexpr int Number = 140;

// Ids 1025 and 1026 are unused; CodeBox is 1027 and the pane keeps 1003.
enum Control : int
{
    Pane = 1003,
    SiteStatistics = 1012,
    ClearKeywordLinks = 1013,
    ResetCategoryIds = 1014,
    ResetArticleIds = 1015,
    ReplaceText = 1016,
    DeleteShortTitles = 1017,
    MakeDynamic = 1018,
    MakeStatic = 1019,
    AssignMember = 1020,
    DeleteShortArticles = 1021,
    DeleteIdRange = 1022,
    ReplaceImageAddress = 1023,
    DeleteArticles = 1024,
    CodeBox = 1027,
};

const DialogTemplate& data();

} // namespace DatabaseStatementsTemplate
