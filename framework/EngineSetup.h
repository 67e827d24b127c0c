#pragma once

#include <QByteArray>

// The Chromium arguments every web pane runs with, placed after whatever the user passes
// in QTWEBENGINE_CHROMIUM_FLAGS so that the user's own come first and stay.
QByteArray chromiumFlagsWith(const QByteArray& userFlags);

// Sets the web engine's environment for this process; call before the application object
// exists.
void prepareWebEngine();
