#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

// A MariaDB server of the test's own: its data folder and socket under `folder`, no network,
// stopped and removed when this object goes. Needs Debian's mariadb-server.
class PrivateMariaDb
{
public:
    explicit PrivateMariaDb(const QString& folder);
    ~PrivateMariaDb();
    PrivateMariaDb(const PrivateMariaDb&) = delete;
    PrivateMariaDb& operator=(const PrivateMariaDb&) = delete;

    // Starts the server; on failure returns why (with how to install the server when it is
    // missing).
    QString start();
    void stop();

    QString socketPath() const;
    // The general query log: every statement the server received.
    QString queryLogPath() const;

    // Runs SQL as the server's administrator; returns its output, or sets `error`.
    QString run(const QString& sql, QString* error = nullptr) const;
    // Starts the server and runs the SQL file `sqlPath`; on failure returns why.
    QString startWith(const QString& sqlPath);

private:
    QString m_folder;
    QProcess m_server;
};

// The files below `source` copied into `into`/www (a folder of the test's own, so a test may
// spoil it); returns that root.
QString copySiteFolder(const QString& source, const QString& into);
