/*
 * Decides, before Qt starts, whether a window platform can come up, by connecting to the sockets
 * that platform would use. prepareDisplay first goes by QT_QPA_PLATFORM's semicolon-separated
 * list: an entry counts when its plugin is found and, for xcb or wayland, its server answers. With
 * no platform named, it tries the X server from DISPLAY, then a Wayland compositor, and names the
 * wayland platform when only that answers. missingDisplayReason explains a refusal from the same
 * environment variables. Each probe only connects and closes again, sending nothing.
 */
#include "app/Display.h"

#include "app/ArgumentText.h"

#include <QCoreApplication>
#include <QDir>
#include <QJsonArray>
#include <QJsonObject>
#include <QLibraryInfo>
#include <QPluginLoader>
#include <QStringList>

#include <netdb.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

using namespace Qt::Literals::StringLiterals;

namespace {

// An X server numbered N listens on this TCP port plus N.
constexpr int kX11TcpPortBase = 6000;

// A socket made only for this test and closed whether or not the connection succeeded.
// SOCK_CLOEXEC keeps it out of any child process started meanwhile.
bool connectsTo(const sockaddr* address, socklen_t length, int family)
{
    const int fd = ::socket(family, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    const bool connected = ::connect(fd, address, length) == 0;
    ::close(fd);
    return connected;
}

// `abstract`: Linux's abstract socket namespace, which X servers also listen on.
bool unixSocketAccepts(const QByteArray& path, bool abstract = false)
{
    // Zeroed, so a filesystem path stays terminated and an abstract name begins with its NUL byte.
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // An abstract name sits one byte in, after the NUL that marks it as abstract.
    const qsizetype offset = abstract ? 1 : 0;
    // Leaves room for the leading NUL or the trailing terminator; an empty path names nothing to
    // connect to.
    if (path.isEmpty() || path.size() + offset >= qsizetype(sizeof address.sun_path))
        return false;
    std::memcpy(address.sun_path + offset, path.constData(), size_t(path.size()));
    // An abstract name counts its bytes exactly, with no terminator; a filesystem path counts its
    // terminating NUL.
    const auto length =
        socklen_t(offsetof(sockaddr_un, sun_path) + offset + path.size() + (abstract ? 0 : 1));
    return connectsTo(reinterpret_cast<const sockaddr*>(&address), length, AF_UNIX);
}

bool tcpAccepts(const QByteArray& host, int port)
{
    addrinfo hints{};
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    // The port is passed as decimal text; a host that does not resolve counts as no server.
    if (::getaddrinfo(host.constData(), QByteArray::number(port).constData(), &hints, &found) != 0)
        return false;
    bool connected = false;
    // Tries each resolved address in turn until one accepts.
    for (addrinfo* entry = found; entry && !connected; entry = entry->ai_next)
        connected = connectsTo(entry->ai_addr, entry->ai_addrlen, entry->ai_family);
    ::freeaddrinfo(found);
    return connected;
}

// DISPLAY is [host]:number[.screen], or a socket path followed by :number.
bool xServerAccepts()
{
    const QByteArray display = qgetenv("DISPLAY");
    // The last colon, so that the colons of an IPv6 host stay in the host part.
    const qsizetype colon = display.lastIndexOf(':');
    if (colon < 0)
        return false;
    const QByteArray host = display.left(colon);
    bool isNumber = false;
    // Any screen after a dot is dropped: ":1.0" gives display 1.
    const int number = display.mid(colon + 1).split('.').first().toInt(&isNumber);
    if (!isNumber || number < 0)
        return false;
    // A host starting with '/' is itself the socket path.
    if (host.startsWith('/'))
        return unixSocketAccepts(host);
    // A local display: ":0" tries the abstract name "/tmp/.X11-unix/X0", then the file of that
    // name.
    if (host.isEmpty() || host == "unix") {
        const QByteArray socket = "/tmp/.X11-unix/X" + QByteArray::number(number);
        return unixSocketAccepts(socket, true) || unixSocketAccepts(socket);
    }
    // Brackets come off an IPv6 host: "[::1]:2" connects to ::1 on port 6002.
    return tcpAccepts(host.startsWith('[') ? host.mid(1).chopped(1) : host,
                      kX11TcpPortBase + number);
}

// WAYLAND_DISPLAY names a socket in XDG_RUNTIME_DIR, or gives its full path.
bool waylandCompositorAccepts()
{
    // Unset or empty, the name wayland-0 is tried.
    const QByteArray name = qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")
                                ? QByteArray("wayland-0")
                                : qgetenv("WAYLAND_DISPLAY");
    if (name.startsWith('/'))
        return unixSocketAccepts(name);
    const QByteArray runtimeDir = qgetenv("XDG_RUNTIME_DIR");
    // A relative name needs XDG_RUNTIME_DIR; without it no socket is tried.
    return !runtimeDir.isEmpty() && unixSocketAccepts(runtimeDir + '/' + name);
}

// Whether Qt will find a platform plugin that answers to `name`, where Qt looks for them.
bool platformPluginExists(const QString& name)
{
    // Folders from QT_QPA_PLATFORM_PLUGIN_PATH are used as they are; those from QT_PLUGIN_PATH and
    // Qt's own plugin folder get "/platforms" added.
    QStringList folders =
        qEnvironmentVariable("QT_QPA_PLATFORM_PLUGIN_PATH").split(u':', Qt::SkipEmptyParts);
    for (const QString& pluginFolder :
         qEnvironmentVariable("QT_PLUGIN_PATH").split(u':', Qt::SkipEmptyParts) +
             QStringList{QLibraryInfo::path(QLibraryInfo::PluginsPath)})
        folders.append(pluginFolder + u"/platforms"_s);
    for (const QString& folder : std::as_const(folders)) {
        const QDir dir(folder);
        // Only .so files are looked at. A plugin counts when any key in its metadata matches the
        // name, ignoring case.
        for (const QString& file : dir.entryList({u"*.so"_s}, QDir::Files)) {
            const QJsonArray keys = QPluginLoader(dir.filePath(file))
                                        .metaData()
                                        .value(u"MetaData"_s)
                                        .toObject()
                                        .value(u"Keys"_s)
                                        .toArray();
            for (const QJsonValue key : keys)
                if (key.toString().compare(name, Qt::CaseInsensitive) == 0)
                    return true;
        }
    }
    return false;
}

// Whether the platform QT_QPA_PLATFORM names ("xcb", "wayland", "offscreen:options") can start.
bool platformCanStart(const QString& entry)
{
    // Options after the first colon are dropped: "offscreen:size=800x600" looks for "offscreen".
    const QString name = entry.section(u':', 0, 0).trimmed();
    if (!platformPluginExists(name))
        return false;
    if (name == u"xcb"_s)
        return xServerAccepts();
    // Any name beginning with "wayland" needs a compositor socket.
    if (name.startsWith(u"wayland"_s))
        return waylandCompositorAccepts();
    // Any other platform whose plugin exists is taken to start without a display server.
    return true;
}

QStringList namedPlatforms()
{
    // Several platforms, separated by semicolons, are tried in turn.
    return qEnvironmentVariable("QT_QPA_PLATFORM").split(u';', Qt::SkipEmptyParts);
}

bool hasVariable(const char* name)
{
    return !qEnvironmentVariableIsEmpty(name);
}

} // namespace

bool prepareDisplay()
{
    const QStringList platforms = namedPlatforms();
    // Once any platform is named, only those named decide; the fallbacks below are not tried.
    if (!platforms.isEmpty())
        return std::any_of(platforms.begin(), platforms.end(), platformCanStart);
    if (hasVariable("DISPLAY") && xServerAccepts())
        return true;
    // Only reached when X did not answer.
    if (hasVariable("WAYLAND_DISPLAY") && platformCanStart(u"wayland"_s)) {
        qputenv("QT_QPA_PLATFORM", "wayland");
        return true;
    }
    return false;
}

QString missingDisplayReason(const QString& programName)
{
    // Follows the same order as prepareDisplay, so the reason matches the check that failed.
    if (!namedPlatforms().isEmpty())
        return QCoreApplication::translate(
                   "CommandLine",
                   "the windows cannot open: QT_QPA_PLATFORM=%1 names no platform that can "
                   "start here")
            .arg(shownArgument(qEnvironmentVariable("QT_QPA_PLATFORM")));
    QStringList tried;
    // Names each display variable that is set, with its value escaped.
    for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY"})
        if (hasVariable(variable))
            tried.append(QString::fromLatin1(variable) + u'=' +
                         shownArgument(qEnvironmentVariable(variable)));
    if (tried.isEmpty())
        return QCoreApplication::translate(
                   "CommandLine",
                   "the windows need a display, but DISPLAY, WAYLAND_DISPLAY and "
                   "QT_QPA_PLATFORM are all unset (%1 --help lists what works without one)")
            .arg(programName);
    return QCoreApplication::translate("CommandLine",
                                       "the windows cannot open: no display answers at %1")
        .arg(tried.join(u", "_s));
}
