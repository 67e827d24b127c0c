/*
 * Finds template files under a folder and reads each one into memory. walkTemplates descends
 * folders depth-first, in byte order of names, and passes each .htm or .html file to one callback
 * and each folder or path it cannot use to another. TemplateFile::read opens a file without
 * following a final link unless it has to, and checks that it is a regular file within the size
 * limit. It then either maps the file or copies it into a buffer, and the destructor releases
 * whichever was used, along with the descriptor.
 */
#include "app/TemplateFiles.h"

#include "app/FilePaths.h"

#include <QCoreApplication>
#include <QList>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

namespace {

constexpr qint64 kBytesPerMebibyte = qint64{1024} * 1024;
// How much more is read at a time from a file that grew after it was measured.
constexpr qsizetype kGrowthBytes = qsizetype{64} * 1024;

QString systemReason(int error = errno)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// The comparison ignores case, and the name must be longer than the suffix, so "PAGE.HTML" matches
// but a name that is only ".htm" does not.
bool isTemplateName(QByteArrayView name)
{
    const auto endsWith = [&](QByteArrayView suffix) {
        return name.size() > suffix.size() &&
               name.last(suffix.size()).compare(suffix, Qt::CaseInsensitive) == 0;
    };
    return endsWith(".htm") || endsWith(".html");
}

QString kindOf(mode_t mode)
{
    if (S_ISDIR(mode))
        return QCoreApplication::translate("CommandLine", "a folder");
    if (S_ISFIFO(mode))
        return QCoreApplication::translate("CommandLine", "a named pipe");
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return QCoreApplication::translate("CommandLine", "a device");
    if (S_ISSOCK(mode))
        return QCoreApplication::translate("CommandLine", "a socket");
    return QCoreApplication::translate("CommandLine", "not a regular file");
}

// Integer division, so the limit is shown in whole mebibytes.
QString tooLargeReason()
{
    return QCoreApplication::translate("CommandLine", "larger than %1 MiB; not read")
        .arg(kMaxTemplateBytes / kBytesPerMebibyte);
}

} // namespace

void walkTemplates(const QByteArray& folder,
                   const std::function<void(const QByteArray& path)>& visitTemplate,
                   const std::function<void(const QByteArray& path, const QString& reason)>& fail)
{
    // A folder that cannot be opened is reported through fail and yields nothing else.
    DIR* dir = ::opendir(folder.constData());
    if (!dir) {
        fail(folder, systemReason());
        return;
    }
    struct Entry
    {
        QByteArray name;
        bool isFolder;
    };
    QList<Entry> entries;
    // readdir returns null both at the end and on an error; only errno tells them apart, so it is
    // cleared before every call.
    errno = 0;
    while (const dirent* entry = ::readdir(dir)) {
        const QByteArray name(entry->d_name);
        if (name == "." || name == "..")
            continue;
        // Only entries the folder reports as folders are descended. A link to a folder has the
        // link type, so it is not walked, and it is visited only if its name ends in .htm or
        // .html.
        bool isFolder = entry->d_type == DT_DIR;
        // Some file systems leave d_type unknown; the entry is then checked with fstatat, again
        // without following a link.
        if (entry->d_type == DT_UNKNOWN) {
            struct stat status;
            isFolder = ::fstatat(dirfd(dir), entry->d_name, &status, AT_SYMLINK_NOFOLLOW) == 0 &&
                       S_ISDIR(status.st_mode);
        }
        if (isFolder || isTemplateName(name))
            entries.append({name, isFolder});
        errno = 0;
    }
    const int readError = errno;
    ::closedir(dir);
    // A read error is reported, but the entries gathered before it are still walked.
    if (readError != 0)
        fail(folder, systemReason(readError));
    // Sorted by raw bytes, so the order does not depend on the order the folder lists its entries
    // in.
    std::sort(entries.begin(), entries.end(),
              [](const Entry& a, const Entry& b) { return a.name < b.name; });
    const QByteArray prefix = folder.endsWith('/') ? folder : folder + '/';
    for (const Entry& entry : entries) {
        const QByteArray path = prefix + entry.name;
        // A path that reaches PATH_MAX is reported as ENAMETOOLONG instead of being opened.
        if (path.size() >= PATH_MAX)
            fail(path, systemReason(ENAMETOOLONG));
        else if (entry.isFolder)
            walkTemplates(path, visitTemplate, fail);
        else
            visitTemplate(path);
    }
}

