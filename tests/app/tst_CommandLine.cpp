#include "catalogue/Catalogue.h"
#include "catalogue/CatalogueNotes.h"
#include "generator/ArclistGenerator.h"
#include "resources/Resources.h"
#include "resources/templates/ContentPageTagsTemplate.h"
#include "resources/templates/HomePageTagsTemplate.h"
#include "snippets/SnippetWindowData.h"
#include "tests/support/RunQuarnel.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

Q_DECLARE_METATYPE(ArclistInput)

namespace {

// The windows' own data, not the catalogue: what a user sees in each window.
const SnippetWindowData& (*const kWindows[])() = {
    hotTagsSnippets,         homePageTagsSnippets,       listPageTagsSnippets,
    contentPageTagsSnippets, databaseStatementsSnippets,
};

QString keyOf(const QString& window, int choiceId)
{
    return window + u'/' + QString::number(choiceId);
}

const QString kTitleKey = keyOf(u"content"_s, ContentPageTagsTemplate::Title);

QString lf(const QString& text)
{
    return QString(text).replace(u"\r\n"_s, u"\n"_s);
}

// A line of a VS Code snippet body as the editor inserts it: "\$", "\}" and "\\" stand for
// the character itself, any other backslash for itself. An unescaped "$" would start a tab
// stop or a variable; it is reported through `stray`.
QString vsCodeInserts(const QString& line, bool* stray)
{
    QString text;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line[i];
        if (c == u'\\' && i + 1 < line.size() && QStringView(u"$}\\").contains(line[i + 1])) {
            text += line[++i];
            continue;
        }
        if (c == u'$')
            *stray = true;
        text += c;
    }
    return text;
}

// What --show and --arclist say on standard error about a snippet: the checker's notes, the
// snippet's name standing for a file.
QString notesOf(const QString& name, const QString& snippet)
{
    QString lines;
    for (const SnippetNote& note : snippetNotes(snippet))
        lines += name + u':' + note.line() + u'\n';
    return lines;
}

void checkUsageError(const QuarnelRun& run, const QString& mentioned)
{
    QCOMPARE(run.exitStatus, QProcess::NormalExit);
    QCOMPARE(run.exitCode, 2);
    QCOMPARE(run.out, QByteArray());
    QVERIFY2(run.errText().contains(mentioned), qPrintable(run.errText()));
    const QStringList lines = run.errText().trimmed().split(u'\n');
    QCOMPARE(lines.size(), 2);
    QVERIFY2(lines.last().startsWith(u"Usage: Quarnel "_s), qPrintable(lines.last()));
}

} // namespace

class TestCommandLine : public QObject
{
    Q_OBJECT

private slots:
    void help_data()
    {
        QTest::addColumn<QString>("option");
        for (const char* option :
             {"--list", "--show KEY", "--crlf", "--arclist", "--channel TEXT", "--attribute TEXT",
              "--order TEXT", "--row N", "--titlelen N", "--export vscode", "--export html",
              "-o FILE", "--check FILE|DIR...", "--explain CODE", "--help", "--version"})
            QTest::newRow(option) << QString::fromLatin1(option);
    }

