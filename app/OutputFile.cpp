#include "app/OutputFile.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString systemReason()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

bool writeAll(int fd, QByteArrayView bytes)
{
    while (!bytes.isEmpty()) {
        const ssize_t written = ::write(fd, bytes.data(), size_t(bytes.size()));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        bytes = bytes.sliced(written);
    }
    return true;
}

QString writeInPlace(const QByteArray& path, const QByteArray& bytes)
{
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0)
        return systemReason();
    const bool written = writeAll(fd, bytes);
    const QString reason = written ? QString() : systemReason();
    if (::close(fd) != 0 && written)
        return systemReason();
    return reason;
}

// The permissions a new file gets from the user's umask.
mode_t newFileMode()
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

} // namespace

QString replaceFileContent(const QByteArray& path, const QByteArray& bytes)
{
    QByteArray target = path;
    struct stat status;
    if (::stat(path.constData(), &status) == 0) {
        if (!S_ISREG(status.st_mode))
            return writeInPlace(path, bytes);
        // Through a symbolic link the file it points to is replaced, not the link.
        char resolved[PATH_MAX];
        if (::realpath(path.constData(), resolved))
            target = resolved;
    } else if (errno != ENOENT) {
        return systemReason();
    }
    const mode_t mode =
        ::stat(target.constData(), &status) == 0 ? status.st_mode & 07777 : newFileMode();

    QByteArray temporary = target + ".XXXXXX";
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0)
        return systemReason();
    const bool written = writeAll(fd, bytes) && ::fchmod(fd, mode) == 0 && ::fsync(fd) == 0;
    QString reason = written ? QString() : systemReason();
    if (::close(fd) != 0 && reason.isEmpty())
        reason = systemReason();
    if (reason.isEmpty() && ::rename(temporary.constData(), target.constData()) != 0)
        reason = systemReason();
    if (!reason.isEmpty())
        ::unlink(temporary.constData());
    return reason;
}
