/*
 * Runs a throwaway MariaDB server for one test and talks to it through the command-line client.
 * start finds the tools, wipes and recreates the folder, initialises a data directory and launches
 * the server on a socket inside the folder. It then polls with run until SELECT 1 answers or 60
 * seconds pass. Each run call starts a fresh client that reads its SQL from standard input, and
 * startWith chains start with one SQL file. stop, which the destructor also calls, ends the server
 * and deletes the folder.
 */
#include "tests/support/PrivateMariaDb.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QThread>

#include <csignal>
#include <sys/prctl.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Server tools are commonly installed under sbin folders, which an ordinary user's PATH may lack.
const QStringList kServerFolders{u"/usr/sbin"_s, u"/usr/bin"_s, u"/usr/local/sbin"_s,
                                 u"/usr/local/bin"_s};

QString findTool(const QStringList& names)
{
    // Names are tried in order; the first one found, in PATH or then in kServerFolders, wins. The
    // result is empty when none is found.
    for (const QString& name : names) {
        QString path = QStandardPaths::findExecutable(name);
        if (path.isEmpty())
            path = QStandardPaths::findExecutable(name, kServerFolders);
        if (!path.isEmpty())
            return path;
    }
    return {};
}

QString userName()
{
    // When USER is unset, this falls back to "root" for effective uid 0 and to an empty string
    // otherwise.
    return qEnvironmentVariable("USER", geteuid() == 0 ? u"root"_s : QString());
}

} // namespace

PrivateMariaDb::PrivateMariaDb(const QString& folder) : m_folder(folder) {}

PrivateMariaDb::~PrivateMariaDb()
{
    stop();
}

QString PrivateMariaDb::socketPath() const
{
    return m_folder + u"/mysqld.sock"_s;
}

QString PrivateMariaDb::queryLogPath() const
{
    return m_folder + u"/queries.log"_s;
}

QString PrivateMariaDb::start()
{
    const QString installDb = findTool({u"mariadb-install-db"_s, u"mysql_install_db"_s});
    const QString server = findTool({u"mariadbd"_s, u"mysqld"_s});
    if (installDb.isEmpty() || server.isEmpty())
        return u"MariaDB's server is not installed: run scripts/setup.sh --tests, or "
               u"apt-get install mariadb-server"_s;
    // The folder is cleared first, so data left from an earlier run never reaches the new server.
    QDir(m_folder).removeRecursively();
    QDir().mkpath(m_folder);
    const QString data = m_folder + u"/data"_s;
    // mysqld refuses to run as root unless --user=root is given.
    const QStringList asUser = geteuid() == 0 ? QStringList{u"--user=root"_s} : QStringList{};

    QProcess install;
    install.setProcessChannelMode(QProcess::MergedChannels);
    // Root authenticates by socket and is tied to userName, so run can connect as that user
    // without a password. --no-defaults makes the tool ignore system option files.
    install.start(installDb,
                  QStringList{u"--no-defaults"_s, u"--datadir="_s + data,
                              u"--auth-root-authentication-method=socket"_s,
                              u"--auth-root-socket-user="_s + userName(), u"--skip-test-db"_s} +
                      asUser);
    // The wait is up to two minutes; channels are merged so the failure text holds both output
    // streams.
    if (!install.waitForFinished(120000) || install.exitCode() != 0)
        return u"mariadb-install-db failed: "_s + QString::fromLocal8Bit(install.readAll());

    m_server.setProcessChannelMode(QProcess::MergedChannels);
    // A test that crashes takes its server with it.
    m_server.setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGTERM); });
    m_server.setStandardOutputFile(m_folder + u"/server.log"_s);
    // Both standard output and --log-error go to server.log. --skip-networking leaves the socket
    // as the only way in, and the general log records each statement at queryLogPath.
    m_server.start(server,
                   QStringList{u"--no-defaults"_s, u"--datadir="_s + data,
                               u"--socket="_s + socketPath(), u"--skip-networking"_s,
                               u"--pid-file="_s + m_folder + u"/mysqld.pid"_s,
                               u"--log-error="_s + m_folder + u"/server.log"_s,
                               u"--general-log=1"_s, u"--general-log-file="_s + queryLogPath(),
                               u"--innodb-buffer-pool-size=16M"_s, u"--skip-log-bin"_s} +
                       asUser);
    if (!m_server.waitForStarted(10000))
        return u"mariadbd did not start: "_s + m_server.errorString();
    // The server is polled every 100 ms for up to 60 seconds and given up early if it has exited.
    // The socket check keeps a client from starting before the socket exists, and the output of
    // SELECT 1 is "1\n".
    const QDeadlineTimer deadline(60000);
    while (!deadline.hasExpired()) {
        if (m_server.state() == QProcess::NotRunning)
            break;
        QString error;
        if (QFileInfo::exists(socketPath()) && run(u"SELECT 1;"_s, &error).contains(u'1'))
            return {};
        QThread::msleep(100);
    }
    // The log is opened before stop because stop deletes the folder; only its last 2000 bytes go
    // into the message.
    QFile log(m_folder + u"/server.log"_s);
    log.open(QIODevice::ReadOnly);
    stop();
    return u"mariadbd did not answer: "_s + QString::fromLocal8Bit(log.readAll().right(2000));
}

void PrivateMariaDb::stop()
{
    if (m_server.state() != QProcess::NotRunning) {
        // SIGTERM first, with 30 seconds for a clean shutdown, then a kill.
        m_server.terminate();
        if (!m_server.waitForFinished(30000)) {
            m_server.kill();
            m_server.waitForFinished();
        }
    }
    // The folder is removed even when the server never started.
    QDir(m_folder).removeRecursively();
}

QString PrivateMariaDb::run(const QString& sql, QString* error) const
{
    QProcess client;
    // --batch and --skip-column-names give tab-separated rows with no header line.
    client.start(findTool({u"mariadb"_s, u"mysql"_s}),
                 {u"--no-defaults"_s, u"--socket="_s + socketPath(), u"--user="_s + userName(),
                  u"--default-character-set=utf8mb4"_s, u"--batch"_s, u"--skip-column-names"_s});
    client.write(sql.toUtf8());
    client.closeWriteChannel();
    if (!client.waitForFinished(60000) || client.exitCode() != 0) {
        if (error)
            *error = QString::fromUtf8(client.readAllStandardError());
        // An empty string means failure here, but a statement with no output also returns empty;
        // only `error` tells the two apart.
        return {};
    }
    return QString::fromUtf8(client.readAllStandardOutput());
}

QString PrivateMariaDb::startWith(const QString& sqlPath)
{
    if (QString failure = start(); !failure.isEmpty())
        return failure;
    QFile sql(sqlPath);
    if (!sql.open(QIODevice::ReadOnly))
        return sqlPath + QStringLiteral(": ") + sql.errorString();
    QString error;
    // The whole file is sent as one input; an empty error means every statement succeeded.
    run(QString::fromUtf8(sql.readAll()), &error);
    return error;
}

QString copySiteFolder(const QString& source, const QString& into)
{
    QString root = into + QStringLiteral("/www");
    // Only files are listed, so empty folders in `source` are not recreated.
    QDirIterator it(source, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        // Paths keep their place below `source`: with source "/a/site", "/a/site/css/x.css"
        // becomes into + "/www/css/x.css".
        const QString target = root + file.mid(source.size());
        QDir().mkpath(QFileInfo(target).path());
        // QFile::copy does not overwrite an existing target, and a failed copy is not reported.
        QFile::copy(file, target);
    }
    return root;
}
