#pragma once

#include <QString>

// The file under which the program was started: argv[0] made absolute without following
// links (a link named "Bar" stays "Bar"), a bare name looked up on PATH as the shell did.
// Empty when it cannot be found.
QString startedPathFrom(const QString& argv0);

// The application name captions every message box: the executable's file name without
// its last extension.
QString applicationNameFromPath(const QString& executablePath);

// The help file sits beside the executable: its extension replaced by ".HLP", or ".HLP"
// appended when the file name has none. A dot in a folder name is not an extension.
QString helpFilePathFor(const QString& executablePath);

// A window asks for the help topic at this base plus its template number.
inline constexpr int kHelpContextBase = 0x20000;
inline constexpr int helpContextFor(int templateNumber)
{
    return kHelpContextBase + templateNumber;
}
