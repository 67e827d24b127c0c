#pragma once

#include <QJsonObject>
#include <QMutex>
#include <QObject>
#include <QSet>

// Where the server's messages come from and go to: standard input and output for an
// editor (StdioTransport), or a test's own queue. Messages arrive on the main thread's event
// loop, in order.
class Transport : public QObject
{
    Q_OBJECT
public:
    // One message, as JSON text.
    virtual void sendText(const QByteArray& json) = 0;
    void send(const QJsonObject& message);

    // True once, when a $/cancelRequest for `id` has been read. Cancellations are recorded as
    // soon as they are read, so a request still queued behind others can be answered as
    // cancelled instead of being worked on. Call it for every request, and for the id of
    // every cancellation when it comes up in turn (its request is done).
    bool takeCancellation(const QJsonValue& id);

signals:
    void received(const QByteArray& body);
    void unreadable(const QString& reason);
    void inputEnded();

protected:
    // Call for every message body before it is passed on; any thread.
    void noteCancellation(const QByteArray& body);

private:
    QMutex m_mutex;
    QSet<QString> m_cancelled;
};
