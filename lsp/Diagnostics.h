#pragma once

#include "dedecms/TemplateChecker.h"
#include "lsp/Protocol.h"
#include "lsp/TextDocument.h"

#include <QJsonArray>

// The checker's diagnostics as the protocol publishes them: code, Chinese message, severity.
lsp::JsonText protocolDiagnostics(const TextDocument& document,
                                  const QList<Diagnostic>& diagnostics);

// A quick fix for each diagnostic with a certain fix whose bytes meet [begin, end], the
// checker's edits as a workspace edit on `uri`.
QJsonArray quickFixes(const TextDocument& document, const QList<Diagnostic>& diagnostics,
                      const QString& uri, qsizetype begin, qsizetype end);
