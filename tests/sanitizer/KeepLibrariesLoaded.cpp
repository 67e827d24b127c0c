// Linked into our executables in the sanitizer build only (cmake/Reliability.cmake).
//
// LeakSanitizer checks for leaks at the very end of the process, after the libraries' own
// exit code has run. Libraries unloaded by then (Mesa's GLX vendor library and its DRI
// driver were, while the program drew with OpenGL under X) leave two faults: blocks their globals
// still held turn into leaks, and the frames of every stack inside them point into unmapped memory,
// so the report names no owner, or a wrong one. Keeping every library loaded makes each frame name
// its library and leaves their globals as LeakSanitizer's roots, as in any process that simply
// exits.

#include <dlfcn.h>

extern "C" int dlclose(void*)
{
    return 0;
}
