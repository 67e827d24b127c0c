#include "dedecms/ByteWords.h"
#include "dedecms/NameTable.h"

#include <QTest>

class TestByteWords : public QObject
{
    Q_OBJECT

private slots:
    // Every byte value at every place of a word, against the same test made one byte at a
    // time.
    void masksSelectExactlyTheirBytes()
    {
        using namespace ByteWords;
        for (int value = 0; value < 256; ++value)
            for (int place = 0; place < 8; ++place) {
                char bytes[8] = {'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h'};
                bytes[place] = char(value);
                const quint64 word = load(bytes);
                const quint64 bit = quint64(0x80) << (8 * place);
                const uchar c = uchar(value);
                QCOMPARE(bool(below(word, ' ') & bit), c < ' ');
                QCOMPARE(bool(equalTo(word, ' ') & bit), c == ' ');
                QCOMPARE(bool(equalTo(word, '\\') & bit), c == '\\');
                QCOMPARE(bool(asciiUpper(word) & bit), c >= 'A' && c <= 'Z');
                QCOMPARE(bool(nonAscii(word) & bit), c >= 0x80);
                // The other bytes are lower-case letters: selected by none of the tests.
                QCOMPARE(below(word, ' ') & ~bit, quint64(0));
                QCOMPARE(asciiUpper(word) & ~bit, quint64(0));
            }
    }

    // Equal names of every length up to past two words, and each with one byte changed.
    void sameNameAtEveryLength()
    {
        for (int length = 0; length <= 20; ++length) {
            QByteArray name(length, 'n');
            for (int i = 0; i < length; ++i)
                name[i] = char('a' + i);
            QVERIFY(ByteWords::sameName(name, QByteArray(name)));
            QVERIFY(!ByteWords::sameName(name, name + 'x'));
            for (int i = 0; i < length; ++i) {
                QByteArray other = name;
                other[i] = '#';
                QVERIFY2(!ByteWords::sameName(name, other), other.constData());
            }
        }
    }

    // Names of every length a word-wise hash treats apart (none, under four, under eight, whole
    // words and a tail), enough of them to grow the table several times.
    void findsWhatWasInsertedAndNothingElse()
    {
        NameTable table;
        QList<QByteArray> names;
        for (int length = 0; length <= 20; ++length)
            for (int variant = 0; variant < 40; ++variant) {
                QByteArray name(length, 'a');
                if (length > 0)
                    name[variant % length] = char('a' + variant % 26);
                if (length > 1)
                    name[length - 1] = char('A' + variant / 26);
                if (!names.contains(name))
                    names.append(name);
            }
        for (qsizetype i = 0; i < names.size(); ++i)
            QCOMPARE(table.insert(names[i], i), i);
        QCOMPARE(table.insert(names[3], 999), 3); // a name keeps its first value

        for (qsizetype i = 0; i < names.size(); ++i)
            QCOMPARE(table.find(names[i]), i);
        for (const QByteArray& name : std::as_const(names)) {
            // One byte more, one less, or one changed: never found by mistake.
            for (const QByteArray& other : {name + 'z', name.chopped(name.isEmpty() ? 0 : 1),
                                            QByteArray(name).replace('a', '#')})
                if (!names.contains(other))
                    QCOMPARE(table.find(other), -1);
        }
        QCOMPARE(NameTable().find("arclist"), -1);
    }
};

QTEST_APPLESS_MAIN(TestByteWords)
#include "tst_ByteWords.moc"
