#pragma once

// The windows live in a module of their own that the Quarnel executable loads only when it
// shows them: the Qt Widgets and web engine libraries take some 50 ms to load, far more than
// a terminal command may take, so the executable itself links QtCore alone.

// The module's file name, beside the executable in the build folder and under the library
// folder once installed.
inline constexpr char kWindowsModuleName[] = "quarnel-windows.so";

// Its one entry: runs the main window as the program did without arguments, returns the
// exit code.
inline constexpr char kShowWindowsEntry[] = "quarnelShowWindows";
using ShowWindowsEntry = int (*)(int argc, char** argv);
