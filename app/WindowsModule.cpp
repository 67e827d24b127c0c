/*
 * The module's exported entry: runs the windows' application on the caller's arguments, returning
 * its exit code.
 */
#include "app/WindowsModule.h"

#include "ui/QuarnelApplication.h"

extern "C" Q_DECL_EXPORT int quarnelShowWindows(int argc, char** argv)
{
    QuarnelApplication app;
    return app.run(argc, argv);
}
