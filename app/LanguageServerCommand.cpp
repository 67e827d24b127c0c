#include "app/LanguageServerCommand.h"

#include "lsp/LanguageServer.h"
#include "lsp/StdioTransport.h"

#include <QCoreApplication>

int runLanguageServer()
{
    int argc = 1;
    char name[] = "Quarnel";
    char* argv[] = {name, nullptr};
    QCoreApplication application(argc, argv);
    StdioTransport transport;
    LanguageServer server(transport);
    QObject::connect(&server, &LanguageServer::finished, &application, &QCoreApplication::quit);
    transport.start();
    application.exec();
    return server.exitCode();
}
