#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <sys/stat.h>

// The one way Quarnel replaces a file (`-o`, `--check --fix`): the new bytes go to a
// temporary file in the same folder, which takes the old file's owner, group, mode
// (setgid and read-only included), ACLs and extended attributes, is flushed to disk and
// renamed over the old name, so a reader sees the old text or the new one, never a part.
// Paths are bytes, as the file system names them. Each returns the reason in words when
// it did not replace the file, empty when it did; the file is then as it was.

// Replaces the regular file `path` that was read through `descriptor` (opened without
// following a link, `status` its fstat then). Right before the rename the name must still
// lead to that same file, with the same size and modification time: a file saved by
// someone else meanwhile, or swapped for a link, is left as it is.
QString rewriteReadFile(const QByteArray& path, int descriptor, const struct stat& status,
                        QByteArrayView bytes);

// `-o FILE`: a link is followed to the file it names; a file that does not exist yet is
// created with the mode the umask gives; anything but a regular file (a device, a pipe) is
// written in place, as a shell redirection would.
QString replaceFileContent(const QByteArray& path, QByteArrayView bytes);
