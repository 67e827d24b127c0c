#include "app/OutputFile.h"

#include "app/FilePaths.h"

#include <QCoreApplication>
#include <QRandomGenerator>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <utility>

namespace {

// Random names tried for a temporary file before giving up: a clash is rare, a hundred
// in a row is someone filling the folder on purpose.
constexpr int kTemporaryNameAttempts = 100;
// The permission bits of a mode: what is kept from the file replaced.
constexpr mode_t kPermissionBits = 07777;
// What a new file gets before the umask, as open(2) and other programs give it.
constexpr mode_t kNewFileMode = 0666;

QString systemReason(int error = errno)
{
    return QString::fromLocal8Bit(std::strerror(error));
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

QString writeInPlace(const QByteArray& path, QByteArrayView bytes)
{
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, kNewFileMode);
    if (fd < 0)
        return systemReason();
    const bool written = writeAll(fd, bytes);
    QString reason = written ? QString() : systemReason();
    if (::close(fd) != 0 && written)
        return systemReason();
    return reason;
}

class FileDescriptor
{
public:
    explicit FileDescriptor(int fd = -1) : m_fd(fd) {}
    ~FileDescriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return m_fd; }
    void reset(int fd)
    {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = fd;
    }
    // Closes now, to hear of a late write error.
    bool close()
    {
        const int fd = std::exchange(m_fd, -1);
        return ::close(fd) == 0;
    }

private:
    int m_fd;
};

