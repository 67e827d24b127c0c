/*
 * Checks TextDocument's mapping between protocol positions (a line, and a count of UTF-16 units
 * within it) and byte offsets into its UTF-8 text. It also covers a ranged replace and how the
 * line index follows that change. Finally, a PositionCursor asked offsets in any order must answer
 * as the document's own lookup does. Each test slot has a _data table that QTest runs row by row,
 * and every row builds a fresh document from its text.
 */
#include "lsp/TextDocument.h"

#include <QTest>

using namespace Qt::Literals::StringLiterals;

// Lets ProtocolPosition serve as a QTest column type, so the tables can add it and QFETCH can read
// it back.
Q_DECLARE_METATYPE(ProtocolPosition)

// Protocol positions (lines, UTF-16 units) against the UTF-8 bytes the checker reads.
class tst_TextDocument : public QObject
{
    Q_OBJECT

private slots:
    void positionsAndOffsetsMeetAtTheSameCharacter_data();
    void positionsAndOffsetsMeetAtTheSameCharacter();
    void positionsPastALineEndStayOnIt_data();
    void positionsPastALineEndStayOnIt();
    void rangedChangesReplaceWhatTheEditorReplaced_data();
    void rangedChangesReplaceWhatTheEditorReplaced();
    void aCursorFindsWhatEachLookupFinds_data();
    void aCursorFindsWhatEachLookupFinds();
};

void tst_TextDocument::positionsAndOffsetsMeetAtTheSameCharacter_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("before"); // the text before the position
    QTest::addColumn<ProtocolPosition>("position");
    const QString chinese = u"标题{dede:field.title/}"_s;
    QTest::newRow("ASCII") << u"ab\ncd"_s << u"ab\nc"_s << ProtocolPosition{1, 1};
    // Each Chinese character is one UTF-16 unit and three UTF-8 bytes, so character 3 lies after
    // "标题{" at byte 3 + 3 + 1 = 7.
    QTest::newRow("Chinese: one unit, three bytes")
        << chinese << u"标题{"_s << ProtocolPosition{0, 3};
    // The emoji takes two units, so character 3 lies after it; the byte offset is 1 + 4 = 5.
    QTest::newRow("emoji: two units, four bytes")
        << u"a😀{dede:x/}"_s << u"a😀"_s << ProtocolPosition{0, 3};
    QTest::newRow("CRLF is one line break")
        << u"一\r\n二三"_s << u"一\r\n二"_s << ProtocolPosition{1, 1};
    // A lone CR ends a line too, so the third line, "c", begins at byte 4.
    QTest::newRow("CR alone is a line break")
        << u"a\rb\rc"_s << u"a\rb\r"_s << ProtocolPosition{2, 0};
    QTest::newRow("line end before CRLF") << u"ab\r\ncd"_s << u"ab"_s << ProtocolPosition{0, 2};
    // The last position, {1, 2}, falls after the emoji's two units and maps to the text's full
    // byte size, 2 + 4 = 6.
    QTest::newRow("end of the text") << u"x\n😀"_s << u"x\n😀"_s << ProtocolPosition{1, 2};
}

void tst_TextDocument::positionsAndOffsetsMeetAtTheSameCharacter()
{
    QFETCH(QString, text);
    QFETCH(QString, before);
    QFETCH(ProtocolPosition, position);
    const TextDocument document(1, text);
    // The expected offset is the UTF-8 size of the text before the position, and both directions
    // are checked against it.
    const qsizetype offset = before.toUtf8().size();
    QCOMPARE(document.offsetAt(position), offset);
    QCOMPARE(document.positionAt(offset), position);
}

void tst_TextDocument::positionsPastALineEndStayOnIt_data()
{
    QTest::addColumn<ProtocolPosition>("position");
    QTest::addColumn<qsizetype>("offset");
    // "中a\r\nb": 中 is bytes 0-2, a is 3, CR LF 4-5, b 6.
    QTest::newRow("character past the end") << ProtocolPosition{0, 40} << qsizetype(4);
    // A line past the last line maps to the text's end, which is its byte size of 7.
    QTest::newRow("line past the end") << ProtocolPosition{9, 0} << qsizetype(7);
    // A position inside a surrogate pair cannot split the character.
    QTest::newRow("inside a character") << ProtocolPosition{0, 1} << qsizetype(3);
}

void tst_TextDocument::positionsPastALineEndStayOnIt()
{
    QFETCH(ProtocolPosition, position);
    QFETCH(qsizetype, offset);
    const TextDocument document(1, u"中a\r\nb"_s);
    QCOMPARE(document.offsetAt(position), offset);
}

