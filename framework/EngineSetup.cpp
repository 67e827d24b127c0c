#include "framework/EngineSetup.h"

#include <QList>
#include <QtGlobal>

namespace {

// The pages are Chinese like the windows: the engine's own texts (error pages, form
// messages) follow the program, not the user's locale.
const QList<QByteArray>& programFlags()
{
    static const QList<QByteArray> flags{"--lang=zh-CN"};
    return flags;
}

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
