#include "dialogcore/EngineSetup.h"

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
        // The pages are simple and the panes small: the engine draws them without the GPU,
        // and one renderer process serves every pane (the program's own pages only), with no
        // second, unsandboxed zygote kept idle beside it.
        "--disable-gpu",
        "--renderer-process-limit=1",
        "--no-unsandboxed-zygote",
    };
    return flags;
}

struct EnvironmentSetting
{
    const char* name;
    const char* value;
};

// What makes Qt draw without OpenGL: no GL integration for the X11 windows, and Qt Quick's
// software scene graph for the engine's views.
constexpr EnvironmentSetting kSoftwareRendering[] = {{"QT_XCB_GL_INTEGRATION", "none"},
                                                     {"QT_QUICK_BACKEND", "software"}};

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
    // The engine reports its set-up at every start, that the sandbox is off where the user
    // switched it off, and that it found no OpenGL where the program renders in software:
    // notes for a developer, not for the user. Errors still show; QT_LOGGING_RULES still
    // overrides this.
    if (!diagnostics)
        QLoggingCategory::setFilterRules(QStringLiteral("*.info=false\n*.warning=false"));
}

bool prepareSoftwareRendering()
{
    for (const EnvironmentSetting& setting : kSoftwareRendering)
        if (qEnvironmentVariableIsSet(setting.name))
            return false;
    for (const EnvironmentSetting& setting : kSoftwareRendering)
        qputenv(setting.name, setting.value);
    return true;
}
