/*
 * Reads framed messages from standard input on a thread of its own and writes framed messages to
 * standard output. The pipe made at construction lets the destructor wake the reader's poll with
 * one byte and then join it. The reader feeds chunks to a FrameDecoder and records the
 * cancellations in a chunk's frames before emitting any of them. It then emits received or
 * unreadable for each frame, and inputEnded at end of input or on a read error. start may run only
 * once, because assigning to a joinable std::thread terminates the program.
 */
#include "lsp/StdioTransport.h"

#include <cstdio>
#include <poll.h>
#include <unistd.h>

StdioTransport::StdioTransport(FrameLimits limits) : m_limits(limits)
{
    int fds[2];
    // The read end is polled beside stdin; only the destructor writes to the write end.
    if (::pipe(fds) == 0) {
        m_wakeRead = fds[0];
        m_wakeWrite = fds[1];
    }
}

StdioTransport::~StdioTransport()
{
    if (m_reader.joinable()) {
        // The byte's value is irrelevant; the pipe becoming readable is what ends the loop.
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
    FrameDecoder decoder(m_limits);
    char chunk[65536];
    for (;;) {
        // A timeout of -1 blocks until stdin or the wake pipe is readable.
        pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {m_wakeRead, POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0)
            continue;
        // A stop request wins over input still waiting on stdin.
        if (fds[1].revents)
            return;
        const ssize_t count = ::read(STDIN_FILENO, chunk, sizeof chunk);
        if (count < 0 && errno == EINTR)
            continue;
        // Zero bytes means end of input; any other read error also ends reading with inputEnded.
        if (count <= 0) {
            emit inputEnded();
            return;
        }
        decoder.append(QByteArray(chunk, count));
        // Cancellations are recorded before anything read with them is passed on.
        QList<Frame> frames;
        // Drains every complete frame; a partial frame stays in the decoder until the next chunk.
        while (std::optional<Frame> frame = decoder.next()) {
            if (frame->error.isEmpty())
                noteCancellation(frame->body);
            // Frames with an error are not scanned for cancellations and go out as unreadable.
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

void StdioTransport::sendText(const QByteArray& json)
{
    // Header and body go out one after the other: a large answer is not copied to frame it.
    const QByteArray header = frameHeader(json.size());
    // The header and then the body are written and flushed together, so the client sees the whole
    // message.
    std::fwrite(header.constData(), 1, header.size(), stdout);
    std::fwrite(json.constData(), 1, json.size(), stdout);
    std::fflush(stdout);
}
