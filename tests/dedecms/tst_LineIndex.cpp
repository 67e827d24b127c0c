/*
 * Checks LineIndex, LineCursor and TextPositions, which map byte offsets in a UTF-8 or GB18030
 * template to lines and columns and back. Expected positions are counted the slow way on the
 * decoded QString prefix, and offsets come from encoding that prefix, so every character boundary
 * of each text is checked. LineIndex lines start at 0, and its column holds both a code point
 * count and a UTF-16 unit count, while TextPositions gives a 1-based line and column. A LineIndex
 * edited with replace must match, line by line and offset by offset, one built from the edited
 * bytes.
 */
#include "dedecms/LineIndex.h"

#include <QStringEncoder>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

// The line and column of `offset` counted the slow way, from the decoded text before it.
struct Expected
{
    qsizetype line;
    LineIndex::Column column;
};

Expected countedBefore(const QString& before)
{
    qsizetype line = 0;
    qsizetype lineStart = 0;
    for (qsizetype i = 0; i < before.size(); ++i) {
        const bool crlf = before[i] == u'\r' && i + 1 < before.size() && before[i + 1] == u'\n';
        if (crlf)
            ++i;
        if (before[i] == u'\n' || before[i] == u'\r') {
            ++line;
            lineStart = i + 1;
        }
    }
    const QStringView rest = QStringView(before).sliced(lineStart);
    // The column is what follows the last break, counted once in code points and once in UTF-16
    // units; an emoji adds 1 to the first and 2 to the second.
    return {line, {rest.toUcs4().size(), rest.size()}};
}

QByteArray encoded(const QString& text, TemplateEncoding encoding)
{
    // Every encoding other than Gb18030, Utf8Bom included, is written as plain UTF-8 with no byte
    // order mark.
    if (encoding != TemplateEncoding::Gb18030)
        return text.toUtf8();
    QStringEncoder encoder("GB18030");
    return encoder.encode(text);
}

} // namespace

Q_DECLARE_METATYPE(TemplateEncoding)

// Lines and columns of UTF-8 and GB18030 texts, on short lines and on lines long enough to
// carry checkpoints, against counting the decoded text.
class tst_LineIndex : public QObject
{
    Q_OBJECT

private slots:
    void everyCharacterStartHasTheCountedPosition_data();
    void everyCharacterStartHasTheCountedPosition();
    void checkerPositionsSplitLinesAsTheServerDoes_data();
    void checkerPositionsSplitLinesAsTheServerDoes();
    void replacingReadsAsTheWholeTextRead_data();
    void replacingReadsAsTheWholeTextRead();
};

void tst_LineIndex::everyCharacterStartHasTheCountedPosition_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<TemplateEncoding>("encoding");
    const QString mixed = u"标题{dede:field.title/}😀a\r\n"_s;
    // Breaks of all three kinds, including CR CR and LF LF, which leave empty lines.
    QTest::newRow("LF, CRLF and CR alone") << u"a\nb\r\nc\rd\r\re\n\n"_s << TemplateEncoding::Utf8;
    // A single line of 9000 ASCII bytes, where bytes, code points and UTF-16 units all agree.
    QTest::newRow("one long ASCII line") << u"x"_s.repeated(9000) << TemplateEncoding::Utf8;
    // Each repeat is 25 UTF-8 bytes, 19 UTF-16 units and 18 code points, so the three counts drift
    // further apart along the line.
    QTest::newRow("one long line of Chinese and emoji")
        << u"标题😀{dede:arclist/}"_s.repeated(700) << TemplateEncoding::Utf8;
    QTest::newRow("long and short lines")
        << mixed.repeated(3) + u"长"_s.repeated(3000) + u"\r"_s + mixed << TemplateEncoding::Utf8;
    // In GB18030 the emoji takes four bytes while the Chinese characters take two each, so byte
    // widths vary within the line.
    QTest::newRow("GB18030, one long line with four-byte characters")
        << u"标题😀€{dede:x/}"_s.repeated(600) << TemplateEncoding::Gb18030;
    QTest::newRow("GB18030, several lines") << mixed.repeated(200) << TemplateEncoding::Gb18030;
}

