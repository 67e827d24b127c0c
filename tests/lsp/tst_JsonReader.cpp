#include "lsp/JsonReader.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

// The language server's JSON reader against Qt's, which it stands in for: the same document
// or the same error for every message.
class tst_JsonReader : public QObject
{
    Q_OBJECT

private slots:
    void sameAsQtsReader_data();
    void sameAsQtsReader();
};

void tst_JsonReader::sameAsQtsReader_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::newRow("a message") << QByteArray(R"({"jsonrpc":"2.0","id":7,"method":"initialize",)"
                                             R"("params":{"rootUri":null,"capabilities":{}}})");
    QTest::newRow("a template's text: escapes, Chinese, an emoji")
        << QByteArray("{\"text\":\"<p>\\u680f\\u76ee {dede:field.title/}</p>\\n\\t\\\"q\\\"\\\\ "
                      "\\/ \\b\\f\\r \xe4\xb8\xad \xf0\x9f\x98\x80 \\ud83d\\ude00\"}");
    QTest::newRow("a byte order mark") << QByteArray("[\"\xef\xbb\xbfx\"]");
    QTest::newRow("a byte order mark before an escape") << QByteArray("[\"\xef\xbb\xbfx\\n\"]");
    QTest::newRow("spaces everywhere") << QByteArray(" { \"a\" : [ 1 , 2 ] , \"b\" : { } } \r\n");
    QTest::newRow("empty containers and words") << QByteArray(R"([[],{},true,false,null,""])");
    QTest::newRow("numbers") << QByteArray(
        R"([0,-0,12,-7,1.5,-2.25e3,1E-2,9007199254740993,9223372036854775807,1e400])");
    QTest::newRow("integers past 64 bits") << QByteArray("[92233720368547758080]");
    QTest::newRow("a key twice") << QByteArray(R"({"a":1,"a":2})");
    QTest::newRow("deep") << QByteArray(300, '[') + QByteArray(300, ']');
    QTest::newRow("too deep") << QByteArray(2000, '[') + QByteArray(2000, ']');
    QTest::newRow("a lone surrogate") << QByteArray(R"(["\ud800x"])");
    QTest::newRow("a lone low surrogate") << QByteArray(R"(["\udc00"])");
    QTest::newRow("invalid UTF-8") << QByteArray("[\"\xff\xfe\"]");
    QTest::newRow("a raw line break in a string") << QByteArray("[\"a\nb\"]");
    // Long runs are scanned eight bytes at a time: the byte that ends one at every place, one
    // string each and one escape a document, so that a misread one still leaves a document
    // both readers take (where ours fails, Qt's reader decides).
    for (const char* escape : {"\\\"", "\\\\", "\\n", "\\u4e2d", "中"}) {
        QByteArray everyPlace = "[\"\"";
        for (int run = 0; run < 16; ++run)
            everyPlace += ",\"" + QByteArray(run, 'a') + escape + QByteArray(8, 'b') + '"';
        QTest::addRow("%s at every place in a word", escape) << everyPlace + "]";
    }
    QTest::newRow("a control byte deep in a run")
        << QByteArray("[\"") + QByteArray(29, 'a') + '\x1f' + QByteArray(9, 'a') + "\"]";
    QTest::newRow("a bad escape") << QByteArray(R"(["\x"])");
    QTest::newRow("a short \\u") << QByteArray(R"(["\u12"])");
    QTest::newRow("unterminated string") << QByteArray(R"({"a":"b)");
    QTest::newRow("unterminated object") << QByteArray(R"({"a":1)");
    QTest::newRow("a trailing comma") << QByteArray(R"([1,])");
    QTest::newRow("a missing colon") << QByteArray(R"({"a" 1})");
    QTest::newRow("garbage after") << QByteArray(R"({} x)");
    QTest::newRow("a bad number") << QByteArray(R"([01, -, 1., .5, 1e])");
    QTest::newRow("a misspelt word") << QByteArray("[nul]");
    QTest::newRow("a scalar alone") << QByteArray("42");
    QTest::newRow("nothing") << QByteArray();
}

void tst_JsonReader::sameAsQtsReader()
{
    QFETCH(QByteArray, json);
    QJsonParseError qtsError;
    const QJsonDocument qts = QJsonDocument::fromJson(json, &qtsError);
    QJsonParseError ourError;
    const QJsonDocument ours = readJson(json, &ourError);
    QCOMPARE(ourError.error, qtsError.error);
    if (qtsError.error != QJsonParseError::NoError)
        QCOMPARE(ourError.offset, qtsError.offset);
    QCOMPARE(ours, qts);
    // Equal values may still differ in kind (an integer against a double): their text tells.
    QCOMPARE(ours.toJson(QJsonDocument::Compact), qts.toJson(QJsonDocument::Compact));
}

QTEST_GUILESS_MAIN(tst_JsonReader)
#include "tst_JsonReader.moc"
