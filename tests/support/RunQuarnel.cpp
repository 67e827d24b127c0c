/*
 * Starts Quarnel once, either directly or through /bin/sh, with a cleaned environment. It waits up
 * to 30 seconds and collects the exit code, exit status and both output streams into a QuarnelRun.
 * A run that times out is killed and returned with its defaults: exitCode -1, CrashExit and empty
 * output.
 */
#include "tests/support/RunQuarnel.h"

#include <QProcessEnvironment>

QuarnelRun runQuarnel(const QStringList& arguments, const QStringList& environment,
                      const QString& shellScript)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name :
         {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "LC_ALL", "LC_MESSAGES"})
        env.remove(QString::fromLatin1(name));
    // With LC_ALL and LC_MESSAGES removed, LANG alone sets the locale unless `environment` sets
    // one.
    env.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
    for (const QString& entry : environment)
        env.insert(entry.section(u'=', 0, 0), entry.section(u'=', 1));

    QProcess process;
    process.setProcessEnvironment(env);
    if (shellScript.isEmpty())
        process.start(QStringLiteral(QUARNEL_EXECUTABLE), arguments);
    else
        process.start(QStringLiteral("/bin/sh"), QStringList{QStringLiteral("-c"), shellScript,
                                                             QStringLiteral(QUARNEL_EXECUTABLE)} +
                                                     arguments);
    QuarnelRun run;
    if (!process.waitForFinished(30000)) {
        qWarning("Quarnel %s did not finish: %s", qPrintable(arguments.join(u' ')),
                 qPrintable(process.errorString()));
        process.kill();
        process.waitForFinished();
        return run;
    }
    run.exitCode = process.exitCode();
    run.exitStatus = process.exitStatus();
    run.out = process.readAllStandardOutput();
    run.err = process.readAllStandardError();
    return run;
}
