#pragma once

#include <QByteArray>

// Whether the user asked for the web engine's diagnostics (QUARNEL_DIAGNOSTICS=1): its
// start-up report, the pages' console messages, Chromium's own log and the requests
// refused from pages. Without it a normal start prints nothing.
bool diagnosticsRequested();

// The Chromium arguments every web pane runs with, placed after whatever the user passes
// in QTWEBENGINE_CHROMIUM_FLAGS so that the user's own come first and stay.
QByteArray chromiumFlagsWith(const QByteArray& userFlags, bool diagnostics);

// Sets the web engine's environment for this process; call before the application object
// exists.
void prepareWebEngine();