void tst_LineIndex::everyCharacterStartHasTheCountedPosition()
{
    QFETCH(QString, text);
    QFETCH(TemplateEncoding, encoding);
    const LineIndex index(encoded(text, encoding), encoding);
    qsizetype offset = 0;
    LineCursor cursor(index);
    // i runs up to text.size() inclusive, so the offset at the very end of the text is checked
    // too.
    for (qsizetype i = 0; i <= text.size(); ++i) {
        // Inside a surrogate pair or between CR and LF is no place a position names.
        if (i < text.size() &&
            (text[i].isLowSurrogate() || (i > 0 && text[i - 1] == u'\r' && text[i] == u'\n')))
            continue;
        const QString before = text.first(i);
        // The byte length of the encoded prefix is the byte offset of character i in the encoded
        // text.
        offset = encoded(before, encoding).size();
        const Expected expected = countedBefore(before);
        QCOMPARE(index.lineOf(offset), expected.line);
        // Searched on from the first line, and by a cursor asked in order.
        QCOMPARE(index.lineOf(offset, 0), expected.line);
        const LineCursor::Place place = cursor.at(offset);
        QCOMPARE(place.line, expected.line);
        QCOMPARE(place.column, expected.column);
        QCOMPARE(index.columnOf(offset), expected.column);
        // offsetAtUtf16 is the inverse mapping: the line and the UTF-16 column lead back to the
        // same byte offset.
        QCOMPARE(index.offsetAtUtf16(expected.line, expected.column.utf16Units), offset);
    }
    // After the loop, offset is the byte length of the whole encoded text, so encoded and the
    // index agree on the bytes.
    QCOMPARE(offset, index.bytes().size());
    // Asked backwards, the cursor searches again.
    QCOMPARE(cursor.at(0).line, 0);
    QCOMPARE(cursor.at(0).column, LineIndex::Column());
    // Past a line's end means its end; a surrogate pair's middle means the pair's start.
    const qsizetype lastLine = index.lineCount() - 1;
    QCOMPARE(index.offsetAtUtf16(lastLine, 1 << 30), index.bytes().size());
    // A line past the last one maps to the end of the bytes as well.
    QCOMPARE(index.offsetAtUtf16(lastLine + 1, 0), index.bytes().size());
}

void tst_LineIndex::checkerPositionsSplitLinesAsTheServerDoes_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<TemplateEncoding>("encoding");
    QTest::addColumn<qsizetype>("offset");
    QTest::addColumn<qsizetype>("line");
    QTest::addColumn<qsizetype>("column");
    QTest::newRow("CR alone") << QByteArray("a\rbc\r{dede:x/}") << TemplateEncoding::Utf8
                              << qsizetype(5) << qsizetype(3) << qsizetype(1);
    QTest::newRow("CRLF") << QByteArray("a\r\nbc") << TemplateEncoding::Utf8 << qsizetype(4)
                          << qsizetype(2) << qsizetype(2);
    // The three byte order mark bytes take no column: offset 4 is b, which sits at column 2 after
    // a.
    QTest::newRow("after a byte order mark")
        << QByteArray("\xEF\xBB\xBF"
                      "ab")
        << TemplateEncoding::Utf8Bom << qsizetype(4) << qsizetype(1) << qsizetype(2);
    // Column 3 for the brace at byte 4 shows each multibyte GBK character counting as a single
    // column.
    QTest::newRow("GBK characters count once")
        << QByteArray("\xB1\xEA\xCC\xE2{") << TemplateEncoding::Gb18030 << qsizetype(4)
        << qsizetype(1) << qsizetype(3);
}

void tst_LineIndex::checkerPositionsSplitLinesAsTheServerDoes()
{
    QFETCH(QByteArray, bytes);
    QFETCH(TemplateEncoding, encoding);
    QFETCH(qsizetype, offset);
    QFETCH(qsizetype, line);
    QFETCH(qsizetype, column);
    const TextPositions positions(bytes, encoding);
    QCOMPARE(positions.at(offset), (TextPosition{line, column}));
}

