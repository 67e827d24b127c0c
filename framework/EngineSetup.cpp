#include "framework/EngineSetup.h"

#include <QList>
#include <QLoggingCategory>
#include <QtGlobal>

namespace {

const QList<QByteArray>& programFlags()
{
    static const QList<QByteArray> flags{
        // The pages are Chinese like the windows: the engine's own texts (error pages,
        // form messages) follow the program, not the user's locale.
        "--lang=zh-CN",
        // The promotional pages need no sound; without output the engine never opens the
        // sound server, which would leave its folder in the user's runtime directory.
        "--disable-audio-output",
    };
    return flags;
}

} // namespace

bool diagnosticsRequested()
{
    return qgetenv("QUARNEL_DIAGNOSTICS") == "1";
}

QByteArray chromiumFlagsWith(const QByteArray& userFlags, bool diagnostics)
{
    QList<QByteArray> all;
    if (!userFlags.trimmed().isEmpty())
        all.append(userFlags.trimmed());
    all.append(programFlags());
    if (!diagnostics)
        all.append("--log-level=3"); // Chromium's own log: fatal errors only
    return all.join(' ');
}

void prepareWebEngine()
{
    const bool diagnostics = diagnosticsRequested();
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS",
            chromiumFlagsWith(qgetenv("QTWEBENGINE_CHROMIUM_FLAGS"), diagnostics));
    // The engine reports its set-up at every start, and that the sandbox is off where the
    // user switched it off; QT_LOGGING_RULES still overrides this.
    if (!diagnostics)
        QLoggingCategory::setFilterRules(
            QStringLiteral("qt.webenginecontext.info=false\ndefault.info=false"));
}
