#pragma once

#include <QString>

// Qt aborts the whole program when the platform it starts on cannot reach its display. So
// before Qt starts, the display is checked the way its platform would reach it: the X
// server's socket, the Wayland compositor's socket, or a platform plugin that needs none.

// Whether the windows can open here. With no platform named, an unreachable X server and a
// reachable Wayland compositor, it names the Wayland platform for Qt, which would otherwise
// try X alone.
bool prepareDisplay();

// Why they cannot, as one line for standard error (printError adds the program's name).
QString missingDisplayReason(const QString& programName);
