#include "app/LanguageServerCommand.h"

#include "catalogue/Catalogue.h"
#include "catalogue/CatalogueExport.h"
#include "lsp/LanguageServer.h"
#include "lsp/StdioTransport.h"

#include <QCoreApplication>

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

} // namespace

int runLanguageServer(qsizetype maxMessageBytes)
{
    int argc = 1;
    char name[] = "Quarnel";
    char* argv[] = {name, nullptr};
    QCoreApplication application(argc, argv);
    FrameLimits limits;
    limits.bodyBytes = maxMessageBytes;
    StdioTransport transport(limits);
    // The project's rule switches are read here once the configuration reader serves both
    // commands; until then every rule is on.
    LanguageServer server(transport, {catalogueSnippets(), {}});
    QObject::connect(&server, &LanguageServer::finished, &application, &QCoreApplication::quit);
    transport.start();
    application.exec();
    return server.exitCode();
}
