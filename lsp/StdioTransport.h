#pragma once

#include <QJsonObject>
#include <QMutex>
#include <QObject>
#include <QSet>

#include <thread>

// Messages in from standard input, out to standard output. One thread reads and cuts the
// frames; they reach the receiver on the main thread's event loop, in order.
class StdioTransport : public QObject
{
    Q_OBJECT
public:
    StdioTransport();
    ~StdioTransport() override;

    void start();
    void send(const QJsonObject& message);

    // True once, when a $/cancelRequest for `id` has been read. The reader records
    // cancellations as soon as it reads them, so a request still queued behind others can
    // be answered as cancelled instead of being worked on. Call it for every request, and
    // for the id of every cancellation when it comes up in turn (its request is done).
    bool takeCancellation(const QJsonValue& id);

signals:
    void received(const QByteArray& body);
    void unreadable(const QString& reason);
    void inputEnded();

private:
    void readLoop();
    void noteCancellation(const QByteArray& body);

    QMutex m_mutex;
    QSet<QString> m_cancelled;
    std::thread m_reader;
    int m_wakeRead = -1;
    int m_wakeWrite = -1;
};
