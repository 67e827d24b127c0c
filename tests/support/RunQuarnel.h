#pragma once

#include <QByteArray>
#include <QProcess>
#include <QStringList>

// The real Quarnel executable run as a terminal command, as a user runs it: no display, no
// platform named, an English locale unless the test names another.
struct QuarnelRun
{
    int exitCode = -1;
    QProcess::ExitStatus exitStatus = QProcess::CrashExit;
    QByteArray out;
    QByteArray err;

    QString outText() const { return QString::fromUtf8(out); }
    QString errText() const { return QString::fromUtf8(err); }
};

// `environment` entries ("NAME=value") are added to one with DISPLAY, WAYLAND_DISPLAY and
// QT_QPA_PLATFORM removed. A `shellScript` starts Quarnel itself, as "$0" "$@": for what
// QProcess cannot give (bytes that are not UTF-8, limits, another mount namespace).
QuarnelRun runQuarnel(const QStringList& arguments, const QStringList& environment = {},
                      const QString& shellScript = {});
