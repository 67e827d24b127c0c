#include "app/TerminalLanguage.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

using namespace Qt::Literals::StringLiterals;

bool terminalSpeaksChinese()
{
    // The first of these that is set decides, as for the C library's messages.
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (!qEnvironmentVariableIsEmpty(variable))
            return qgetenv(variable).startsWith("zh");
    return false;
}

void installTerminalTranslations()
{
    if (!terminalSpeaksChinese())
        return;
    // Quarnel's own texts are embedded; Qt's come with Qt's translations package.
    const std::pair<QString, QString> translations[] = {
        {u"quarnel_zh_CN.qm"_s, u":/translations"_s},
        {u"qtbase_zh_CN.qm"_s, QLibraryInfo::path(QLibraryInfo::TranslationsPath)},
    };
    for (const auto& [file, folder] : translations) {
        auto* translator = new QTranslator(QCoreApplication::instance());
        if (translator->load(file, folder))
            QCoreApplication::installTranslator(translator);
        else
            delete translator;
    }
}
