#pragma once

#include <QString>

// `Quarnel --lsp`: the DedeCMS language server on standard input and output, until the
// client says `exit` or closes the input. A message body may be up to `maxMessageBytes`.
// Documents are judged against the site at `givenSiteRoot` (--site), or when it is empty
// against the site each one's project configuration names or it lies in.
// Returns the exit code: 0 after a shutdown request, 1 otherwise, as the protocol asks.
int runLanguageServer(const QString& programName, qsizetype maxMessageBytes,
                      const QString& givenSiteRoot);