void tst_LineIndex::replacingReadsAsTheWholeTextRead_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<qsizetype>("from");
    QTest::addColumn<qsizetype>("to");
    QTest::addColumn<QByteArray>("insert");
    // The CRLF sits at 2 and 3, a lone CR at 6 and an LF at 9, so the rows below insert or delete
    // right next to each kind of break.
    const QByteArray lines = "ab\r\ncd\ref\ngh";
    // Each repeat is 19 bytes, so longLine is 1900 bytes and its first copy spans bytes 4 to 1903
    // of longLines. Offsets 700 and 900 fall inside that copy, at character starts.
    const QByteArray longLine = QByteArray("标题😀{dede:x/}").repeated(100);
    const QByteArray longLines = "top\n" + longLine + "\n" + longLine + "\nend\n";
    QTest::newRow("a letter into a line")
        << lines << qsizetype(1) << qsizetype(1) << QByteArray("x");
    // An LF inserted at 7, right after the CR at 6, turns two breaks into one CRLF, so the index
    // must merge two lines.
    QTest::newRow("LF after a lone CR makes a CRLF")
        << lines << qsizetype(7) << qsizetype(7) << QByteArray("\n");
    QTest::newRow("CR before an LF makes a CRLF")
        << lines << qsizetype(9) << qsizetype(9) << QByteArray("\r");
    // Offset 3 lies between the CR and the LF, so an x put there leaves a lone CR and an x
    // followed by an LF.
    QTest::newRow("a CRLF split by a letter")
        << lines << qsizetype(3) << qsizetype(3) << QByteArray("x");
    QTest::newRow("the LF of a CRLF deleted")
        << lines << qsizetype(3) << qsizetype(4) << QByteArray();
    QTest::newRow("a line break deleted") << lines << qsizetype(9) << qsizetype(10) << QByteArray();
    QTest::newRow("across lines, new breaks in")
        << lines << qsizetype(1) << qsizetype(9) << QByteArray("1\r2\n3\r\n");
    QTest::newRow("at the start") << lines << qsizetype(0) << qsizetype(0) << QByteArray("\n");
    QTest::newRow("at the end") << lines << lines.size() << lines.size() << QByteArray("\r");
    QTest::newRow("everything") << lines << qsizetype(0) << lines.size() << QByteArray("x\ny");
    QTest::newRow("into an empty text")
        << QByteArray() << qsizetype(0) << qsizetype(0) << QByteArray("a\n");
    QTest::newRow("inside a long line")
        << longLines << qsizetype(700) << qsizetype(700) << QByteArray("好");
    QTest::newRow("a long line split")
        << longLines << qsizetype(900) << qsizetype(900) << QByteArray("\n");
    // from is the LF after the first long line, so deleting that single byte joins the two long
    // lines.
    QTest::newRow("two long lines joined") << longLines << qsizetype(4 + longLine.size())
                                           << qsizetype(5 + longLine.size()) << QByteArray();
    QTest::newRow("a long line removed")
        << longLines << qsizetype(4) << qsizetype(5 + longLine.size()) << QByteArray();
}

void tst_LineIndex::replacingReadsAsTheWholeTextRead()
{
    QFETCH(QByteArray, text);
    QFETCH(qsizetype, from);
    QFETCH(qsizetype, to);
    QFETCH(QByteArray, insert);
    // The index is built from the original bytes and edited in place, then compared with an index
    // built from scratch over the edited bytes.
    LineIndex changed{text};
    changed.replace(from, to, insert);
    // to is exclusive: QByteArray::replace takes a length, which is to - from.
    const QByteArray result = QByteArray(text).replace(from, to - from, insert);
    const LineIndex whole(result);
    QCOMPARE(changed.bytes(), result);
    QCOMPARE(changed.lineCount(), whole.lineCount());
    for (qsizetype line = 0; line < whole.lineCount(); ++line) {
        QCOMPARE(changed.lineStart(line), whole.lineStart(line));
        QCOMPARE(changed.lineEnd(line), whole.lineEnd(line));
    }
    for (qsizetype offset = 0; offset <= result.size(); ++offset) {
        QCOMPARE(changed.lineOf(offset), whole.lineOf(offset));
        QCOMPARE(changed.columnOf(offset), whole.columnOf(offset));
    }
    // Columns step by 7 UTF-16 units up to 2000, past the 1300 units of a long line, so positions
    // beyond a line's end are compared as well.
    for (qsizetype line = 0; line < whole.lineCount(); ++line)
        for (qsizetype units = 0; units < 2000; units += 7)
            QCOMPARE(changed.offsetAtUtf16(line, units), whole.offsetAtUtf16(line, units));
}

QTEST_GUILESS_MAIN(tst_LineIndex)
#include "tst_LineIndex.moc"
