#pragma once

#include <QStringList>

// `Quarnel --check FILE|DIR...` and `Quarnel --explain CODE`: the DedeCMS template checker
// as a terminal command, for people, editors and CI.

// True when `arguments` (the program's path first) ask for --check or --explain.
bool asksForCheck(const QStringList& arguments);

// Runs them and returns the exit code: 0 nothing found, 1 problems found, 2 a usage error or
// a file that could not be read.
int runCheckCommand(const QStringList& arguments);

// The name of the file, looked for in a checked file's folder and the folders above it, that
// switches rules off for a project: {"disable": ["unknown-field", ...]}.
inline constexpr char kCheckConfigFileName[] = ".quarnel-check.json";
