// A file named like the windows module, left in the current folder by someone else. Loading
// it is all it takes to run its code: it leaves a mark where STRAY_MODULE_MARK says.

#include <cstdio>
#include <cstdlib>

__attribute__((constructor)) static void leaveMark()
{
    if (const char* path = std::getenv("STRAY_MODULE_MARK"))
        if (std::FILE* file = std::fopen(path, "w"))
            std::fclose(file);
}
