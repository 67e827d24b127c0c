// Linked into our executables in the sanitizer build only (cmake/Reliability.cmake).
//
// LeakSanitizer looks for leaks at the very end of the process, after the libraries' own
// exit code has run. A library unloaded before that takes its globals and its code with it:
// blocks that only its globals held turn into leaks, and the frames of stacks inside it point
// into unmapped memory, so a report names no owner, or a wrong one. With dlclose doing
// nothing, every frame names its library and the libraries' globals stay roots, as in any
// process that simply exits.

#include <dlfcn.h>

extern "C" int dlclose(void*)
{
    return 0;
}
