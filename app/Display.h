#pragma once

#include <QString>

// Qt aborts the whole program when the platform it starts on cannot reach its display. So
// before Qt starts, the display is checked the way its platform would reach it: the X
// server's socket, the Wayland compositor's socket, or a platform plugin that needs none.

// Why the windows cannot open here, as one line for standard error; empty when they can.
// With no platform named, an unreachable X server and a reachable Wayland compositor, the
// Wayland platform is named for Qt, which would otherwise try X alone.
QString missingDisplayReason(const QString& programName);