void tst_TextDocument::rangedChangesReplaceWhatTheEditorReplaced_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<ProtocolPosition>("start");
    QTest::addColumn<ProtocolPosition>("end");
    QTest::addColumn<QString>("insert");
    QTest::addColumn<QString>("result");
    // Character 19 is 2 Chinese units, then "{", then the 16 units of "dede:field.title", which
    // places it just before "}".
    QTest::newRow("type after Chinese")
        << u"标题{dede:field.title}"_s << ProtocolPosition{0, 19} << ProtocolPosition{0, 19}
        << u"/"_s << u"标题{dede:field.title/}"_s;
    // The emoji's two units plus "a" put the start at {0, 3}; {2, 1} lies after "e", so "b\ncd\ne"
    // is replaced and only "f" is kept.
    QTest::newRow("replace across lines after an emoji")
        << u"😀ab\ncd\nef"_s << ProtocolPosition{0, 3} << ProtocolPosition{2, 1} << u"XY"_s
        << u"😀aXYf"_s;
    // Inserting a CRLF at {1, 1} adds one line, which the line index must pick up.
    QTest::newRow("insert a line break in a CRLF text")
        << u"a\r\nbc"_s << ProtocolPosition{1, 1} << ProtocolPosition{1, 1} << u"\r\n"_s
        << u"a\r\nb\r\nc"_s;
    // The range from {0, 1} to {1, 0} covers both the CR and the LF, and a null QString inserts
    // nothing.
    QTest::newRow("delete the line break")
        << u"a\r\nb"_s << ProtocolPosition{0, 1} << ProtocolPosition{1, 0} << QString() << u"ab"_s;
}

void tst_TextDocument::rangedChangesReplaceWhatTheEditorReplaced()
{
    QFETCH(QString, text);
    QFETCH(ProtocolPosition, start);
    QFETCH(ProtocolPosition, end);
    QFETCH(QString, insert);
    QFETCH(QString, result);
    TextDocument document(1, text);
    // The last argument becomes the document's new version, which is checked right after.
    document.replace(start, end, insert, 2);
    QCOMPARE(QString::fromUtf8(document.bytes()), result);
    QCOMPARE(document.version(), 2);
    // The line index follows the change.
    const TextDocument fresh(2, result);
    QCOMPARE(document.lineCount(), fresh.lineCount());
    const qsizetype last = document.bytes().size();
    QCOMPARE(document.positionAt(last), fresh.positionAt(last));
}

void tst_TextDocument::aCursorFindsWhatEachLookupFinds_data()
{
    QTest::addColumn<QList<qsizetype>>("offsets"); // asked in this order
    // The text: a line of 2,100 bytes (past several checkpoints), "ab", CRLF, "中", LF.
    QList<qsizetype> forward;
    // One offset every 7 bytes, from 0 up to 2107, all in ascending order.
    for (qsizetype offset = 0; offset < 2110; offset += 7)
        forward.append(offset);
    QTest::newRow("forward along a long line") << forward;
    QTest::newRow("back on the same line") << QList<qsizetype>{900, 300, 1200, 10, 2000};
    // 2101 and 2102 lie on the "ab" line and 2105 starts "中". 2106 falls inside that character,
    // 2108 is its LF and 2109 is the end of the text. The jumps back to 2050 and 0 make the cursor
    // move backwards.
    QTest::newRow("across lines and back")
        << QList<qsizetype>{5, 2101, 2102, 2105, 2108, 2050, 2109, 0, 2106};
}

void tst_TextDocument::aCursorFindsWhatEachLookupFinds()
{
    QFETCH(QList<qsizetype>, offsets);
    // Chinese (3 bytes, 1 unit) and emoji (4 bytes, 2 units) among ASCII, then short lines.
    QString text;
    // Each repetition is 11 + 1 + 3 + 2 + 4 = 21 bytes, so the first line is 2,100 bytes long and
    // its LF sits at byte 2100.
    for (int i = 0; i < 100; ++i)
        text += u"{dede:foo/} 中ab😀"_s;
    text += u"\nab\r\n中\n"_s;
    const TextDocument document(1, text);
    // The same cursor answers every offset in the row's order, so whatever it keeps from one
    // lookup has to stay right for the next.
    PositionCursor cursor(document);
    for (const qsizetype offset : offsets)
        QCOMPARE(cursor.positionAt(offset), document.positionAt(offset));
}

// A GUI-less main is enough, since only QCoreApplication-level services are used.
QTEST_GUILESS_MAIN(tst_TextDocument)
#include "tst_TextDocument.moc"
