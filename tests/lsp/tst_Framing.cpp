/*
 * Checks that FrameDecoder cuts Content-Length frames out of a byte stream and resynchronises
 * after any bad frame. One data-driven test feeds each row's bytes whole, byte by byte and five
 * bytes at a time. The helper below turns the decoder's output into strings: a good body becomes
 * its text, and an error frame becomes "!". The rows mix good frames with wrong lengths, oversize
 * lengths or bodies, missing lengths and an endless header block.
 */
#include "lsp/Framing.h"

#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

// What the decoder made of the bytes: each body as it is, each skipped stretch as "!".
QStringList decoded(const QByteArray& bytes, qsizetype pieceSize, FrameLimits limits)
{
    // One decoder lives across all pieces, so a frame split between two appends must still come
    // out whole.
    FrameDecoder decoder(limits);
    QStringList frames;
    // mid() clips at the end of the array, so the last piece may be shorter than pieceSize.
    for (qsizetype at = 0; at < bytes.size(); at += pieceSize) {
        decoder.append(bytes.mid(at, pieceSize));
        // One appended piece may complete several frames or none, so every ready frame is drained
        // before the next piece goes in.
        while (std::optional<Frame> frame = decoder.next())
            frames.append(frame->error.isEmpty() ? QString::fromUtf8(frame->body) : u"!"_s);
    }
    return frames;
}

// Unlike framed(), the declared length is given apart from the body, so rows can lie about it on
// purpose.
QByteArray withLength(qsizetype length, const QByteArray& body)
{
    return "Content-Length: " + QByteArray::number(length) + "\r\n\r\n" + body;
}

} // namespace

// Frames cut from a stream, whatever comes: every frame after a bad one is read again.
class tst_Framing : public QObject
{
    Q_OBJECT

private slots:
    void readsOnAfterWhateverComes_data();
    void readsOnAfterWhateverComes();
};

void tst_Framing::readsOnAfterWhateverComes_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("frames");
    const QByteArray next = framed("{\"n\":2}");
    const QByteArray chinese = "{\"t\":\"标题\"}"; // 14 bytes, 10 characters
    QTest::newRow("two frames") << framed("{\"n\":1}") + next
                                << QStringList{u"{\"n\":1}"_s, u"{\"n\":2}"_s};
    QTest::newRow("other headers, any case")
        << "Content-Type: x\r\ncontent-LENGTH: 7\r\n\r\n{\"n\":1}" + next
        << QStringList{u"{\"n\":1}"_s, u"{\"n\":2}"_s};
    // The UTF-8 text is 14 bytes but only 10 are declared. The body ends in the middle of a
    // character, and the 4 bytes left over run into the next header and come out as one skipped
    // stretch.
    QTest::newRow("characters counted, not bytes")
        << withLength(10, chinese) + next
        << QStringList{QString::fromUtf8(chinese.first(10)), u"!"_s, u"{\"n\":2}"_s};
    // Declaring 6 of 7 bytes leaves the closing brace behind. The decoder reports it as a skipped
    // stretch and still finds the next frame.
    QTest::newRow("one byte short")
        << withLength(6, "{\"n\":1}") + next << QStringList{u"{\"n\":1"_s, u"!"_s, u"{\"n\":2}"_s};
    QTest::newRow("one byte long")
        << withLength(8, "{\"n\":1}") + next << QStringList{u"{\"n\":1}"_s, u"{\"n\":2}"_s};
    QTest::newRow("a length above INT_MAX")
        << withLength(4294967296, "{\"n\":1}") + next << QStringList{u"!"_s, u"{\"n\":2}"_s};
    QTest::newRow("a body above the limit")
        << withLength(5000, QByteArray(5000, 'x')) + next << QStringList{u"!"_s, u"{\"n\":2}"_s};
    QTest::newRow("no length") << QByteArray("X-Other: 1\r\n\r\n") + next
                               << QStringList{u"!"_s, u"{\"n\":2}"_s};
    QTest::newRow("a header block without its end")
        << "Content-Length: 7\r\nX: " + QByteArray(3000, 'x') + next
        << QStringList{u"!"_s, u"{\"n\":2}"_s};
}

void tst_Framing::readsOnAfterWhateverComes()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, frames);
    // These limits sit below the 3000-byte header run and the 5000-byte body of the rows above, so
    // those rows exceed them.
    const FrameLimits limits{1024, 4096};
    // Whole, single bytes and five-byte pieces put frame and header boundaries at every kind of
    // split point.
    for (const qsizetype pieceSize : {bytes.size(), qsizetype(1), qsizetype(5)})
        QCOMPARE(decoded(bytes, pieceSize, limits), frames);
}

QTEST_GUILESS_MAIN(tst_Framing)
#include "tst_Framing.moc"
