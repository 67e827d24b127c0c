#pragma once

#include <QByteArray>

// Paths as bytes, as the file system names them.

// The folder `path` lies in: "." for a bare name, "/" for a name at the root.
QByteArray folderOf(const QByteArray& path);

// `path` with every link and `..` resolved, empty when it cannot be.
QByteArray resolvedPath(const QByteArray& path);

// True when `path` lies inside `folder`, both resolved (no link, no `..`).
bool isInside(const QByteArray& path, const QByteArray& folder);
