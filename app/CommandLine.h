#pragma once

#include <QString>
#include <QStringList>

// Quarnel with arguments is a terminal program: it answers from the catalogue on standard
// output and needs no display. Without arguments it shows its windows.

// Runs what `arguments` (the program's path first) ask for and returns the exit code:
// 0 done, 2 a usage error, an unknown key or an output that could not be written.
int runCommandLine(const QStringList& arguments);
