#pragma once

#include <QStringList>

// `Quarnel --check FILE|DIR...` and `Quarnel --explain CODE`: the DedeCMS template checker
// as a terminal command, for people, editors and CI.

// True when `arguments` (the program's path first) ask for --check or --explain.
bool asksForCheck(const QStringList& arguments);

// Runs them and returns the exit code: 0 nothing found, 1 problems found, 2 a usage error,
// a file or folder that could not be read or rewritten, or a configuration in error.
int runCheckCommand(const QStringList& arguments);