TemplateFile::~TemplateFile()
{
    // bytes may point into the mapped pages without owning them, so it is emptied before munmap.
    bytes.clear(); // before the pages it may lie on go
    if (m_mapped)
        ::munmap(m_mapped, m_mappedSize);
    if (descriptor >= 0)
        ::close(descriptor);
}

QString TemplateFile::read(const QByteArray& path, bool mayMap)
{
    if (QString reason = open(path); !reason.isEmpty())
        return reason;
    // If mapping fails, the file is copied instead.
    if (mayMap && status.st_size >= kMapFrom && map())
        return {};
    return copy();
}

QString TemplateFile::open(const QByteArray& path)
{
    // O_NONBLOCK keeps open from waiting on a named pipe, which the regular-file check below then
    // rejects.
    constexpr int kFlags = O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY;
    openedPath = path;
    descriptor = ::open(path.constData(), kFlags);
    // O_NOFOLLOW makes open fail with ELOOP on a link. The link is then resolved and its target
    // opened, and openedPath records the path that was actually read.
    if (descriptor < 0 && errno == ELOOP) {
        openedPath = resolvedPath(path);
        if (openedPath.isEmpty())
            return QCoreApplication::translate("CommandLine",
                                               "a link to nothing that can be read: %1")
                .arg(systemReason());
        descriptor = ::open(openedPath.constData(), kFlags);
    }
    if (descriptor < 0)
        return systemReason();
    if (::fstat(descriptor, &status) != 0)
        return systemReason();
    if (!S_ISREG(status.st_mode))
        return QCoreApplication::translate("CommandLine", "%1, not a regular file; not read")
            .arg(kindOf(status.st_mode));
    if (status.st_size > kMaxTemplateBytes)
        return tooLargeReason();
    return {};
}

bool TemplateFile::map()
{
    void* mapped = ::mmap(nullptr, size_t(status.st_size), PROT_READ, MAP_PRIVATE | MAP_POPULATE,
                          descriptor, 0);
    if (mapped == MAP_FAILED)
        return false;
    m_mapped = mapped;
    m_mappedSize = size_t(status.st_size);
    // Wraps the mapped pages without copying them.
    bytes = QByteArray::fromRawData(static_cast<const char*>(mapped), status.st_size);
    return true;
}

QString TemplateFile::copy()
{
    bytes.resize(qsizetype(status.st_size));
#ifdef MADV_POPULATE_WRITE
    // The buffer's pages made in one call rather than a fault each as read() fills them.
    // Only whole pages: from the first page boundary in the buffer to the last.
    const auto page = qsizetype(::sysconf(_SC_PAGESIZE));
    // Example with 4096-byte pages: a 10000-byte buffer starting 100 bytes past a page boundary
    // gives first = 3996 and last = 10000 - 10100 % 4096 = 8092, which is exactly one whole page.
    const auto misalignment = qsizetype(uintptr_t(bytes.data()) % uintptr_t(page));
    const qsizetype first = misalignment == 0 ? 0 : page - misalignment;
    const qsizetype last = bytes.size() - (misalignment + bytes.size()) % page;
    if (last > first)
        ::madvise(bytes.data() + first, size_t(last - first), MADV_POPULATE_WRITE);
#endif
    qsizetype filled = 0;
    for (;;) {
        // A full buffer may only mean the file ended exactly there. For a 100-byte file, the first
        // read fills all 100 bytes, the buffer grows to 65636, and the next read returns 0.
        if (filled == bytes.size()) {
            // Grown since fstat: read on, to the limit.
            if (bytes.size() > kMaxTemplateBytes)
                return tooLargeReason();
            bytes.resize(bytes.size() + kGrowthBytes);
        }
        const ssize_t got =
            ::read(descriptor, bytes.data() + filled, size_t(bytes.size() - filled));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return systemReason();
        if (got == 0)
            break;
        filled += got;
    }
    // Drops the unused part of the last growth.
    bytes.truncate(filled);
    return {};
}
