/*
 * Runs the quarnel program as a child process through runQuarnel and checks its behaviour from
 * outside. It covers exit codes (0 clean, 1 problems, 2 a usage, read or configuration error), the
 * editor-style text lines and the JSON form, encoding detection, configuration files and inline
 * switches, --fix, escaping of terminal output, and the --explain, --show and --export pages.
 * write() lays down fixture files, and reported() turns the text output into "code line:column"
 * entries that tests compare with lists. Columns in every expectation count characters from 1, and
 * ends point just past the span.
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
#include <QProcess>
#include <QRegularExpression>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Fixture folder from the QUARNEL_FIXTURES build definition; the clean index is expected to give
// exit 0 and the mistaken one exit 1, as exitCodes shows.
const QString kFixtures = QStringLiteral(QUARNEL_FIXTURES);
const QString kCleanIndex = kFixtures + u"/clean/index.htm"_s;
const QString kMistakenIndex = kFixtures + u"/mistakes/index.htm"_s;

// Creates any missing parent folders, then writes the bytes. A failing QVERIFY or QCOMPARE here
// records the failure but returns from write only, so the calling test goes on.
void write(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

// "code line:column" from each line of the text format, which must have the form editors read,
// the summary line last.
QStringList reported(const QuarnelRun& run, const QString& path)
{
    // Groups: 1 path, 2 line, 3 column, 4 severity (错误 for an error, 警告 for a warning), 5 message,
    // 6 rule code in lower case and hyphens.
    static const QRegularExpression form(
        u"^(.+):(\\d+):(\\d+): (错误|警告): (.+) \\[([a-z-]+)\\]$"_s);
    QStringList result;
    QStringList lines = run.outText().split(u'\n', Qt::SkipEmptyParts);
    // The summary must be the last line. takeLast also removes it, so only diagnostic lines reach
    // the loop. The one-element result makes the caller's comparison fail visibly.
    if (lines.isEmpty() || !lines.takeLast().startsWith(u"files checked: "_s)) {
        qWarning("no summary line: %s", qPrintable(run.outText()));
        return {u"no summary"_s};
    }
    for (const QString& line : lines) {
        const QRegularExpressionMatch match = form.match(line);
        // Any line that does not fit the form, or names another file, ends the parse with an empty
        // list, so the caller's comparison fails.
        if (!match.hasMatch() || match.captured(1) != path) {
            qWarning("not a diagnostic line of %s: %s", qPrintable(path), qPrintable(line));
            return {};
        }
        // The code must name a known rule, and the severity word must agree with that rule's own
        // severity.
        const CheckRule* rule = findCheckRule(match.captured(6).toUtf8());
        if (!rule || (rule->severity == Severity::Error) != (match.captured(4) == u"错误")) {
            qWarning("wrong rule or severity: %s", qPrintable(line));
            return {};
        }
        // For example, "x.htm:53:31: 错误: ... [empty-tag-name]" gives "empty-tag-name 53:31".
        result.append(match.captured(6) + u' ' + match.captured(2) + u':' + match.captured(3));
    }
    return result;
}

} // namespace

class TestCheckCommand : public QObject
{
    Q_OBJECT

private slots:
    // Exit 0 for nothing found or a successful --explain. Exit 1 when any problem is reported, in
    // either format. Exit 2 for a missing file or path, an unknown option or option value, or an
    // unknown rule.
    void exitCodes_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        // A folder is checked together with everything under it.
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
        // NormalExit rules out a crash, whose exit code would mean nothing.
        QCOMPARE(run.exitStatus, QProcess::NormalExit);
        QCOMPARE(run.exitCode, exitCode);
        // A usage or read error is said on standard error, and only then.
        QCOMPARE(run.err.isEmpty(), exitCode != 2);
    }

    void textFormat()
    {
        const QuarnelRun run = runQuarnel({u"--check"_s, kMistakenIndex});
        QCOMPARE(run.exitCode, 1);
        // Four problems in the mistaken fixture, in file order. empty-tag-name is the only error,
        // as severityError shows; the other three are warnings.
        QCOMPARE(reported(run, kMistakenIndex),
                 (QStringList{u"bad-value 28:57"_s, u"unknown-field 36:136"_s,
                              u"unknown-tag 51:3"_s, u"empty-tag-name 53:31"_s}));
        // The output also holds this fixed message phrase. Since every line but the summary must
        // parse as a diagnostic, the phrase sits in one of the four lines above.
        QVERIFY(run.outText().contains(u"DedeCMS 在这里悄悄停止解析"_s));
    }

    void severityError()
    {
        const QuarnelRun errors =
            runQuarnel({u"--check"_s, u"--severity"_s, u"error"_s, kMistakenIndex});
        QCOMPARE(errors.exitCode, 1);
        // At error level only the fixture's one error remains, and the exit code stays 1.
        QCOMPARE(reported(errors, kMistakenIndex), QStringList{u"empty-tag-name 53:31"_s});

        // Warnings alone are no problem at this level.
        QTemporaryDir dir;
        const QString path = dir.filePath(u"warn.htm"_s);
        write(path, "{dede:arclist orderby='date'/}");
        // A lone warning still gives exit 1 at the default level.
        QCOMPARE(runQuarnel({u"--check"_s, path}).exitCode, 1);
        const QuarnelRun quiet = runQuarnel({u"--check"_s, u"--severity"_s, u"error"_s, path});
        QCOMPARE(quiet.exitCode, 0);
        // At error level the summary counts no warnings at all, instead of counting them and
        // hiding them.
        QCOMPARE(quiet.outText(), u"files checked: 1, errors: 0, warnings: 0\n"_s);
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
        // Only two tags: the [field:title/] inside arclist gets no entry of its own, and
        // {dede:field.title/} is reported as field with name=title.
        QCOMPARE(tags.size(), 2);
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
        // The message names the value it complains about.
        QVERIFY(diagnostic.value(u"message"_s).toString().contains(u"date"_s));
    }

    // GBK decided by the bytes; a file in neither encoding is said to be so, never checked.
    void encodings()
    {
        QTemporaryDir dir;
        const QString gbkPath = dir.filePath(u"gbk.htm"_s);
        write(gbkPath, QStringEncoder("GB18030").encode(u"<p>标题</p>{dede:arclsit/}"_s));
        const QuarnelRun gbk = runQuarnel({u"--check"_s, gbkPath});
        QCOMPARE(gbk.exitCode, 1);
        // "<p>标题</p>" is 9 characters, so the misspelled tag sits at column 10 once the bytes are
        // decoded as GBK. The message must also quote the tag name.
        QCOMPARE(reported(gbk, gbkPath), QStringList{u"unknown-tag 1:10"_s});
        QVERIFY2(gbk.outText().contains(u"arclsit"_s), qPrintable(gbk.outText()));
        const QuarnelRun forced = runQuarnel({u"--check"_s, u"--encoding"_s, u"utf-8"_s, gbkPath});
        // Forcing UTF-8 on GBK bytes makes the file unreadable. The result is exit 2, with the
        // file still counted as checked and no diagnostics.
        QCOMPARE(forced.exitCode, 2);
        QCOMPARE(forced.outText(), u"files checked: 1, errors: 0, warnings: 0\n"_s);

        const QString latin1Path = dir.filePath(u"latin1.htm"_s);
        // These bytes are valid in neither UTF-8 nor GBK, so detection gives up.
        write(latin1Path, "<p>caf\xE9 \xFF</p>{dede:arclsit/}");
        const QuarnelRun unknown = runQuarnel({u"--check"_s, u"--format=json"_s, latin1Path});
        QCOMPARE(unknown.exitCode, 2);
        QVERIFY2(unknown.errText().contains(latin1Path), qPrintable(unknown.errText()));
        // Even an unread file gets a JSON entry, with encoding "unknown" and no diagnostics, while
        // standard error names it.
        const QJsonObject file = QJsonDocument::fromJson(unknown.out).array()[0].toObject();
        QCOMPARE(file.value(u"encoding"_s).toString(), u"unknown"_s);
        QVERIFY(file.value(u"diagnostics"_s).toArray().isEmpty());
    }

    // A project's configuration file, in the checked folder or above it.
    void configuration()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"templets/default/index.htm"_s);
        // Expected: unknown-tag at 1:1 and bad-value at 1:39. The second tag starts at column 16
        // and "orderby='" ends at 38, so 39 is date's first character inside its quotes.
        write(path, "{dede:arclsit/}{dede:arclist orderby='date'/}");
        QCOMPARE(reported(runQuarnel({u"--check"_s, dir.path()}), path),
                 (QStringList{u"unknown-tag 1:1"_s, u"bad-value 1:39"_s}));

        // A configuration at the top of the checked tree switches off a rule for a template two
        // folders down.
        write(dir.filePath(u".quarnel-check.json"_s), R"({"disable": ["unknown-tag"]})");
        QCOMPARE(reported(runQuarnel({u"--check"_s, dir.path()}), path),
                 QStringList{u"bad-value 1:39"_s});
        write(dir.filePath(u"templets/.quarnel-check.json"_s),
              R"({"disable": ["unknown-tag", "bad-value"]})");
        // Checking the file alone, not the tree, still finds templets/.quarnel-check.json in the
        // nearest folder above it. With both rules off, nothing is left and the exit code is 0.
        const QuarnelRun nearest = runQuarnel({u"--check"_s, path});
        QCOMPARE(nearest.exitCode, 0);

        // An unknown rule name makes the configuration an error: exit 2, and a message naming the
        // rule.
        write(dir.filePath(u"templets/.quarnel-check.json"_s), R"({"disable": ["no-such"]})");
        const QuarnelRun broken = runQuarnel({u"--check"_s, path});
        QCOMPARE(broken.exitCode, 2);
        QVERIFY2(broken.errText().contains(u"no-such"_s), qPrintable(broken.errText()));
    }

    // Each change is said where it was made, then what is left; a second run changes nothing.
    void fix()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"fix.htm"_s);
        // The extra spaces after "dede:" can be fixed for certain; the orderby value cannot.
        write(path, "<p>{dede:  field.title/}</p>{dede:arclist orderby='date'/}");
        const QuarnelRun run = runQuarnel({u"--check"_s, u"--fix"_s, path});
        // What cannot be fixed for certain is left and reported.
        QCOMPARE(run.exitCode, 1);
        const QStringList lines = run.outText().split(u'\n', Qt::SkipEmptyParts);
        // Three lines: the fix, the remaining warning, then the summary.
        QCOMPARE(lines.size(), 3);
        // The prefix path + ":1:4: 已修复: " is path.size() + 11 characters long. So size >
        // path.size() + 12 requires a description of at least two characters.
        QVERIFY2(lines[0].startsWith(path + u":1:4: 已修复: "_s) &&
                     lines[0].size() > path.size() + 12,
                 qPrintable(lines[0]));
        // Column 50 is a position in the fixed text: with two spaces removed, the date value
        // starts at 50, not 52.
        QVERIFY2(lines[1].startsWith(path + u":1:50: 警告: "_s) &&
                     lines[1].endsWith(u"[bad-value]"_s),
                 qPrintable(lines[1]));
        // The fixed problem is not counted as a warning.
        QCOMPARE(lines[2], u"files checked: 1, errors: 0, warnings: 1"_s);
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The file is rewritten in place, with only the spaces removed.
        QCOMPARE(file.readAll(), "<p>{dede:field.title/}</p>{dede:arclist orderby='date'/}");

        const QuarnelRun again = runQuarnel({u"--check"_s, u"--fix"_s, path});
        // reported() rejects any 已修复 line, because its severity group does not match. So this
        // comparison also shows the second run fixed nothing.
        QCOMPARE(reported(again, path), QStringList{u"bad-value 1:50"_s});
    }

    // Whatever cannot be read is said (exit 2), without hanging, and the rest is checked.
    void nothingSkippedSilently_data()
    {
        // said is a part of standard error expected for the entry. asNobody marks entries that are
        // unreadable only for a user other than root.
        QTest::addColumn<QString>("setUp"); // shell commands run in the checked folder
        QTest::addColumn<QString>("said");
        QTest::addColumn<bool>("asNobody");
        QTest::newRow("named pipe") << u"mkfifo pipe.htm"_s << u"pipe.htm: a named pipe"_s << false;
        QTest::newRow("link to a device")
            << u"ln -s /dev/zero zero.htm"_s << u"zero.htm: a device"_s << false;
        QTest::newRow("link to a pipe") << u"mkfifo ../pipe && ln -s ../pipe linked.htm"_s
                                        << u"linked.htm: a named pipe"_s << false;
        // A dangling link gives its name followed by a reason, which the test leaves open.
        QTest::newRow("link to nothing")
            << u"ln -s missing.htm dangling.htm"_s << u"dangling.htm: "_s << false;
        // Twenty nested folders of 250-character names put 5020 characters of path before
        // deep.htm.
        QTest::newRow("path too long")
            << u"for i in $(seq 20); do n=$(printf 'd%.0s' $(seq 250)); mkdir $n && cd $n; done; "
               u"touch deep.htm"_s
            << QString::fromLocal8Bit(std::strerror(ENAMETOOLONG)) << false;
        QTest::newRow("unreadable folder")
            << u"mkdir locked && touch locked/a.htm && chmod 000 locked"_s
            << u"locked: "_s + QString::fromLocal8Bit(std::strerror(EACCES)) << true;
        QTest::newRow("unreadable file")
            << u"touch locked.htm && chmod 000 locked.htm"_s
            << u"locked.htm: "_s + QString::fromLocal8Bit(std::strerror(EACCES)) << true;
    }

    void nothingSkippedSilently()
    {
        QFETCH(QString, setUp);
        QFETCH(QString, said);
        QFETCH(bool, asNobody);
        QTemporaryDir dir;
        // QTemporaryDir makes its folder readable by its owner only; 0755 lets the user nobody
        // reach the site below it.
        QVERIFY(::chmod(QFile::encodeName(dir.path()).constData(), 0755) == 0);
        const QString site = dir.filePath(u"site"_s);
        // A known warning in index.htm, which must still be reported whatever else fails to read.
        write(site + u"/index.htm"_s, "{dede:arclsit/}");
        QProcess shell;
        shell.setWorkingDirectory(site);
        shell.start(u"/bin/sh"_s, {u"-c"_s, setUp});
        // Each entry's setup must succeed, or the case would test nothing.
        QVERIFY(shell.waitForFinished() && shell.exitCode() == 0);

        // Root reads anything: what cannot be read is tried by another user.
        const QuarnelRun run = runQuarnel(
            {u"--check"_s, site}, {},
            asNobody && ::geteuid() == 0
                ? uR"(exec setpriv --reuid=nobody --regid=nogroup --clear-groups "$0" "$@")"_s
                : QString());
        // A tree deeper than a path can name, or locked, is more than QTemporaryDir removes.
        QVERIFY(QProcess::execute(u"/bin/sh"_s,
                                  {u"-c"_s, u"chmod -R u+rwX \"$0\"; rm -rf \"$0\""_s, site}) == 0);
        // Cleanup ran before these checks so that a failing comparison, which returns early,
        // cannot leave the deep or locked tree behind.
        QCOMPARE(run.exitStatus, QProcess::NormalExit);
        // The unreadable entry gives exit 2 and a message naming it, while index.htm is still
        // checked.
        QCOMPARE(run.exitCode, 2);
        QVERIFY2(run.errText().contains(said), qPrintable(run.errText()));
        QCOMPARE(reported(run, site + u"/index.htm"_s), QStringList{u"unknown-tag 1:1"_s});
    }

    // A name that is not UTF-8 (GBK here) is found, named, opened and shown as its bytes.
    void namesAreBytes()
    {
        QTemporaryDir dir;
        // Names are kept as raw bytes: encodeName gives the folder in the local encoding, and the
        // four added bytes are written as they are.
        const QByteArray folder = QFile::encodeName(dir.path());
        const QByteArray name = folder + "/\xb1\xea\xcc\xe2.htm"; // 标题 in GBK
        std::FILE* file = std::fopen(name.constData(), "wb");
        QVERIFY(file);
        std::fputs("{dede:arclsit/}", file);
        std::fclose(file);
        // The expected display spells each byte that is not UTF-8 as a \xNN escape.
        const QString shown = dir.path() + u"/\\xb1\\xea\\xcc\\xe2.htm"_s;

        // First, the file is found by walking the folder.
        const QuarnelRun walked = runQuarnel({u"--check"_s, dir.path()});
        QCOMPARE(reported(walked, shown), QStringList{u"unknown-tag 1:1"_s});
        // Then it is named on the command line: the wrapper appends the path as the last argument,
        // with the same bytes written in octal through printf.
        const QuarnelRun named =
            runQuarnel({u"--check"_s}, {u"DIR="_s + dir.path()},
                       uR"(exec "$0" "$@" "$DIR/$(printf '\261\352\314\342').htm")"_s);
        QCOMPARE(reported(named, shown), QStringList{u"unknown-tag 1:1"_s});
        // In JSON each byte that is not UTF-8 is a \udcXX escape, as surrogateescape reads it.
        const QuarnelRun json = runQuarnel({u"--check"_s, u"--format=json"_s, dir.path()});
        QCOMPARE(json.exitCode, 1);
        // Checked on the raw output bytes, because a JSON parser would decode the escapes.
        QVERIFY2(json.out.contains("/\\udcb1\\udcea\\udccc\\udce2.htm\""), json.out.constData());
        ::unlink(name.constData()); // a name QTemporaryDir cannot spell
    }

    // A configuration counts only from the user's own tree.
    void untrustedConfiguration_data()
    {
        // said is the reason expected after the configuration's path on standard error; an empty
        // said means the file is passed over without a word.
        QTest::addColumn<QString>("setUp"); // shell commands run in the folder holding it
        QTest::addColumn<QString>("said");
        QTest::addColumn<bool>("asNobody");
        QTest::newRow("owned by another user")
            << u"chown nobody config.json"_s << u"owned by another user"_s << false;
        // ":" does nothing. The file stays root's, since the test runs as root, and the checker
        // runs as nobody, for whom root is another user.
        QTest::newRow("owned by root, checked by another user")
            << u":"_s << u"owned by another user"_s << true;
        QTest::newRow("in a folder anyone may write")
            << u"chmod 1777 ."_s << u"in a folder anyone may write"_s << false;
        QTest::newRow("a named pipe")
            << u"rm config.json && mkfifo config.json"_s << u"not a regular file"_s << false;
        QTest::newRow("a link") << u"mv config.json real.json && ln -s real.json config.json"_s
                                << u"a link"_s << false;
        // With site/.git present, the configuration in the folder above site is ignored and
        // nothing is said.
        QTest::newRow("above the repository") << u"mkdir site/.git"_s << QString() << false;
        // The same holds for a site folder holding include/common.inc.php and data/common.inc.php.
        QTest::newRow("above the DedeCMS site")
            << u"mkdir site/include site/data && touch site/include/common.inc.php "
               u"site/data/common.inc.php"_s
            << QString() << false;
    }

    void untrustedConfiguration()
    {
        QFETCH(QString, setUp);
        QFETCH(QString, said);
        QFETCH(bool, asNobody);
        // Giving files to nobody, or running as nobody, needs root; otherwise the case is skipped.
        if (::geteuid() != 0 && (asNobody || setUp.contains(u"chown"_s)))
            QSKIP("needs root to give files to another user");
        QTemporaryDir dir;
        // Lets nobody reach the files below the temporary folder.
        QVERIFY(::chmod(QFile::encodeName(dir.path()).constData(), 0755) == 0);
        const QString path = dir.filePath(u"site/templets/index.htm"_s);
        write(path, "{dede:arclsit/}");
        write(dir.filePath(u"config.json"_s), R"({"disable": ["unknown-tag"]})");
        QProcess shell;
        shell.setWorkingDirectory(dir.path());
        // The setup works on config.json, and the rename comes last. mv keeps owner and mode, and
        // moves a link or pipe as what it is, so each case ends as .quarnel-check.json in dir.
        shell.start(u"/bin/sh"_s, {u"-c"_s, setUp + u" && mv config.json .quarnel-check.json"_s});
        QVERIFY(shell.waitForFinished() && shell.exitCode() == 0);

        const QuarnelRun run = runQuarnel(
            {u"--check"_s, path}, {},
            asNobody ? uR"(exec setpriv --reuid=nobody --regid=nogroup --clear-groups "$0" "$@")"_s
                     : QString());
        // In every case the configuration's disable list is ignored, so unknown-tag still shows.
        QCOMPARE(run.exitCode, 1); // the rule still applies
        QCOMPARE(reported(run, path), QStringList{u"unknown-tag 1:1"_s});
        if (said.isEmpty()) {
            QCOMPARE(run.err, QByteArray());
        } else {
            QVERIFY2(run.errText().contains(dir.filePath(u".quarnel-check.json: "_s) + said),
                     qPrintable(run.errText()));
            // Exactly one line on standard error: the reason is given only once.
            QCOMPARE(run.errText().count(u'\n'), 1);
        }
    }

    // A configuration in error is said once, naming it; its templates are still checked.
    void badConfigurationSaidOnce()
    {
        QTemporaryDir dir;
        write(dir.filePath(u"a.htm"_s), "{dede:arclsit/}");
        write(dir.filePath(u"sub/b.htm"_s), "{dede:arclsit/}");
        // One broken configuration above two templates, one of them in a subfolder.
        write(dir.filePath(u".quarnel-check.json"_s), R"({"disable": ["no-such"]})");
        const QuarnelRun run = runQuarnel({u"--check"_s, u"--format=json"_s, dir.path()});
        QCOMPARE(run.exitCode, 2);
        // The error is said once, though it covers both files, and both files still appear in the
        // JSON output.
        QCOMPARE(run.errText().count(u"no-such"_s), 1);
        QVERIFY2(run.errText().contains(dir.filePath(u".quarnel-check.json"_s)),
                 qPrintable(run.errText()));
        QCOMPARE(QJsonDocument::fromJson(run.out).array().size(), 2);
    }

    void configurationSwitchedOff_data()
    {
        QTest::addColumn<QString>("option");
        QTest::newRow("files") << u"--no-config"_s;
        QTest::newRow("comments") << u"--no-inline-config"_s;
    }

    void configurationSwitchedOff()
    {
        QFETCH(QString, option);
        QTemporaryDir dir;
        const QString path = dir.filePath(u"a.htm"_s);
        write(path, "{dede:arclsit/}\n<!-- quarnel-disable-next-line bad-value -->\n"
                    "{dede:arclist orderby='date'/}");
        write(dir.filePath(u".quarnel-check.json"_s), R"({"disable": ["unknown-tag"]})");
        // With both switches in effect, nothing is reported.
        QCOMPARE(reported(runQuarnel({u"--check"_s, path}), path), QStringList());
        // --no-config brings back only the file's rule, and --no-inline-config only the comment's.
        const QStringList expected = option == u"--no-config" ? QStringList{u"unknown-tag 1:1"_s}
                                                              : QStringList{u"bad-value 3:24"_s};
        QCOMPARE(reported(runQuarnel({u"--check"_s, option, path}), path), expected);
    }

    // Control characters from a template never reach the terminal raw; JSON keeps them exact.
    void controlCharactersEscaped_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("exact");
        // Each case gives the template bytes and the exact text the JSON message must hold.
        QTest::newRow("tag name, title sequence")
            << QByteArray("{dede:x\x1b]0;owned\x07/}") << u"x\x1b]0;owned\x07"_s;
        QTest::newRow("attribute value, clear screen")
            << QByteArray("{dede:arclist orderby='\x1b[2J'/}") << u"\x1b[2J"_s;
        // \xc2\x9b is the UTF-8 form of U+009B, a C1 control.
        QTest::newRow("field name, C1 and DEL")
            << QByteArray("{dede:arclist}[field:t\xc2\x9b\x7f/]{/dede:arclist}")
            << u"t\u009b\u007f"_s;
    }

    void controlCharactersEscaped()
    {
        QFETCH(QByteArray, text);
        QFETCH(QString, exact);
        QTemporaryDir dir;
        const QString path = dir.filePath(u"a.htm"_s);
        write(path, text);
        const QuarnelRun run = runQuarnel({u"--check"_s, path});
        QCOMPARE(run.exitCode, 1);
        // Apart from the line feed, no C0 control, DEL or C1 control may appear in the text
        // output.
        for (const QChar c : run.outText())
            QVERIFY2(c == u'\n' || !(c < u' ' || c == u'\x7f' || (c >= u'\x80' && c <= u'\x9f')),
                     qPrintable(run.outText()));
        const QuarnelRun json = runQuarnel({u"--check"_s, u"--format=json"_s, path});
        const QJsonArray diagnostics =
            QJsonDocument::fromJson(json.out).array()[0].toObject()[u"diagnostics"_s].toArray();
        QVERIFY(!diagnostics.isEmpty());
        // The JSON message keeps the characters unchanged.
        QVERIFY2(diagnostics[0].toObject()[u"message"_s].toString().contains(exact),
                 json.out.constData());
    }

    // What the terminal is told on standard error is escaped too, whatever its source.
    void errorsEscaped_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("unknown option")
            << QStringList{u"--check"_s, u"--bogus\x1b]0;owned\x07"_s, kCleanIndex};
        QTest::newRow("missing file")
            << QStringList{u"--check"_s, kFixtures + u"/\x1b[2J\u009b.htm"_s};
        QTest::newRow("unknown encoding")
            << QStringList{u"--check"_s, u"--encoding=\x1b[2J"_s, kCleanIndex};
        // --list into a folder that does not exist, with a control sequence in the file name.
        QTest::newRow("output that cannot be written")
            << QStringList{u"--list"_s, u"-o"_s, kFixtures + u"/none/\x1b[2J.txt"_s};
    }

    void errorsEscaped()
    {
        QFETCH(QStringList, arguments);
        const QuarnelRun run = runQuarnel(arguments);
        QCOMPARE(run.exitCode, 2);
        QVERIFY(!run.err.isEmpty());
        for (const QChar c : run.errText())
            QVERIFY2(c == u'\n' || !(c < u' ' || c == u'\x7f' || (c >= u'\x80' && c <= u'\x9f')),
                     qPrintable(run.errText()));
        // ESC must show as the two characters \e.
        QVERIFY2(run.errText().contains(u"\\e"_s), qPrintable(run.errText()));
    }

    // A `%` in a name is printed as it is, never taken for a placeholder.
    void percentInNames()
    {
        QTemporaryDir dir;
        // %2b and %1 would be replaced if the name went through a placeholder formatter such as
        // QString::arg.
        const QString path = dir.filePath(u"a%2b%1.htm"_s);
        write(path, "{dede:arclsit/}");
        QCOMPARE(reported(runQuarnel({u"--check"_s, path}), path),
                 QStringList{u"unknown-tag 1:1"_s});
        // The message for a missing file keeps the name intact too.
        const QuarnelRun broken = runQuarnel({u"--check"_s, path + u".missing"_s});
        QVERIFY2(broken.errText().contains(path + u".missing"_s), qPrintable(broken.errText()));
    }

    // UTF-16 and UTF-32 are said to be so, never read as GBK.
    void wideEncodings_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("name");
        const QString text = u"<title>标题</title>{dede:arclsit/}\n"_s;
        // UTF-16LE without a BOM must be recognised from the bytes alone.
        QTest::newRow("UTF-16LE without BOM")
            << QStringEncoder(QStringEncoder::Utf16LE).encode(text).operator QByteArray()
            << u"utf-16"_s;
        QTest::newRow("UTF-16BE with BOM")
            << "\xFE\xFF" +
                   QStringEncoder(QStringEncoder::Utf16BE).encode(text).operator QByteArray()
            << u"utf-16"_s;
        QTest::newRow("UTF-32LE without BOM")
            << QStringEncoder(QStringEncoder::Utf32LE).encode(text).operator QByteArray()
            << u"utf-32"_s;
    }

    void wideEncodings()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, name);
        QTemporaryDir dir;
        const QString path = dir.filePath(u"a.htm"_s);
        write(path, bytes);
        // Each file runs twice: once with detection, once with --encoding=gbk, which must not make
        // the wide text readable.
        for (const QStringList& options : {QStringList(), QStringList{u"--encoding=gbk"_s}}) {
            const QuarnelRun run = runQuarnel(QStringList{u"--check"_s, u"--format=json"_s} +
                                              options + QStringList{path});
            QCOMPARE(run.exitCode, 2);
            // name.toUpper() gives "UTF-16" or "UTF-32" for the message, while the JSON keeps the
            // lower-case name.
            QVERIFY2(run.errText().contains(name.toUpper() + u" text"_s),
                     qPrintable(run.errText()));
            const QJsonObject file = QJsonDocument::fromJson(run.out).array()[0].toObject();
            QCOMPARE(file[u"encoding"_s].toString(), name);
            QVERIFY(file[u"diagnostics"_s].toArray().isEmpty());
        }
    }

    // At most N problems a file, and the count of the rest.
    void maxDiagnostics()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"a.htm"_s);
        // Five copies of a line with one warning.
        write(path, QByteArray("{dede:arclsit/}\n").repeated(5));
        const QuarnelRun run = runQuarnel({u"--check"_s, u"--max-diagnostics"_s, u"2"_s, path});
        QCOMPARE(run.exitCode, 1);
        const QStringList lines = run.outText().split(u'\n', Qt::SkipEmptyParts);
        // Two shown, one line for the three left out, and the summary.
        QCOMPARE(lines.size(), 4);
        QCOMPARE(lines[2], path + u": 3 more not shown (--max-diagnostics 2)"_s);
        // The summary counts only the two warnings shown.
        QCOMPARE(lines[3], u"files checked: 1, errors: 0, warnings: 2"_s);
        const QuarnelRun json =
            runQuarnel({u"--check"_s, u"--format=json"_s, u"--max-diagnostics=2"_s, path});
        const QJsonObject file = QJsonDocument::fromJson(json.out).array()[0].toObject();
        QCOMPARE(file[u"diagnostics"_s].toArray().size(), 2);
        QCOMPARE(file[u"omitted"_s].toInt(), 3);
        // 0 means no limit: five diagnostics and the summary give six lines.
        QCOMPARE(runQuarnel({u"--check"_s, u"--max-diagnostics=0"_s, path}).outText().count(u'\n'),
                 6);
        // A value that is not a number is a usage error.
        QCOMPARE(runQuarnel({u"--check"_s, u"--max-diagnostics=x"_s, path}).exitCode, 2);

        // With errors only, warnings take up no place.
        write(path, QByteArray("{dede:arclsit/}\n").repeated(3) + "{dede: x/}\n");
        const QuarnelRun errors =
            runQuarnel({u"--check"_s, u"--severity=error"_s, u"--max-diagnostics=1"_s, path});
        QCOMPARE(reported(errors, path), QStringList{u"empty-tag-name 4:1"_s});
    }

    void explainEveryRule_data()
    {
        QTest::addColumn<QByteArray>("code");
        // One row per rule, named by its code, so each rule in checkRules() gets its own case.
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
        // The page opens with the code and a bracket, holds the rule's title, and has a 改：
        // section.
        QVERIFY2(page.startsWith(QString::fromUtf8(code) + u" ["_s), qPrintable(page));
        QVERIFY2(page.contains(findCheckRule(code)->title), qPrintable(page));
        QVERIFY2(page.contains(u"改："_s), qPrintable(page));
    }

    // The snippets DedeCMS mishandles as they stand, and what the checker says about them.
    void catalogueNotes_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QStringList>("codes");
        // Keys are the window key, a slash and the choice id. codes are the expected notes in
        // order, repeated when one snippet has the same problem twice.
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
        // A snippet with no notes.
        QTest::newRow("clean") << u"content/1034"_s << QStringList();
    }

    void catalogueNotes()
    {
        QFETCH(QString, key);
        QFETCH(QStringList, codes);
        // The first catalogue entry for the key; its choice must be set.
        const CatalogueEntry entry = findCatalogueEntries(key).value(0);
        QVERIFY(entry.choice);
        QStringList found;
        for (const SnippetNote& note : snippetNotes(entry.choice->snippet, key))
            found.append(QString::fromUtf8(note.code));
        QCOMPARE(found, codes);

        // --show keeps the snippet exact and says the notes on standard error.
        const QuarnelRun run = runQuarnel({u"--show"_s, key});
        QCOMPARE(run.exitCode, 0);
        // Standard output is the snippet in its withLineFeeds form and nothing else. The notes go
        // to standard error, one line each, in note order, each starting with the key and ending
        // with the bracketed code.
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
        // Finds the HTML block whose id is "content-" followed by the choice's ASCII name.
        const qsizetype choice =
            page.indexOf(u"id=\"content-"_s +
                         findCatalogueEntries(u"content/1013"_s).value(0).choice->name + u'"');
        QVERIFY(choice >= 0);
        const qsizetype end = page.indexOf(u"</div>"_s, choice);
        const QString block = page.mid(choice, end - choice);
        // The notes list must come after the snippet's pre block.
        QVERIFY2(block.indexOf(u"</pre>"_s) < block.indexOf(u"<ul class=\"notes\">"_s),
                 qPrintable(block));
        QVERIFY2(block.contains(u"[signed-function]"_s), qPrintable(block));

        const QuarnelRun vscode = runQuarnel({u"--export"_s, u"vscode"_s});
        const QJsonObject snippets = QJsonDocument::fromJson(vscode.out).object();
        // In the vscode export, entries are keyed by catalogue key, and the note shows in the
        // description as the rule's title.
        QVERIFY(snippets.value(u"content/1013"_s)
                    .toObject()
                    .value(u"description"_s)
                    .toString()
                    .contains(findCheckRule("signed-function")->title));
        // A snippet with no notes has no 注意 marker in its description.
        QVERIFY(!snippets.value(u"content/1034"_s)
                     .toObject()
                     .value(u"description"_s)
                     .toString()
                     .contains(u"注意"_s));
    }
};

// QTEST_GUILESS_MAIN runs the tests under a QCoreApplication, without a GUI.
QTEST_GUILESS_MAIN(TestCheckCommand)
#include "tst_CheckCommand.moc"
