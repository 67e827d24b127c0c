#pragma once

#include <QByteArray>
#include <QString>

// Puts `bytes` into the file at `path` (bytes, as the file system names it) and returns
// the system's reason when that fails, empty when it worked. A regular file is replaced
// whole: the bytes go to a temporary file beside it that is renamed over it, so a failure
// (a full disk) leaves the old content as it was. Anything else (a device, a pipe) is
// written in place, as a shell redirection would.
QString replaceFileContent(const QByteArray& path, const QByteArray& bytes);
