#include "lsp/Protocol.h"

using namespace Qt::Literals::StringLiterals;

QJsonObject jsonPosition(ProtocolPosition position)
{
    return {{u"line"_s, position.line}, {u"character"_s, position.character}};
}

ProtocolPosition positionFromJson(const QJsonValue& value)
{
    const QJsonObject object = value.toObject();
    return {object.value(u"line").toInt(), object.value(u"character").toInt()};
}

QJsonObject jsonRange(const TextDocument& document, qsizetype begin, qsizetype end)
{
    return {{u"start"_s, jsonPosition(document.positionAt(begin))},
            {u"end"_s, jsonPosition(document.positionAt(end))}};
}

QJsonObject markdown(const QString& text)
{
    return {{u"kind"_s, u"markdown"_s}, {u"value"_s, text}};
}
