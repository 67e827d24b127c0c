#include "lsp/Framing.h"

#include <QList>

#include <limits>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr QByteArrayView kHeaderEnd = "\r\n\r\n";

} // namespace

std::optional<Frame> FrameDecoder::next()
{
    while (m_bodyLength < 0) {
        const qsizetype headerEnd = m_buffer.indexOf(kHeaderEnd);
        if (headerEnd < 0)
            return std::nullopt;
        const QByteArray header = m_buffer.left(headerEnd);
        m_buffer.remove(0, headerEnd + kHeaderEnd.size());
        std::optional<qsizetype> length;
        for (const QByteArray& line : header.split('\n')) {
            const qsizetype colon = line.indexOf(':');
            if (colon < 0 || line.left(colon).trimmed().toLower() != "content-length")
                continue;
            bool ok = false;
            const qlonglong value = line.mid(colon + 1).trimmed().toLongLong(&ok);
            if (ok && value >= 0 && value <= std::numeric_limits<int>::max())
                length = value;
        }
        if (!length)
            return Frame{{},
                         u"a header block without a usable Content-Length: \"%1\""_s.arg(
                             QString::fromUtf8(header.left(200)))};
        m_bodyLength = *length;
    }
    if (m_buffer.size() < m_bodyLength)
        return std::nullopt;
    Frame frame{m_buffer.left(m_bodyLength), {}};
    m_buffer.remove(0, m_bodyLength);
    m_bodyLength = -1;
    return frame;
}

QByteArray framed(const QByteArray& body)
{
    return "Content-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body;
}