    void help()
    {
        QFETCH(QString, option);
        const QuarnelRun run = runQuarnel({u"--help"_s});
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.err, QByteArray());
        // Each option opens a line of its own, its explanation beside it.
        const QStringList lines = run.outText().split(u'\n');
        QVERIFY2(std::any_of(lines.begin(), lines.end(),
                             [&](const QString& line) {
                                 return line.startsWith(u"  "_s) &&
                                        line.trimmed().startsWith(option + u"  "_s);
                             }),
                 qPrintable(run.outText()));
    }

    void version()
    {
        const QuarnelRun run = runQuarnel({u"--version"_s});
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.err, QByteArray());
        QCOMPARE(run.out, QByteArray("Quarnel 1.0.0.1\n"));
    }

    void usageErrors_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("mentioned");
        QTest::newRow("unknown option") << QStringList{u"--bogus"_s} << u"bogus"_s;
        QTest::newRow("stray argument") << QStringList{u"--list"_s, u"extra"_s} << u"extra"_s;
        QTest::newRow("two commands")
            << QStringList{u"--list"_s, u"--export"_s, u"html"_s} << u"--list and --export"_s;
        QTest::newRow("an option alone") << QStringList{u"--crlf"_s} << u"say what to do"_s;
        QTest::newRow("another command's option")
            << QStringList{u"--list"_s, u"--channel"_s, u"软件"_s}
            << u"--channel does not go with --list"_s;
        QTest::newRow("crlf with an export") << QStringList{u"--export"_s, u"html"_s, u"--crlf"_s}
                                             << u"--crlf does not go with --export"_s;
        QTest::newRow("missing value") << QStringList{u"--show"_s} << u"show"_s;
        QTest::newRow("unknown export format")
            << QStringList{u"--export"_s, u"pdf"_s} << u"\"pdf\""_s;
    }

    void usageErrors()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, mentioned);
        checkUsageError(runQuarnel(arguments), mentioned);
    }

    void list()
    {
        QString expected;
        for (const auto data : kWindows) {
            const DialogTemplate& layout = dialogTemplateOrEmpty(data().templateNumber);
            for (const SnippetChoice& choice : data().choices)
                expected += layout.caption + u'\t' + layout.control(choice.id)->text + u'\t' +
                            data().key + u'/' + QString::number(choice.id) + u'\n';
        }
        const QuarnelRun run = runQuarnel({u"--list"_s});
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.err, QByteArray());
        QCOMPARE(run.outText(), expected);
    }

    // Every choice of every window, named each way a user may name it.
    void show_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("byName");
        QTest::addColumn<QString>("byCaptions");
        QTest::addColumn<QString>("snippet");
        for (const auto data : kWindows) {
            const DialogTemplate& layout = dialogTemplateOrEmpty(data().templateNumber);
            for (const SnippetChoice& choice : data().choices) {
                const QString key = data().key + u'/' + QString::number(choice.id);
                QTest::newRow(qPrintable(key))
                    << key << data().key + u'/' + choice.name
                    << layout.caption + u'/' + layout.control(choice.id)->text << choice.snippet;
            }
        }
    }

    void show()
    {
        QFETCH(QString, key);
        QFETCH(QString, byName);
        QFETCH(QString, byCaptions);
        QFETCH(QString, snippet);

        const QuarnelRun run = runQuarnel({u"--show"_s, key});
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.errText(), notesOf(key, snippet));
        QCOMPARE(run.outText(), lf(snippet));

        QCOMPARE(runQuarnel({u"--show"_s, byName}).outText(), lf(snippet));
        // The windows' own line breaks on request.
        QCOMPARE(runQuarnel({u"--show"_s, byCaptions, u"--crlf"_s}).outText(), snippet);
    }

    void showIgnoresCaseOfKeys()
    {
        QCOMPARE(runQuarnel({u"--show=Content/Title"_s}).outText(), u"{dede:field.title/}"_s);
    }

    void unknownKey_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("closest");
        QTest::newRow("caption cut short") << u"内容页标签/文章标"_s << kTitleKey;
        QTest::newRow("name misspelt") << u"content/titel"_s << kTitleKey;
        QTest::newRow("number mistyped")
            << keyOf(u"content"_s, ContentPageTagsTemplate::Title + 100) << kTitleKey;
        QTest::newRow("choice caption alone")
            << u"网站备案"_s << keyOf(u"home"_s, HomePageTagsTemplate::IcpRecord);
    }

    void unknownKey()
    {
        QFETCH(QString, key);
        QFETCH(QString, closest);
        const QuarnelRun run = runQuarnel({u"--show"_s, key});
        QCOMPARE(run.exitCode, 2);
        QCOMPARE(run.out, QByteArray());
        const QStringList lines = run.errText().trimmed().split(u'\n');
        QVERIFY2(lines.first().contains(key), qPrintable(run.errText()));
        QVERIFY2(lines.size() > 1 && lines[1].trimmed().startsWith(closest),
                 qPrintable(run.errText()));
    }

    void arclist_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<ArclistInput>("input");
        QTest::newRow("nothing given") << QStringList{} << ArclistInput{};
        QTest::newRow("software headlines by clicks")
            << QStringList{u"--channel"_s,  u"软件"_s,   u"--attribute"_s, u"头条"_s,
                           u"--order"_s,    u"点击量"_s, u"--row"_s,       u"10"_s,
                           u"--titlelen"_s, u"30"_s}
            << ArclistInput{u"软件"_s, u"头条"_s, u"点击量"_s, u"10"_s, u"30"_s};
        QTest::newRow("entry time, goods, jump")
            << QStringList{u"--order=录入时间"_s, u"--channel=商品"_s, u"--attribute=跳转"_s}
            << ArclistInput{u"商品"_s, u"跳转"_s, u"录入时间"_s, {}, {}};
        QTest::newRow("typed beginnings take the fallbacks")
            << QStringList{u"--channel"_s, u"软"_s,      u"--attribute"_s,
                           u"图"_s,        u"--order"_s, u"点击"_s}
            << ArclistInput{u"软"_s, u"图"_s, u"点击"_s, {}, {}};
        QTest::newRow("odd numbers pass as typed")
            << QStringList{u"--row"_s, u" ten "_s, u"--titlelen"_s, u"3'0"_s}
            << ArclistInput{{}, {}, {}, u" ten "_s, u"3'0"_s};
    }

    void arclist()
    {
        QFETCH(QStringList, arguments);
        QFETCH(ArclistInput, input);
        // The window's first press: no order value left from an earlier one.
        const QString block = generateArclist(input, QString()).block;

        const QuarnelRun run = runQuarnel(QStringList{u"--arclist"_s} + arguments);
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.errText(), notesOf(u"arclist"_s, block));
        QCOMPARE(run.outText(), lf(block));
        QCOMPARE(runQuarnel(QStringList{u"--arclist"_s, u"--crlf"_s} + arguments).outText(), block);
    }

    void arclistFillsTheOpeningTag()
    {
        const QuarnelRun run =
            runQuarnel({u"--arclist"_s, u"--channel=软件"_s, u"--attribute=头条"_s,
                        u"--order=点击量"_s, u"--row=10"_s, u"--titlelen=30"_s});
        QCOMPARE(run.outText().section(u'\n', 0, 0),
                 u"{dede:arclist row='10' titlelen='30' orderby='click' idlist='' channelid='3' "
                 u"flag='h'}"_s);
    }

    void vsCodeRoundTrip()
    {
        const QuarnelRun run = runQuarnel({u"--export"_s, u"vscode"_s});
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.err, QByteArray());
        QJsonParseError error;
        const QJsonDocument document = QJsonDocument::fromJson(run.out, &error);
        QVERIFY2(error.error == QJsonParseError::NoError, qPrintable(error.errorString()));
        const QJsonObject file = document.object();

        static const QRegularExpression typeable(u"^dede-[a-z0-9]+(-[a-z0-9]+)*$"_s);
        QSet<QString> keys;
        QSet<QString> prefixes;
        for (const CatalogueWindow& window : snippetCatalogue()) {
            for (const CatalogueChoice& choice : window.choices) {
                keys.insert(choice.key);
                const QJsonObject entry = file.value(choice.key).toObject();
                const QString prefix = entry.value(u"prefix"_s).toString();
                QVERIFY2(typeable.match(prefix).hasMatch(), qPrintable(prefix));
                QVERIFY2(!prefixes.contains(prefix), qPrintable(prefix));
                prefixes.insert(prefix);
                QVERIFY(entry.value(u"description"_s).toString().contains(choice.caption));

                QStringList lines;
                bool stray = false;
                for (const QJsonValue line : entry.value(u"body"_s).toArray())
                    lines.append(vsCodeInserts(line.toString(), &stray));
                QVERIFY2(!stray, qPrintable(choice.key));
                QCOMPARE(lines.join(u'\n'), lf(choice.snippet));
            }
        }
        const QStringList fileKeys = file.keys();
        QCOMPARE(QSet<QString>(fileKeys.begin(), fileKeys.end()), keys);
    }

    void outputFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"title.txt"_s);
        const QuarnelRun run = runQuarnel({u"--show"_s, kTitleKey, u"-o"_s, path});
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.out, QByteArray());
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("{dede:field.title/}"));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{u"title.txt"_s});
    }

    void unwritableOutput()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"missing/sheet.html"_s);
        const QuarnelRun run = runQuarnel({u"--export"_s, u"html"_s, u"-o"_s, path});
        QCOMPARE(run.exitCode, 2);
        QCOMPARE(run.out, QByteArray());
        QVERIFY2(run.errText().contains(path), qPrintable(run.errText()));
        QVERIFY(!QFile::exists(path));
    }

    // A C locale changes neither how arguments are read nor what is written.
    void utf8WhateverTheLocale()
    {
        const QStringList cLocale{u"LC_ALL=C"_s, u"LANG=C"_s};
        const QuarnelRun run = runQuarnel({u"--show"_s, u"内容页标签/购物车"_s}, cLocale);
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.outText(), u"<a href=\"{dede:field name='phpurl'/}/car.php\" "
                                u"target=\"_blank\">查看购物车</a>"_s);
        QVERIFY(runQuarnel({u"--list"_s}, cLocale).out.contains("内容页标签\t文章标题\t"));
    }

    void noDisplay()
    {
        const QuarnelRun run = runQuarnel({});
        QCOMPARE(run.exitStatus, QProcess::NormalExit);
        QCOMPARE(run.exitCode, 1);
        QCOMPARE(run.out, QByteArray());
        const QString err = run.errText();
        QCOMPARE(err.count(u'\n'), 1);
        QVERIFY(err.endsWith(u'\n'));
        for (const QString& variable : {u"DISPLAY"_s, u"WAYLAND_DISPLAY"_s, u"QT_QPA_PLATFORM"_s})
            QVERIFY2(err.contains(variable), qPrintable(err));
    }
};

QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_CommandLine.moc"
