#include "app/FixInPlace.h"

#include <QSaveFile>

bool rewriteFile(const QString& path, const QByteArray& bytes, QString* error)
{
    // QSaveFile writes beside the file, keeps its permissions, follows a link to its target
    // and renames only on commit.
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit())
        return true;
    *error = file.errorString();
    return false;
}
