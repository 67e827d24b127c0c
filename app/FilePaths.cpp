/*
 * Small helpers on raw byte paths: a path's folder, its fully resolved form, and whether it lies
 * strictly below a folder.
 */
#include "app/FilePaths.h"

#include <climits>
#include <cstdlib>

QByteArray folderOf(const QByteArray& path)
{
    const qsizetype slash = path.lastIndexOf('/');
    // "a/b" gives "a", "b" gives ".", "/b" gives "/".
    return slash < 0 ? QByteArray(".") : slash == 0 ? QByteArray("/") : path.left(slash);
}

QByteArray resolvedPath(const QByteArray& path)
{
    char resolved[PATH_MAX];
    // Empty when realpath fails, for example because the path does not exist.
    return ::realpath(path.constData(), resolved) ? QByteArray(resolved) : QByteArray();
}

bool isInside(const QByteArray& path, const QByteArray& folder)
{
    if (folder == "/")
        return path.startsWith('/');
    // The '/' check keeps "/srv/www2" from counting as inside "/srv/www"; a path equal to the
    // folder is not inside it.
    return path.startsWith(folder) && path.size() > folder.size() && path[folder.size()] == '/';
}
