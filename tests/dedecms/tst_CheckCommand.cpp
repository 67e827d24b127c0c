/*
 * Runs the quarnel program as a child process through runQuarnel and checks what its command line
 * promises: exit codes, the text and JSON report formats, encoding detection, per-project
 * configuration files, --fix rewriting, --explain pages, catalogue snippet notes and exports.
 * Templates under check are either written into temporary folders by write or taken from the
 * fixture folder named by QUARNEL_FIXTURES. Text reports are reduced by reported to "code
 * line:column" strings, the same form tst_TemplateChecker uses, so one fixture's expected list
 * appears in both files.
 */
#include "catalogue/Catalogue.h"
#include "catalogue/CatalogueNotes.h"
#include "dedecms/CheckRules.h"
#include "tests/support/RunQuarnel.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

// Compiled-in folder of fixture templates; kCleanIndex draws no diagnostic, while kMistakenIndex
// draws the four that textFormat lists.
const QString kFixtures = QStringLiteral(QUARNEL_FIXTURES);
const QString kCleanIndex = kFixtures + u"/clean/index.htm"_s;
const QString kMistakenIndex = kFixtures + u"/mistakes/index.htm"_s;

// Creates the parent folders first, so paths such as templets/default/index.htm can be written
// into an empty temporary folder. A failing QVERIFY here returns only from this helper; the
// calling test goes on and then fails on the missing or short file.
void write(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

// "code line:column" from each line of the text format, which must have the form editors read.
QStringList reported(const QuarnelRun& run, const QString& path)
{
    // Groups: 1 path, 2 line, 3 column, 4 severity word, 5 message, 6 rule code in lower-case
    // letters and hyphens. The pattern is static, so it is compiled once for all calls.
    static const QRegularExpression form(
        u"^(.+):(\\d+):(\\d+): (错误|警告): (.+) \\[([a-z-]+)\\]$"_s);
    QStringList result;
    for (const QString& line : run.outText().split(u'\n', Qt::SkipEmptyParts)) {
        const QRegularExpressionMatch match = form.match(line);
        // Any line that is not a diagnostic of this very path empties the whole result, so the
        // caller's QCOMPARE fails and the warning shows the odd line.
        if (!match.hasMatch() || match.captured(1) != path) {
            qWarning("not a diagnostic line of %s: %s", qPrintable(path), qPrintable(line));
            return {};
        }
        const CheckRule* rule = findCheckRule(match.captured(6).toUtf8());
        // The severity word must agree with the rule's own severity, 错误 exactly for Error rules. A
        // code that findCheckRule does not know fails as well.
        if (!rule || (rule->severity == Severity::Error) != (match.captured(4) == u"错误")) {
            qWarning("wrong rule or severity: %s", qPrintable(line));
            return {};
        }
        // Example: a line ending ":28:57: 警告: ... [bad-value]" becomes "bad-value 28:57".
        result.append(match.captured(6) + u' ' + match.captured(2) + u':' + match.captured(3));
    }
    return result;
}

} // namespace

