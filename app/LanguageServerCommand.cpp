#include "app/LanguageServerCommand.h"

#include "app/ArgumentText.h"
#include "app/CheckConfig.h"
#include "app/ErrorOutput.h"
#include "catalogue/Catalogue.h"
#include "catalogue/CatalogueExport.h"
#include "lsp/LanguageServer.h"
#include "lsp/StdioTransport.h"
#include "site/SiteReader.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// The catalogue's snippets, named as the VS Code export names them.
QList<NamedSnippet> catalogueSnippets()
{
    QList<NamedSnippet> snippets;
    for (const CatalogueWindow& window : snippetCatalogue())
        for (const CatalogueChoice& choice : window.choices)
            snippets.append({vsCodePrefix(window.key, choice.name),
                             window.caption + u'/' + choice.caption,
                             withLineFeeds(choice.snippet)});
    return snippets;
}

// The rules a project switches off for a document, from the same trusted configurations
// --check reads; a configuration ignored or in error is said once on stderr, which editors
// keep in the server's log.
std::function<QSet<QByteArray>(const QString&)> projectDisabledCodes(const QString& programName)
{
    auto configs = std::make_shared<CheckConfigs>(
        [programName](const QByteArray& config, const QString& reason, bool) {
            printError(programName, shownArgument(argumentFromBytes(config)) + u": "_s + reason);
        });
    return [configs](const QString& path) {
        // The folder, not the file: a document not saved yet still belongs to its project.
        const QString folder = QFileInfo(QFileInfo(path).path()).canonicalFilePath();
        return folder.isEmpty() ? QSet<QByteArray>()
                                : configs->disabledIn(QFile::encodeName(folder));
    };
}

} // namespace

int runLanguageServer(const QString& programName, qsizetype maxMessageBytes)
{
    int argc = 1;
    char name[] = "Quarnel";
    char* argv[] = {name, nullptr};
    QCoreApplication application(argc, argv);
    FrameLimits limits;
    limits.bodyBytes = maxMessageBytes;
    StdioTransport transport(limits);
    LanguageServer server(transport, {catalogueSnippets(), projectDisabledCodes(programName),
                                      [](const QString& root) { return readSite(root); }});
    QObject::connect(&server, &LanguageServer::finished, &application, &QCoreApplication::quit);
    transport.start();
    application.exec();
    return server.exitCode();
}
