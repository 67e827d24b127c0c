#include "framework/EngineSetup.h"

#include <QList>
#include <QtGlobal>

namespace {

// The pages are Chinese like the windows: the engine's own texts (error pages, form
// messages) follow the program, not the user's locale. The pages are simple and the panes
// small: the engine draws them without the GPU, and one renderer process serves every pane
// (the program's own pages only), with no second, unsandboxed zygote kept idle beside it.
const QList<QByteArray>& programFlags()
{
    static const QList<QByteArray> flags{"--lang=zh-CN", "--disable-gpu",
                                         "--renderer-process-limit=1", "--no-unsandboxed-zygote"};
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

QByteArray chromiumFlagsWith(const QByteArray& userFlags)
{
    QList<QByteArray> all;
    if (!userFlags.trimmed().isEmpty())
        all.append(userFlags.trimmed());
    all.append(programFlags());
    return all.join(' ');
}

void prepareWebEngine()
{
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", chromiumFlagsWith(qgetenv("QTWEBENGINE_CHROMIUM_FLAGS")));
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
