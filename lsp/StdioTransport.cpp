#include "lsp/StdioTransport.h"

#include "lsp/Framing.h"

#include <QJsonDocument>

#include <cstdio>
#include <poll.h>
#include <unistd.h>

namespace {

// Request ids are numbers or strings; both sides of the protocol keep their type.
QString idKey(const QJsonValue& id)
{
    return id.isString() ? u's' + id.toString() : u'n' + QString::number(id.toDouble());
}

} // namespace

StdioTransport::StdioTransport()
{
    int fds[2];
    if (::pipe(fds) == 0) {
        m_wakeRead = fds[0];
        m_wakeWrite = fds[1];
    }
}

StdioTransport::~StdioTransport()
{
    if (m_reader.joinable()) {
        const char stop = 0;
        (void)!::write(m_wakeWrite, &stop, 1);
        m_reader.join();
    }
    ::close(m_wakeRead);
    ::close(m_wakeWrite);
}

void StdioTransport::start()
{
    m_reader = std::thread([this] { readLoop(); });
}

void StdioTransport::readLoop()
{
    FrameDecoder decoder;
    char chunk[65536];
    for (;;) {
        pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {m_wakeRead, POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0)
            continue;
        if (fds[1].revents)
            return;
        const ssize_t count = ::read(STDIN_FILENO, chunk, sizeof chunk);
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0) {
            emit inputEnded();
            return;
        }
        decoder.append(QByteArray(chunk, count));
        // Cancellations are recorded before anything read with them is passed on.
        QList<Frame> frames;
        while (std::optional<Frame> frame = decoder.next()) {
            if (frame->error.isEmpty())
                noteCancellation(frame->body);
            frames.append(*frame);
        }
        for (const Frame& frame : frames) {
            if (frame.error.isEmpty())
                emit received(frame.body);
            else
                emit unreadable(frame.error);
        }
    }
}

void StdioTransport::noteCancellation(const QByteArray& body)
{
    if (!body.contains("$/cancelRequest"))
        return;
    const QJsonObject message = QJsonDocument::fromJson(body).object();
    if (message.value(u"method").toString() != u"$/cancelRequest")
        return;
    QMutexLocker lock(&m_mutex);
    m_cancelled.insert(idKey(message.value(u"params").toObject().value(u"id")));
}

bool StdioTransport::takeCancellation(const QJsonValue& id)
{
    QMutexLocker lock(&m_mutex);
    return m_cancelled.remove(idKey(id));
}

void StdioTransport::send(const QJsonObject& message)
{
    const QByteArray bytes = framed(QJsonDocument(message).toJson(QJsonDocument::Compact));
    std::fwrite(bytes.constData(), 1, bytes.size(), stdout);
    std::fflush(stdout);
}
