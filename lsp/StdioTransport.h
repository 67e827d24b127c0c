#pragma once

#include "lsp/Framing.h"
#include "lsp/Transport.h"

#include <thread>

// Messages in from standard input, out to standard output. One thread reads and cuts the
// frames; they reach the receiver on the main thread's event loop, in order.
class StdioTransport : public Transport
{
    Q_OBJECT
public:
    explicit StdioTransport(FrameLimits limits = {});
    ~StdioTransport() override;

    void start();
    void sendText(const QByteArray& json) override;

private:
    void readLoop();

    FrameLimits m_limits;
    std::thread m_reader;
    int m_wakeRead = -1;
    int m_wakeWrite = -1;
};
