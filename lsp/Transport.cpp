/*
 * Records $/cancelRequest ids under a mutex on whatever thread reads them, so the main thread can
 * look each one up and consume it per request. send writes compact JSON through sendText.
 */
#include "lsp/Transport.h"

#include <QJsonDocument>

namespace {

// Request ids are numbers or strings; both sides of the protocol keep their type.
QString idKey(const QJsonValue& id)
{
    // The prefix keeps the string id "1" and the number 1 apart, as "s1" and "n1".
    return id.isString() ? u's' + id.toString() : u'n' + QString::number(id.toDouble());
}

} // namespace

void Transport::noteCancellation(const QByteArray& body)
{
    // A plain byte search spares most messages a JSON parse; only bodies containing the method
    // name are parsed.
    if (!body.contains("$/cancelRequest"))
        return;
    const QJsonObject message = QJsonDocument::fromJson(body).object();
    if (message.value(u"method").toString() != u"$/cancelRequest")
        return;
    QMutexLocker lock(&m_mutex);
    m_cancelled.insert(idKey(message.value(u"params").toObject().value(u"id")));
}

bool Transport::takeCancellation(const QJsonValue& id)
{
    QMutexLocker lock(&m_mutex);
    // remove returns true only if the id was present, so each cancellation is reported once.
    return m_cancelled.remove(idKey(id));
}

void Transport::send(const QJsonObject& message)
{
    sendText(QJsonDocument(message).toJson(QJsonDocument::Compact));
}
