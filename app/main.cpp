#include "app/CommandLine.h"
#include "app/QuarnelApplication.h"
#include "framework/AppIdentity.h"

#include <cstdio>

int main(int argc, char** argv)
{
    // Any argument asks for a terminal command: no display, no web engine.
    if (argc > 1) {
        QStringList arguments;
        for (int i = 0; i < argc; ++i)
            arguments.append(QString::fromLocal8Bit(argv[i]));
        return runCommandLine(arguments);
    }
    // Qt aborts when it finds no display; say what is missing instead.
    const QString noDisplay =
        missingDisplayReason(applicationNameFromPath(QString::fromLocal8Bit(argv[0])));
    if (!noDisplay.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(noDisplay));
        return 1;
    }
    QuarnelApplication app;
    return app.run(argc, argv);
}
