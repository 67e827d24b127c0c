/*
 * Finds the check configuration for a folder. foundIn tries the folder, then each parent in turn,
 * and stops at the first folder holding the file, at a project root or at "/". Every folder on the
 * way is cached with that result. configIn opens the file without following links and warns
 * through m_warn instead of using it unless it is a regular file owned by the effective user, at
 * most 64 KiB, in a folder others cannot write. Its JSON may list rule codes to switch off and
 * name a site folder.
 */
#include "app/CheckConfig.h"

#include "app/ArgumentText.h"
#include "app/FilePaths.h"

#include "dedecms/CheckRules.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr qsizetype kMaxConfigBytes = qsizetype(64) * 1024;

bool exists(const QByteArray& path)
{
    struct stat status;
    // lstat, so a link counts as present even when its target is missing.
    return ::lstat(path.constData(), &status) == 0;
}

// Where a project ends: its repository or its DedeCMS site.
bool isProjectRoot(const QByteArray& folder)
{
    return exists(folder + "/.git") ||
           (exists(folder + "/include/common.inc.php") && exists(folder + "/data/common.inc.php"));
}

QByteArray joined(const QByteArray& folder, QByteArrayView name)
{
    return (folder.endsWith('/') ? folder : folder + '/') + name.toByteArray();
}

} // namespace

QSet<QByteArray> CheckConfigs::disabledIn(const QByteArray& folder)
{
    return foundIn(folder).disabled;
}

QByteArray CheckConfigs::siteNamedIn(const QByteArray& folder)
{
    return foundIn(folder).site;
}

const CheckConfigs::Found& CheckConfigs::foundIn(const QByteArray& folder)
{
    if (const auto known = m_folders.constFind(folder); known != m_folders.cend())
        return *known;
    Found found = configIn(folder);
    // For example, if /s/templets/default and /s/templets have no file and /s is a DedeCMS site,
    // /s's empty result is cached for all three folders.
    if (!found.present && folder != "/" && !isProjectRoot(folder))
        found = foundIn(folderOf(folder));
    return *m_folders.insert(folder, found);
}

CheckConfigs::Found CheckConfigs::configIn(const QByteArray& folder)
{
    const QByteArray path = joined(folder, kCheckConfigFileName);
    const int fd =
        ::open(path.constData(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        // A missing file, or a path through a non-folder, is silent.
        if (errno == ENOENT || errno == ENOTDIR)
            return {};
        m_warn(path,
               errno == ELOOP
                   ? QCoreApplication::translate("CommandLine", "a link; ignored")
                   : QCoreApplication::translate("CommandLine", "cannot be read: %1; ignored")
                         .arg(QString::fromLocal8Bit(std::strerror(errno))),
               errno != ELOOP);
        return {};
    }
    struct stat status;
    struct stat folderStatus;
    const bool stated = ::fstat(fd, &status) == 0 && ::stat(folder.constData(), &folderStatus) == 0;
    QString ignored;
    if (!stated)
        ignored = QCoreApplication::translate("CommandLine", "cannot be read: %1; ignored")
                      .arg(QString::fromLocal8Bit(std::strerror(errno)));
    else if (!S_ISREG(status.st_mode))
        ignored = QCoreApplication::translate("CommandLine", "not a regular file; ignored");
    else if (status.st_uid != ::geteuid())
        ignored = QCoreApplication::translate("CommandLine", "owned by another user; ignored");
    else if (folderStatus.st_mode & S_IWOTH)
        ignored =
            QCoreApplication::translate("CommandLine", "in a folder anyone may write; ignored");
    else if (status.st_size > kMaxConfigBytes)
        ignored = QCoreApplication::translate("CommandLine", "larger than 64 KiB; ignored");
    QByteArray text;
    if (ignored.isEmpty()) {
        text.resize(qsizetype(status.st_size));
        const ssize_t read = ::read(fd, text.data(), size_t(text.size()));
        // A short read means the file is ignored, just like an oversized one.
        if (read != text.size())
            ignored = QCoreApplication::translate("CommandLine", "cannot be read: %1; ignored")
                          .arg(QString::fromLocal8Bit(std::strerror(errno)));
    }
    ::close(fd);
    if (!ignored.isEmpty()) {
        m_warn(path, ignored, false);
        return {};
    }
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(text, &parseError);
    const QJsonObject config = document.object();
    const QJsonValue disable = config.value(u"disable"_s);
    const QJsonValue site = config.value(u"site"_s);
    if (!document.isObject() || !(disable.isArray() || disable.isUndefined()) ||
        !(site.isString() || site.isUndefined())) {
        m_warn(path,
               QCoreApplication::translate("CommandLine",
                                           "expected {\"disable\": [\"CODE\", ...], \"site\": "
                                           "\"DIR\"}; no rule switched off, no site named"),
               true);
        // present is true, so a malformed file still stops the search in parent folders.
        return {true, {}, {}};
    }
    Found found{true, {}, {}};
    if (site.isString() && !site.toString().isEmpty()) {
        const QByteArray named = QFile::encodeName(site.toString());
        // A relative site name is taken from the folder holding the configuration.
        found.site = named.startsWith('/') ? named : joined(folder, named);
    }
    for (const auto& code : disable.toArray()) {
        if (!findCheckRule(code.toString().toUtf8())) {
            m_warn(path,
                   QCoreApplication::translate("CommandLine",
                                               "no rule is called \"%1\"; no rule switched off")
                       .arg(code.toString()),
                   true);
            // One unknown code cancels the whole list, so a half-valid list switches off nothing.
            found.disabled.clear();
            return found;
        }
        found.disabled.insert(code.toString().toUtf8());
    }
    return found;
}

SiteLocator::Named siteNamedIn(CheckConfigs& configs, const QString& folder)
{
    const QByteArray named = configs.siteNamedIn(bytesFromArgument(folder));
    if (named.isEmpty())
        return {};
    const QByteArray resolved = resolvedPath(named);
    // Both the named path and its resolved form are returned, and the resolved form is empty when
    // it cannot be resolved.
    return {argumentFromBytes(named), resolved.isEmpty() ? QString() : argumentFromBytes(resolved)};
}
