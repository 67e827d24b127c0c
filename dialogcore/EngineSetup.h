#pragma once

#include <QByteArray>

// Whether the user asked for diagnostics (QUARNEL_DIAGNOSTICS=1): Qt's warnings, the web
// engine's start-up report, the pages' console messages, Chromium's own log and the
// requests refused from pages. Without it a normal start prints nothing.
bool diagnosticsRequested();

// The Chromium arguments every web pane runs with, placed after whatever the user passes
// in QTWEBENGINE_CHROMIUM_FLAGS so that the user's own come first and stay.
QByteArray chromiumFlagsWith(const QByteArray& userFlags, bool diagnostics);

// Sets the web engine's environment for this process; call before the application object
// exists.
void prepareWebEngine();

// Makes Qt draw everything in software, its windows and the engine's views: they show
// sooner and cost less memory than with OpenGL brought up, and without GL no shader cache
// is ever written. A user who set either rendering variable chose a set-up of their own,
// which is kept whole: returns false then, true when software rendering was set. Call
// before the application object exists.
bool prepareSoftwareRendering();
