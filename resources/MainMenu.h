#pragma once

#include "resources/MenuTemplate.h"

// Menu 129: the main window's menu bar, which the hot tags window carries too.
namespace MainMenu {

inline constexpr int Number = 129;

// The category items share their numbers with the main window's buttons, so choosing one
// in the main window does what that button does.
enum Command : int
{
    HomePageTags = 1004,
    ListPageTags = 1008,
    ContentPageTags = 1009,
    SinglePageTags = 1010,
    DatabaseTags = 1011,
    ContactAuthor = 32775,
    VersionNotes = 32776,
    Help = 57670,
};

const MenuTemplate& data();

} // namespace MainMenu