class TestCheckCommand : public QObject
{
    Q_OBJECT

private slots:
    // Exit code 0 means nothing to report, or --explain of a known rule. 1 means at least one
    // diagnostic was reported. 2 covers bad options, unknown option values, missing paths and
    // unknown rule codes.
    void exitCodes_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::newRow("clean") << QStringList{u"--check"_s, kCleanIndex} << 0;
        QTest::newRow("clean folder") << QStringList{u"--check"_s, kFixtures + u"/clean"_s} << 0;
        QTest::newRow("problems") << QStringList{u"--check"_s, kMistakenIndex} << 1;
        QTest::newRow("problems in a folder") << QStringList{u"--check"_s, kFixtures} << 1;
        QTest::newRow("json problems")
            << QStringList{u"--check"_s, u"--format"_s, u"json"_s, kMistakenIndex} << 1;
        QTest::newRow("missing file") << QStringList{u"--check"_s, kFixtures + u"/none.htm"_s} << 2;
        QTest::newRow("no path") << QStringList{u"--check"_s} << 2;
        QTest::newRow("unknown format")
            << QStringList{u"--check"_s, u"--format"_s, u"xml"_s, kCleanIndex} << 2;
        QTest::newRow("unknown severity")
            << QStringList{u"--check"_s, u"--severity"_s, u"info"_s, kCleanIndex} << 2;
        QTest::newRow("unknown encoding")
            << QStringList{u"--check"_s, u"--encoding"_s, u"latin1"_s, kCleanIndex} << 2;
        QTest::newRow("unknown option")
            << QStringList{u"--check"_s, u"--bogus"_s, kCleanIndex} << 2;
        QTest::newRow("unknown rule") << QStringList{u"--explain"_s, u"no-such-rule"_s} << 2;
        QTest::newRow("explain") << QStringList{u"--explain"_s, u"missing-end-tag"_s} << 0;
    }

    void exitCodes()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        const QuarnelRun run = runQuarnel(arguments);
        // A crashed run would carry a meaningless exit code, so a normal exit is checked first.
        QCOMPARE(run.exitStatus, QProcess::NormalExit);
        QCOMPARE(run.exitCode, exitCode);
        // A usage or read error is said on standard error, and only then.
        QCOMPARE(run.err.isEmpty(), exitCode != 2);
    }

    void textFormat()
    {
        const QuarnelRun run = runQuarnel({u"--check"_s, kMistakenIndex});
        QCOMPARE(run.exitCode, 1);
        // The same four codes and positions as the mistakes/index.htm row of
        // tst_TemplateChecker::fixtures, so the text report uses the 1-based lines and character
        // columns of TextPositions.
        QCOMPARE(reported(run, kMistakenIndex),
                 (QStringList{u"bad-value 28:57"_s, u"unknown-field 36:136"_s,
                              u"unknown-tag 51:3"_s, u"empty-tag-name 53:31"_s}));
        // reported accepts only lines of diagnostic form, so this explanation must sit inside one
        // diagnostic's message, not on a line of its own.
        QVERIFY(run.outText().contains(u"DedeCMS 在这里悄悄停止解析"_s));
    }

    void severityError()
    {
        const QuarnelRun errors =
            runQuarnel({u"--check"_s, u"--severity"_s, u"error"_s, kMistakenIndex});
        QCOMPARE(errors.exitCode, 1);
        // At error level only empty-tag-name remains of the four diagnostics the default level
        // reports.
        QCOMPARE(reported(errors, kMistakenIndex), QStringList{u"empty-tag-name 53:31"_s});

        // Warnings alone are no problem at this level.
        QTemporaryDir dir;
        const QString path = dir.filePath(u"warn.htm"_s);
        write(path, "{dede:arclist orderby='date'/}");
        // At the default level the lone bad-value diagnostic is enough to make the exit code 1.
        QCOMPARE(runQuarnel({u"--check"_s, path}).exitCode, 1);
        const QuarnelRun quiet = runQuarnel({u"--check"_s, u"--severity"_s, u"error"_s, path});
        QCOMPARE(quiet.exitCode, 0);
        // With every diagnostic filtered out, standard output stays completely empty.
        QCOMPARE(quiet.out, QByteArray());
    }

    void jsonFormat()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"page.htm"_s);
        write(path, u"<title>{dede:field.title/}</title>\n<p>中文{dede:arclist row='5' "
                    u"orderby=date}\n[field:title/]{/dede:arclist}</p>"_s.toUtf8());
        const QuarnelRun run = runQuarnel({u"--check"_s, u"--format"_s, u"json"_s, path});
        QCOMPARE(run.exitCode, 1);
        QJsonParseError error;
        const QJsonArray files = QJsonDocument::fromJson(run.out, &error).array();
        QCOMPARE(error.error, QJsonParseError::NoError);
        QCOMPARE(files.size(), 1);
        const QJsonObject file = files[0].toObject();
        QCOMPARE(file.value(u"file"_s).toString(), path);
        QCOMPARE(file.value(u"encoding"_s).toString(), u"utf-8"_s);
        const QJsonArray tags = file.value(u"tags"_s).toArray();
        QCOMPARE(tags.size(), 2);
        // Columns are 1-based and the end is exclusive. "<title>" fills columns 1 to 7, so the tag
        // starts at 8, and its 19 characters end just before 27.
        QCOMPARE(tags[0].toObject(),
                 (QJsonObject{{u"name"_s, u"field"_s},
                              {u"line"_s, 1},
                              {u"column"_s, 8},
                              {u"endLine"_s, 1},
                              {u"endColumn"_s, 27},
                              {u"attributes"_s, QJsonObject{{u"name"_s, u"title"_s}}}}));
        // The end is just past the end tag; columns count characters, not bytes.
        QCOMPARE(tags[1].toObject(),
                 (QJsonObject{{u"name"_s, u"arclist"_s},
                              {u"line"_s, 2},
                              {u"column"_s, 6},
                              {u"endLine"_s, 3},
                              {u"endColumn"_s, 30},
                              {u"attributes"_s,
                               QJsonObject{{u"row"_s, u"5"_s}, {u"orderby"_s, u"date"_s}}}}));
        const QJsonArray diagnostics = file.value(u"diagnostics"_s).toArray();
        QCOMPARE(diagnostics.size(), 1);
        const QJsonObject diagnostic = diagnostics[0].toObject();
        QCOMPARE(diagnostic.value(u"code"_s).toString(), u"bad-value"_s);
        QCOMPARE(diagnostic.value(u"severity"_s).toString(), u"warning"_s);
        QCOMPARE(diagnostic.value(u"line"_s).toInt(), 2);
        QCOMPARE(diagnostic.value(u"column"_s).toInt(), 36);
        QCOMPARE(diagnostic.value(u"endLine"_s).toInt(), 2);
        QCOMPARE(diagnostic.value(u"endColumn"_s).toInt(), 40);
        QVERIFY(diagnostic.value(u"message"_s).toString().contains(u"date"_s));
    }

    // GBK decided by the bytes; a file in neither encoding is said to be so, never checked.
    void encodings()
    {
        QTemporaryDir dir;
        const QString gbkPath = dir.filePath(u"gbk.htm"_s);
        // No --encoding option is given, so the encoding must be found from the bytes. Column 10
        // counts "<p>标题</p>" as 9 characters, not as its byte length.
        write(gbkPath, QStringEncoder("GB18030").encode(u"<p>标题</p>{dede:arclsit/}"_s));
        const QuarnelRun gbk = runQuarnel({u"--check"_s, gbkPath});
        QCOMPARE(gbk.exitCode, 1);
        QCOMPARE(reported(gbk, gbkPath), QStringList{u"unknown-tag 1:10"_s});
        QVERIFY2(gbk.outText().contains(u"arclsit"_s), qPrintable(gbk.outText()));
        // Forcing UTF-8 on GB18030 bytes is a read error: exit 2, and nothing at all on standard
        // output.
        const QuarnelRun forced = runQuarnel({u"--check"_s, u"--encoding"_s, u"utf-8"_s, gbkPath});
        QCOMPARE(forced.exitCode, 2);
        QCOMPARE(forced.out, QByteArray());

        const QString latin1Path = dir.filePath(u"latin1.htm"_s);
        // These bytes fit neither encoding. The run exits with 2, names the path on standard
        // error, and still gives a JSON entry with encoding "unknown" and no diagnostics, even
        // though the text holds a misspelt tag.
        write(latin1Path, "<p>caf\xE9 \xFF</p>{dede:arclsit/}");
        const QuarnelRun unknown = runQuarnel({u"--check"_s, u"--format=json"_s, latin1Path});
        QCOMPARE(unknown.exitCode, 2);
        QVERIFY2(unknown.errText().contains(latin1Path), qPrintable(unknown.errText()));
        const QJsonObject file = QJsonDocument::fromJson(unknown.out).array()[0].toObject();
        QCOMPARE(file.value(u"encoding"_s).toString(), u"unknown"_s);
        QVERIFY(file.value(u"diagnostics"_s).toArray().isEmpty());
    }

    // A project's configuration file, in the checked folder or above it.
    void configuration()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"templets/default/index.htm"_s);
        // Column 39 is the first letter of date. "{dede:arclsit/}" fills columns 1 to 15, and
        // "{dede:arclist orderby='" runs from 16 to 38.
        write(path, "{dede:arclsit/}{dede:arclist orderby='date'/}");
        QCOMPARE(reported(runQuarnel({u"--check"_s, dir.path()}), path),
                 (QStringList{u"unknown-tag 1:1"_s, u"bad-value 1:39"_s}));

        // A file in the checked folder itself disables unknown-tag for templates below it.
        write(dir.filePath(u".quarnel-check.json"_s), R"({"disable": ["unknown-tag"]})");
        QCOMPARE(reported(runQuarnel({u"--check"_s, dir.path()}), path),
                 QStringList{u"bad-value 1:39"_s});
        // A second file in templets, nearer the template, also disables bad-value; checking the
        // template's path directly then exits with 0.
        write(dir.filePath(u"templets/.quarnel-check.json"_s),
              R"({"disable": ["unknown-tag", "bad-value"]})");
        const QuarnelRun nearest = runQuarnel({u"--check"_s, path});
        QCOMPARE(nearest.exitCode, 0);

        // The nearest file now names a code no rule has. That is a usage error whose message names
        // the code.
        write(dir.filePath(u"templets/.quarnel-check.json"_s), R"({"disable": ["no-such"]})");
        const QuarnelRun broken = runQuarnel({u"--check"_s, path});
        QCOMPARE(broken.exitCode, 2);
        QVERIFY2(broken.errText().contains(u"no-such"_s), qPrintable(broken.errText()));
    }

    void fix()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"fix.htm"_s);
        // The text has two problems: the spaces after "dede:" can be removed, but the orderby
        // value cannot be changed.
        write(path, "<p>{dede:  field.title/}</p>{dede:arclist orderby='date'/}");
        const QuarnelRun run = runQuarnel({u"--check"_s, u"--fix"_s, path});
        // What cannot be fixed for certain is left and reported.
        QCOMPARE(run.exitCode, 1);
        // Positions refer to the rewritten file: once the two spaces are gone, date starts at
        // column 50 instead of 52.
        QCOMPARE(reported(run, path), QStringList{u"bad-value 1:50"_s});
        // --fix writes its result back into the checked file.
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), "<p>{dede:field.title/}</p>{dede:arclist orderby='date'/}");
    }

    void explainEveryRule_data()
    {
        QTest::addColumn<QByteArray>("code");
        // One data row per rule in checkRules, named by its code, so every rule in that list is
        // explained without this row list being edited.
        for (const CheckRule& rule : checkRules())
            QTest::newRow(rule.code.constData()) << rule.code;
    }

    void explainEveryRule()
    {
        QFETCH(QByteArray, code);
        const QuarnelRun run = runQuarnel({u"--explain"_s, QString::fromUtf8(code)});
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.err, QByteArray());
        const QString page = run.outText();
        // The page must open with the code followed by " [", contain the rule's title, and carry
        // the 改： section.
        QVERIFY2(page.startsWith(QString::fromUtf8(code) + u" ["_s), qPrintable(page));
        QVERIFY2(page.contains(findCheckRule(code)->title), qPrintable(page));
        QVERIFY2(page.contains(u"改："_s), qPrintable(page));
    }

    // The snippets DedeCMS mishandles as they stand, and what the checker says about them.
    void catalogueNotes_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QStringList>("codes");
        QTest::newRow("arclist tags without end")
            << u"hot/1014"_s << QStringList{u"missing-end-tag"_s};
        QTest::newRow("sql openers without brace")
            << u"sql/1012"_s << QStringList{u"missing-brace"_s, u"missing-brace"_s};
        QTest::newRow("empty row, harmless empty col and titlelen")
            << u"hot/1016"_s << QStringList{u"empty-value"_s};
        QTest::newRow("addfields naming no column of the shop model")
            << u"hot/1017"_s << QStringList{u"unknown-addfield"_s};
        QTest::newRow("a field a list page does not have")
            << u"list/1026"_s << QStringList{u"not-on-page"_s};
        QTest::newRow("attribute no tag reads")
            << u"hot/1012"_s << QStringList{u"unknown-attribute"_s};
        QTest::newRow("date made a number")
            << u"content/1013"_s << QStringList{u"signed-function"_s};
        QTest::newRow("clean") << u"content/1034"_s << QStringList();
    }

    void catalogueNotes()
    {
        QFETCH(QString, key);
        QFETCH(QStringList, codes);
        // value(0) takes the first entry found for the key; the QVERIFY on choice guards the
        // snippet accesses below.
        const CatalogueEntry entry = findCatalogueEntries(key).value(0);
        QVERIFY(entry.choice);
        QStringList found;
        // Codes appear in the order snippetNotes returns them, and a code may repeat, as with
        // sql/1012.
        for (const SnippetNote& note : snippetNotes(entry.choice->snippet, key))
            found.append(QString::fromUtf8(note.code));
        QCOMPARE(found, codes);

        // --show keeps the snippet exact and says the notes on standard error.
        const QuarnelRun run = runQuarnel({u"--show"_s, key});
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.outText(), withLineFeeds(entry.choice->snippet));
        const QStringList lines = run.errText().split(u'\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), codes.size());
        for (qsizetype i = 0; i < lines.size(); ++i)
            QVERIFY2(lines[i].startsWith(key + u':') && lines[i].endsWith(u'[' + codes[i] + u']'),
                     qPrintable(lines[i]));
    }

    // The exports carry the notes too: under the snippet on the sheet, in the description in
    // VS Code.
    void exportsCarryNotes()
    {
        const QuarnelRun sheet = runQuarnel({u"--export"_s, u"html"_s});
        QCOMPARE(sheet.exitCode, 0);
        const QString page = sheet.outText();
        // The sheet gives each choice a block whose id is "content-" plus the choice's name; the
        // block is cut at the next </div>.
        const qsizetype choice =
            page.indexOf(u"id=\"content-"_s +
                         findCatalogueEntries(u"content/1013"_s).value(0).choice->name + u'"');
        QVERIFY(choice >= 0);
        const qsizetype end = page.indexOf(u"</div>"_s, choice);
        const QString block = page.mid(choice, end - choice);
        // The notes list must follow the snippet's </pre>. A block without notes gives -1 for the
        // list, so this check fails.
        QVERIFY2(block.indexOf(u"</pre>"_s) < block.indexOf(u"<ul class=\"notes\">"_s),
                 qPrintable(block));
        QVERIFY2(block.contains(u"[signed-function]"_s), qPrintable(block));

        const QuarnelRun vscode = runQuarnel({u"--export"_s, u"vscode"_s});
        const QJsonObject snippets = QJsonDocument::fromJson(vscode.out).object();
        QVERIFY(snippets.value(u"content/1013"_s)
                    .toObject()
                    .value(u"description"_s)
                    .toString()
                    .contains(findCheckRule("signed-function")->title));
        // catalogueNotes finds no notes for content/1034, so its description must not carry the 注意
        // text.
        QVERIFY(!snippets.value(u"content/1034"_s)
                     .toObject()
                     .value(u"description"_s)
                     .toString()
                     .contains(u"注意"_s));
    }
};

QTEST_GUILESS_MAIN(TestCheckCommand)
#include "tst_CheckCommand.moc"
