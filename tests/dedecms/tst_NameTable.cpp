#include "dedecms/NameTable.h"

#include <QTest>

class TestNameTable : public QObject
{
    Q_OBJECT

private slots:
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

QTEST_APPLESS_MAIN(TestNameTable)
#include "tst_NameTable.moc"
