// Preloaded into Quarnel by tests: the first fsync(2) of a file, which the atomic writer
// makes between reading a template and renaming its new text over it, first runs the shell
// command in QUARNEL_TEST_BEFORE_RENAME. A save or a link swap by another user then lands
// exactly in that window, every time.
#include <cstdlib>
#include <dlfcn.h>
#include <string>
#include <unistd.h>

extern "C" int fsync(int fd)
{
    static bool ran = false;
    if (const char* command = std::getenv("QUARNEL_TEST_BEFORE_RENAME"); command && !ran) {
        ran = true;
        const std::string copy = command;
        ::unsetenv("LD_PRELOAD"); // not into the command's own processes
        if (std::system(copy.c_str()) != 0)
            std::abort();
    }
    using Fsync = int (*)(int);
    static const auto next = reinterpret_cast<Fsync>(::dlsym(RTLD_NEXT, "fsync"));
    return next(fd);
}