// A new file in `folder` under a name of its own, removed again unless it was renamed.
class TemporaryFile
{
public:
    explicit TemporaryFile(int folder) : m_folder(folder)
    {
        for (int attempt = 0; attempt < kTemporaryNameAttempts && m_fd.get() < 0; ++attempt) {
            m_name = ".quarnel-" + QByteArray::number(QRandomGenerator::system()->generate64(), 36);
            m_fd.reset(::openat(folder, m_name.constData(),
                                O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
            if (m_fd.get() < 0 && errno != EEXIST)
                break;
        }
    }
    ~TemporaryFile()
    {
        if (!m_renamed)
            ::unlinkat(m_folder, m_name.constData(), 0);
    }
    int fd() const { return m_fd.get(); }
    bool close() { return m_fd.close(); }
    const QByteArray& name() const { return m_name; }
    void renamed() { m_renamed = true; }

private:
    int m_folder;
    QByteArray m_name;
    FileDescriptor m_fd;
    bool m_renamed = false;
};

// Every extended attribute of `from` (system.posix_acl_access, the ACL, among them) set on
// `to`. Empty when all were copied.
QString copyExtendedAttributes(int from, int to)
{
    const ssize_t listSize = ::flistxattr(from, nullptr, 0);
    if (listSize < 0)
        return errno == ENOTSUP ? QString() : systemReason();
    QByteArray names(listSize, '\0');
    const ssize_t listed = ::flistxattr(from, names.data(), size_t(names.size()));
    if (listed < 0)
        return systemReason();
    names.truncate(listed);
    for (const QByteArray& name : names.split('\0')) {
        if (name.isEmpty())
            continue;
        const ssize_t size = ::fgetxattr(from, name.constData(), nullptr, 0);
        if (size < 0)
            return systemReason();
        QByteArray value(size, '\0');
        const ssize_t read = ::fgetxattr(from, name.constData(), value.data(), size_t(size));
        if (read < 0)
            return systemReason();
        value.truncate(read);
        if (::fsetxattr(to, name.constData(), value.constData(), size_t(value.size()), 0) == 0)
            continue;
        const int error = errno;
        // Set already (a security label the folder gives every new file): nothing is lost.
        QByteArray present(value.size(), '\0');
        if (::fgetxattr(to, name.constData(), present.data(), size_t(present.size())) ==
                ssize_t(present.size()) &&
            present == value)
            continue;
        return systemReason(error) + QStringLiteral(" (") + QString::fromUtf8(name) + u')';
    }
    return {};
}

bool sameFileAsRead(const struct stat& now, const struct stat& read)
{
    return now.st_dev == read.st_dev && now.st_ino == read.st_ino && now.st_size == read.st_size &&
           now.st_mtim.tv_sec == read.st_mtim.tv_sec && now.st_mtim.tv_nsec == read.st_mtim.tv_nsec;
}

// Writes `bytes` beside the file named `name` in `folder` and renames the new file over it,
// giving it `metadataFrom`'s metadata when there is one. `stillSame` says, right before the
// rename, whether the name may be replaced.
template <typename StillSame>
QString replaceIn(int folder, const QByteArray& name, int metadataFrom, const struct stat* metadata,
                  QByteArrayView bytes, StillSame stillSame)
{
    TemporaryFile temporary(folder);
    if (temporary.fd() < 0)
        return QCoreApplication::translate("CommandLine",
                                           "no new file can be made in its folder: %1")
            .arg(systemReason());
    if (!writeAll(temporary.fd(), bytes))
        return systemReason();
    if (metadata) {
        // Owner first: a change of owner clears the setgid bit that fchmod then sets.
        struct stat created;
        if (::fstat(temporary.fd(), &created) != 0)
            return systemReason();
        if ((created.st_uid != metadata->st_uid || created.st_gid != metadata->st_gid) &&
            ::fchown(temporary.fd(), metadata->st_uid, metadata->st_gid) != 0)
            return QCoreApplication::translate("CommandLine",
                                               "its owner and group cannot be kept: %1")
                .arg(systemReason());
        if (const QString reason = copyExtendedAttributes(metadataFrom, temporary.fd());
            !reason.isEmpty())
            return QCoreApplication::translate("CommandLine",
                                               "its extended attributes cannot be kept: %1")
                .arg(reason);
        if (::fchmod(temporary.fd(), metadata->st_mode & kPermissionBits) != 0 ||
            ::fstat(temporary.fd(), &created) != 0)
            return systemReason();
        // The system drops a setgid bit for a group the user is not in, without an error.
        if ((created.st_mode & kPermissionBits) != (metadata->st_mode & kPermissionBits))
            return QCoreApplication::translate("CommandLine", "its permissions cannot be kept");
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        if (::fchmod(temporary.fd(), kNewFileMode & ~mask) != 0)
            return systemReason();
    }
    if (::fsync(temporary.fd()) != 0)
        return systemReason();
    if (!temporary.close())
        return systemReason();
    if (QString reason = stillSame(); !reason.isEmpty())
        return reason;
    if (::renameat(folder, temporary.name().constData(), folder, name.constData()) != 0)
        return systemReason();
    temporary.renamed();
    ::fsync(folder); // the rename itself on disk; the file is already replaced either way
    return {};
}

} // namespace

QString rewriteReadFile(const QByteArray& path, int descriptor, const struct stat& status,
                        QByteArrayView bytes)
{
    const FileDescriptor folder(
        ::open(folderOf(path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.get() < 0)
        return systemReason();
    const QByteArray name = path.mid(path.lastIndexOf('/') + 1);
    return replaceIn(folder.get(), name, descriptor, &status, bytes, [&]() -> QString {
        struct stat now;
        if (::fstatat(folder.get(), name.constData(), &now, AT_SYMLINK_NOFOLLOW) != 0 ||
            !sameFileAsRead(now, status))
            return QCoreApplication::translate(
                "CommandLine", "it changed after it was read (saved, replaced or made a link); "
                               "left as it is");
        return {};
    });
}

QString replaceFileContent(const QByteArray& path, QByteArrayView bytes)
{
    // Through a symbolic link the file it points to is replaced, not the link.
    QByteArray target = resolvedPath(path);
    if (target.isEmpty() && errno != ENOENT)
        return systemReason();
    if (target.isEmpty())
        target = path;
    const FileDescriptor existing(
        ::open(target.constData(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY));
    struct stat status;
    if (existing.get() >= 0) {
        if (::fstat(existing.get(), &status) != 0)
            return systemReason();
        if (!S_ISREG(status.st_mode))
            return writeInPlace(path, bytes);
        return rewriteReadFile(target, existing.get(), status, bytes);
    }
    if (errno != ENOENT)
        return systemReason();
    const FileDescriptor folder(
        ::open(folderOf(target).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.get() < 0)
        return systemReason();
    const QByteArray name = target.mid(target.lastIndexOf('/') + 1);
    return replaceIn(folder.get(), name, -1, nullptr, bytes, [] { return QString(); });
}
