#pragma once

#include "resources/DialogTemplate.h"
#include "resources/MenuTemplate.h"

#include <QString>

// The program's resources, compiled in as data. This is the bottom layer: it includes
// nothing of the program's own outside this folder.

// The template with this number; nullptr when there is none.
const DialogTemplate* findDialogTemplate(int number);

// The same, or an empty template (number 0) that no window can be built from.
const DialogTemplate& dialogTemplateOrEmpty(int number);

// Menu 129 is the only menu; nullptr for any other number.
const MenuTemplate* findMenu(int number);

// The string table: the program's string 101 and the framework strings it can show.
// An empty text when the string does not exist.
QString loadString(int number);

inline constexpr int kAboutItemString = 101;
inline constexpr int kHelpFailedString = 61703;
inline constexpr int kInternalErrorString = 61704;

// Path of icon 128 in the Qt resource system.
QString iconResourcePath();
