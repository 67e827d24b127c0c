#include "app/LanguageServerCommand.h"

#include "app/ArgumentText.h"
#include "app/CheckConfig.h"
#include "app/ErrorOutput.h"
#include "app/SiteInfoCommand.h"
#include "catalogue/Catalogue.h"
#include "catalogue/CatalogueExport.h"
#include "dedecms/TemplateKnowledge.h"
#include "lsp/LanguageServer.h"
#include "lsp/StdioTransport.h"
#include "site/SiteReader.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QThreadPool>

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

// The same trusted configurations --check reads; one ignored or in error is said once on
// stderr, which editors keep in the server's log.
std::shared_ptr<CheckConfigs> projectConfigs(const QString& programName)
{
    return std::make_shared<CheckConfigs>(
        [programName](const QByteArray& config, const QString& reason, bool) {
            printError(programName, shownArgument(argumentFromBytes(config)) + u": "_s + reason);
        });
}

// The rules a project switches off for a document.
std::function<QSet<QByteArray>(const QString&)>
projectDisabledCodes(const std::shared_ptr<CheckConfigs>& configs)
{
    return [configs](const QString& path) {
        // The folder, not the file: a document not saved yet still belongs to its project.
        const QString folder = QFileInfo(QFileInfo(path).path()).canonicalFilePath();
        return folder.isEmpty() ? QSet<QByteArray>()
                                : configs->disabledIn(QFile::encodeName(folder));
    };
}

// The site a document or the workspace belongs to, decided as --check decides it: the one
// given with --site, else the one its project configuration names, else the one above it.
SiteReading projectSite(const QString& programName, const QString& givenSiteRoot,
                        const std::shared_ptr<CheckConfigs>& configs)
{
    auto locator = std::make_shared<SiteLocator>(
        givenSiteRoot, [configs](const QString& folder) { return siteNamedIn(*configs, folder); },
        [programName](const QString& given) { printError(programName, noSiteText(given)); });
    return {[](const QString& root) { return readSite(root); },
            [locator](const QString& path) {
                const QFileInfo file(path);
                return locator->rootFor(
                    QFileInfo(file.isDir() ? path : file.path()).canonicalFilePath());
            }};
}

} // namespace

int runLanguageServer(const QString& programName, qsizetype maxMessageBytes,
                      const QString& givenSiteRoot)
{
    int argc = 1;
    char name[] = "Quarnel";
    char* argv[] = {name, nullptr};
    QCoreApplication application(argc, argv);
    // DedeCMS's tables are read while the editor is still saying hello, so the first
    // document's check need not wait for them.
    QThreadPool::globalInstance()->start([] { TemplateKnowledge::instance(); });
    FrameLimits limits;
    limits.bodyBytes = maxMessageBytes;
    StdioTransport transport(limits);
    const std::shared_ptr<CheckConfigs> configs = projectConfigs(programName);
    LanguageServer server(transport, {catalogueSnippets(), projectDisabledCodes(configs),
                                      projectSite(programName, givenSiteRoot, configs)});
    QObject::connect(&server, &LanguageServer::finished, &application, &QCoreApplication::quit);
    transport.start();
    application.exec();
    return server.exitCode();
}
