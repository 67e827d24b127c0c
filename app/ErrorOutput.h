#pragma once

#include <QString>

// The one way the terminal commands say what went wrong: "program: message" on standard
// error, every control character but its line breaks and tabs escaped, so that no file name,
// template text or argument quoted in it can steer the terminal. Both return 2, the exit code of an
// error.

int printError(const QString& programName, const QString& message);

// The message, then the command's usage line.
int printUsageError(const QString& programName, const QString& message, const QString& usage);
