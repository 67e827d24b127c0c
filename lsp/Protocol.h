#pragma once

#include "lsp/TextDocument.h"

#include <QJsonObject>

// Positions and ranges as the protocol's JSON writes them.
QJsonObject jsonPosition(ProtocolPosition position);
ProtocolPosition positionFromJson(const QJsonValue& value);
// The range of bytes [begin, end) of `document`.
QJsonObject jsonRange(const TextDocument& document, qsizetype begin, qsizetype end);

// MarkupContent in Markdown.
QJsonObject markdown(const QString& text);
