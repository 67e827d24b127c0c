/*
 * Runs the built Quarnel in its command-line modes and compares the output against values computed
 * from the same library code it is built from: the windows' snippet tables, the catalogue, the
 * arclist generator and the checker's notes. Expected text is therefore derived wherever possible
 * and hard-coded only for a few fixed lines. Usage errors share one shape: exit code 2, nothing on
 * standard output, and two lines on standard error, the last being the usage line. Output uses LF
 * line breaks unless --crlf asks for the snippets' own text. The file also covers help and version
 * output, language choice by locale variables, key lookup and suggestions, control-character
 * escaping, the vscode export, -o files and their failures, and startup without a display.
 */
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

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

// This lets ArclistInput serve as a QTest data column type in arclist_data.
Q_DECLARE_METATYPE(ArclistInput)

namespace {

// The windows' own data, not the catalogue: what a user sees in each window.
const SnippetWindowData& (*const kWindows[])() = {
    hotTagsSnippets,         homePageTagsSnippets,       listPageTagsSnippets,
    contentPageTagsSnippets, databaseStatementsSnippets,
};

// For example, the window "content" and choice 7 give "content/7".
QString keyOf(const QString& window, int choiceId)
{
    return window + u'/' + QString::number(choiceId);
}

const QString kTitleKey = keyOf(u"content"_s, ContentPageTagsTemplate::Title);

// This turns the snippets' CRLF text into what the program prints without --crlf.
QString lf(const QString& text)
{
    return QString(text).replace(u"\r\n"_s, u"\n"_s);
}

// A line of a VS Code snippet body as the editor inserts it: "\$", "\}" and "\\" stand for
// the character itself, any other backslash for itself. An unescaped "$" would start a tab
// stop or a variable; it is reported through `stray`.
QString vsCodeInserts(const QString& line, bool* stray)
{
    // For example, "\$1" yields "$1" with no stray mark, "$1" sets stray, and "\n" stays a
    // backslash and an n. A trailing backslash is kept because the check needs a following
    // character.
    QString text;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line[i];
        if (c == u'\\' && i + 1 < line.size() && QStringView(u"$}\\").contains(line[i + 1])) {
            text += line[++i];
            continue;
        }
        // The character is kept anyway, so the joined text can still be compared after the stray
        // mark fails the test.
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
    // There is one line per note, in the form "name:" followed by the note's own line. A snippet
    // without notes gives an empty string, so standard error must then be empty.
    for (const SnippetNote& note : snippetNotes(snippet, name))
        lines += name + u':' + note.line() + u'\n';
    return lines;
}

// A usage error is exactly two lines on standard error, the message naming the culprit and then
// the usage line, with nothing on standard output.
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

// A file for -o to replace, holding "old sheet"; its path.
QString oldSheetIn(const QTemporaryDir& dir)
{
    // "old sheet" is 9 bytes, which outputKeepsMetadata relies on. If the file cannot be opened,
    // the path is still returned and the later checks fail.
    QString path = dir.filePath(u"sheet.html"_s);
    QFile old(path);
    if (old.open(QIODevice::WriteOnly))
        old.write("old sheet");
    return path;
}

} // namespace

// Every slot starts a fresh Quarnel process through runQuarnel, so no state carries over between
// slots.
class TestCommandLine : public QObject
{
    Q_OBJECT

private slots:
    // In either language.
    void help_data()
    {
        // The rows are 2 locales × 16 options, 32 in all. The option spellings are the same in
        // both languages.
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("option");
        for (const char* locale : {"C.UTF-8", "zh_CN.UTF-8"})
            for (const char* option :
                 {"--list", "--show KEY", "--crlf", "--arclist", "--channel TEXT",
                  "--attribute TEXT", "--order TEXT", "--row N", "--titlelen N", "--export vscode",
                  "--export html", "-o FILE", "--check FILE|DIR...", "--explain CODE", "--help",
                  "--version"})
                QTest::addRow("%s %s", locale, option)
                    << QString::fromLatin1(locale) << QString::fromLatin1(option);
    }

    void help()
    {
        QFETCH(QString, locale);
        QFETCH(QString, option);
        const QuarnelRun run = runQuarnel({u"--help"_s}, {u"LANG="_s + locale});
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.err, QByteArray());
        // Each option opens a line of its own, its explanation beside it.
        const QStringList lines = run.outText().split(u'\n');
        QVERIFY2(std::any_of(lines.begin(), lines.end(),
                             [&](const QString& line) {
                                 // A line must be indented by two spaces and start with the option
                                 // followed by two spaces. For example, "  --row N  …" passes,
                                 // while an option wrapped away from its explanation fails.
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
        // The whole output is compared, including the trailing newline.
        QCOMPARE(run.out, QByteArray("Quarnel 1.0.0.1\n"));
    }

    // Chinese where the locale that governs messages asks for it, English otherwise; Qt's
    // own parser messages too.
    void terminalLanguage_data()
    {
        // The rows follow POSIX precedence, where LC_ALL overrides LC_MESSAGES, which overrides
        // LANG, for the language of messages.
        QTest::addColumn<QStringList>("environment");
        QTest::addColumn<bool>("chinese");
        QTest::newRow("Chinese") << QStringList{u"LANG=zh_CN.UTF-8"_s} << true;
        QTest::newRow("Chinese, traditional script")
            << QStringList{u"LANG=C"_s, u"LC_MESSAGES=zh_TW.UTF-8"_s} << true;
        QTest::newRow("C over Chinese")
            << QStringList{u"LANG=zh_CN.UTF-8"_s, u"LC_ALL=C"_s} << false;
        QTest::newRow("messages over the rest")
            << QStringList{u"LANG=zh_CN.UTF-8"_s, u"LC_MESSAGES=en_US.UTF-8"_s} << false;
        QTest::newRow("C") << QStringList{u"LANG=C"_s} << false;
        QTest::newRow("English") << QStringList{u"LANG=en_US.UTF-8"_s} << false;
    }

    // Four paths are checked in each language: the help text, Qt's own parser error, an ambiguous
    // key, and the start-up of the windows.
    void terminalLanguage()
    {
        QFETCH(QStringList, environment);
        QFETCH(bool, chinese);
        const QString usage = chinese ? u"用法：Quarnel"_s : u"Usage: Quarnel"_s;
        QVERIFY(runQuarnel({u"--help"_s}, environment).outText().startsWith(usage));

        const QuarnelRun unknown = runQuarnel({u"--bogus"_s}, environment);
        QCOMPARE(unknown.exitCode, 2);
        const QStringList lines = unknown.errText().trimmed().split(u'\n');
        QCOMPARE(lines.size(), 2);
        QVERIFY2(lines[0].contains(chinese ? u"未知选项"_s : u"Unknown option"_s),
                 qPrintable(lines[0]));
        QVERIFY2(lines[1].startsWith(usage), qPrintable(lines[1]));

        // The expected message shows that this key matches more than one snippet.
        const QuarnelRun several = runQuarnel({u"--show"_s, u"网站地址"_s}, environment);
        QCOMPARE(several.exitCode, 2);
        QVERIFY2(several.errText().contains(chinese ? u"对应多个代码片段"_s
                                                    : u"names several snippets"_s),
                 qPrintable(several.errText()));

        // On the way to the windows too.
        const QString noDisplay = runQuarnel({}, environment).errText();
        // With no arguments the program goes for the windows, so its no-display message is checked
        // in the chosen language too.
        QVERIFY2(
            noDisplay.contains(chinese ? u"窗口需要显示器"_s : u"the windows need a display"_s),
            qPrintable(noDisplay));
    }

    void usageErrors_data()
    {
        // Each row gives the text that must appear in the first line of the error.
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
        // An empty string is passed as the value of -o.
        QTest::newRow("no output file name")
            << QStringList{u"--list"_s, u"-o"_s, QString()} << u"-o"_s;
        // A second value would silently replace the first.
        QTest::newRow("two output files")
            << QStringList{u"--list"_s, u"-o"_s, u"a"_s, u"-o"_s, u"b"_s} << u"-o"_s;
        // Repeating the same key still counts as two values.
        QTest::newRow("two keys") << QStringList{u"--show"_s, kTitleKey, u"--show"_s, kTitleKey}
                                  << u"--show"_s;
        QTest::newRow("two formats")
            << QStringList{u"--export"_s, u"html"_s, u"--export=vscode"_s} << u"--export"_s;
        QTest::newRow("a server's site that is none")
            << QStringList{u"--lsp"_s, u"--site"_s, u"/no/such/site"_s} << u"/no/such/site"_s;
    }

    void usageErrors()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, mentioned);
        // All the checks on the error's shape live in checkUsageError.
        checkUsageError(runQuarnel(arguments), mentioned);
    }

    void list()
    {
        QString expected;
        // data is a function pointer, so each data() call fetches that window's tables again.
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
        // Each choice is asked for by window key and number, by window key and choice name, and by
        // window caption and control text.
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

        // The notes are checked by the same checker, so standard error must match them exactly.
        const QuarnelRun run = runQuarnel({u"--show"_s, key});
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.errText(), notesOf(key, snippet));
        QCOMPARE(run.outText(), lf(snippet));

        // The --crlf run that follows must give the snippet verbatim, CRLF included.
        QCOMPARE(runQuarnel({u"--show"_s, byName}).outText(), lf(snippet));
        // The windows' own line breaks on request.
        QCOMPARE(runQuarnel({u"--show"_s, byCaptions, u"--crlf"_s}).outText(), snippet);
    }

    void showIgnoresCaseOfKeys()
    {
        // The program's key is lowercase "content", so the mixed case shows that lookup ignores
        // case.
        QCOMPARE(runQuarnel({u"--show=Content/Title"_s}).outText(), u"{dede:field.title/}"_s);
    }

    // A choice caption alone, or after the window key, names the choice where no other
    // choice has that caption; otherwise every choice with it is listed.
    void choiceCaption_data()
    {
        // First, window/caption rows each expect one key. Then bare-caption rows collect every key
        // sharing a caption, in window order, so a caption used in two windows expects an error
        // that lists both. snippetByCaption keeps only the last snippet, which is used only when
        // there is a single key.
        QTest::addColumn<QString>("query");
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<QString>("snippet");
        QMap<QString, QStringList> keysByCaption;
        QMap<QString, QString> snippetByCaption;
        for (const auto data : kWindows) {
            const DialogTemplate& layout = dialogTemplateOrEmpty(data().templateNumber);
            for (const SnippetChoice& choice : data().choices) {
                const QString caption = layout.control(choice.id)->text;
                const QString key = keyOf(data().key, choice.id);
                keysByCaption[caption].append(key);
                snippetByCaption[caption] = choice.snippet;
                QTest::addRow("%s", qPrintable(data().key + u'/' + caption))
                    << data().key + u'/' + caption << QStringList{key} << choice.snippet;
            }
        }
        for (auto it = keysByCaption.cbegin(); it != keysByCaption.cend(); ++it)
            QTest::addRow("%s", qPrintable(it.key()))
                << it.key() << it.value() << snippetByCaption.value(it.key());
    }

    // A unique caption must print its snippet, and a shared caption must fail with exit code 2 and
    // list the candidates.
    void choiceCaption()
    {
        QFETCH(QString, query);
        QFETCH(QStringList, keys);
        QFETCH(QString, snippet);
        const QuarnelRun run = runQuarnel({u"--show"_s, query});
        if (keys.size() == 1) {
            QCOMPARE(run.exitCode, 0);
            QCOMPARE(run.outText(), lf(snippet));
            return;
        }
        QCOMPARE(run.exitCode, 2);
        QCOMPARE(run.out, QByteArray());
        const QStringList lines = run.errText().trimmed().split(u'\n');
        QVERIFY2(lines.first().contains(query), qPrintable(run.errText()));
        QStringList listed;
        // Only the first tab-separated field of each listed line is compared, in order, so the
        // listing must follow the windows' order.
        for (const QString& line : lines.mid(1))
            listed.append(line.trimmed().section(u'\t', 0, 0));
        QCOMPARE(listed, keys);
    }

    // Each row pairs a mistaken key with the suggestion that must come first.
    void unknownKey_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("closest");
        QTest::newRow("caption cut short") << u"内容页标签/文章标"_s << kTitleKey;
        QTest::newRow("name misspelt") << u"content/titel"_s << kTitleKey;
        QTest::newRow("number mistyped")
            << keyOf(u"content"_s, ContentPageTagsTemplate::Title + 100) << kTitleKey;
        QTest::newRow("choice caption cut short")
            << u"网站备"_s << keyOf(u"home"_s, HomePageTagsTemplate::IcpRecord);
    }

    // The second line of standard error must start with the closest key.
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

    // No key is that long: looking for the closest names would only take time.
    void absurdKeyGetsNoSuggestions()
    {
        // The key is 131000 characters long.
        const QString key(131000, u'x');
        const QuarnelRun run = runQuarnel({u"--show"_s, key});
        QCOMPARE(run.exitCode, 2);
        QCOMPARE(run.out, QByteArray());
        // Exactly one line is printed, the error echoing the key, with no suggestion lines after
        // it.
        QCOMPARE(run.errText().count(u'\n'), 1);
        QVERIFY(run.errText().contains(key));
    }

    // What an argument says is shown, but a terminal never gets its control characters.
    void controlCharactersEscaped_data()
    {
        // ESC must be shown as "\e", and BEL and the C1 byte as "\x07" and "\x9b".
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("shown");
        const QString red = u"\x1b[31mred\x07"_s;
        const QString shown = u"\\e[31mred\\x07"_s;
        QTest::newRow("key") << QStringList{u"--show"_s, red} << shown;
        QTest::newRow("option") << QStringList{u"--"_s + red} << shown;
        QTest::newRow("argument") << QStringList{u"--list"_s, red} << shown;
        QTest::newRow("export format") << QStringList{u"--export"_s, red} << shown;
        // The literal is split so that the hex escape "\x9b" does not take in the following "2",
        // which is also a hex digit.
        QTest::newRow("output file") << QStringList{u"--list"_s, u"-o"_s,
                                                    u"/nonexistent/\x9b"
                                                    u"2J"_s}
                                     << u"\\x9b2J"_s;
    }

    // Every character on standard error must be a newline, a tab or printable, so any C0, DEL or
    // C1 control character fails.
    void controlCharactersEscaped()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, shown);
        const QuarnelRun run = runQuarnel(arguments);
        QCOMPARE(run.exitCode, 2);
        QVERIFY2(run.errText().contains(shown), qPrintable(run.errText()));
        for (const QChar c : run.errText())
            QVERIFY2(c == u'\n' || c == u'\t' ||
                         (c >= u' ' && c != u'\x7f' && !(c >= u'\x80' && c <= u'\x9f')),
                     qPrintable(QString::number(c.unicode(), 16)));
    }

    void arclist_data()
    {
        // ArclistInput takes channel, attribute, order, row and titlelen in that order, matching
        // the options of each row.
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
        // Partial words are handed on unchanged, and the generator picks the fallbacks.
        QTest::newRow("typed beginnings take the fallbacks")
            << QStringList{u"--channel"_s, u"软"_s,      u"--attribute"_s,
                           u"图"_s,        u"--order"_s, u"点击"_s}
            << ArclistInput{u"软"_s, u"图"_s, u"点击"_s, {}, {}};
        // Row and title length are not validated on the command line; they reach the generator as
        // typed.
        QTest::newRow("odd numbers pass as typed")
            << QStringList{u"--row"_s, u" ten "_s, u"--titlelen"_s, u"3'0"_s}
            << ArclistInput{{}, {}, {}, u" ten "_s, u"3'0"_s};
    }

    // The expected block comes from the generator itself, so only the translation of options to
    // ArclistInput is under test here.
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
        // With --crlf the block must come out verbatim.
        QCOMPARE(runQuarnel(QStringList{u"--arclist"_s, u"--crlf"_s} + arguments).outText(), block);
    }

    void arclistFillsTheOpeningTag()
    {
        const QuarnelRun run =
            runQuarnel({u"--arclist"_s, u"--channel=软件"_s, u"--attribute=头条"_s,
                        u"--order=点击量"_s, u"--row=10"_s, u"--titlelen=30"_s});
        // The given values appear as channelid='3', flag='h' and orderby='click', row and titlelen
        // as typed, and idlist stays empty.
        QCOMPARE(run.outText().section(u'\n', 0, 0),
                 u"{dede:arclist row='10' titlelen='30' orderby='click' idlist='' channelid='3' "
                 u"flag='h'}"_s);
    }

    void vsCodeRoundTrip()
    {
        // The export must be a single JSON object keyed by catalogue key, with nothing on standard
        // error.
        const QuarnelRun run = runQuarnel({u"--export"_s, u"vscode"_s});
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.err, QByteArray());
        QJsonParseError error;
        const QJsonDocument document = QJsonDocument::fromJson(run.out, &error);
        QVERIFY2(error.error == QJsonParseError::NoError, qPrintable(error.errorString()));
        const QJsonObject file = document.object();

        // A prefix such as "dede-field-title" matches, while uppercase letters, underscores or
        // doubled hyphens do not.
        static const QRegularExpression typeable(u"^dede-[a-z0-9]+(-[a-z0-9]+)*$"_s);
        QSet<QString> keys;
        QSet<QString> prefixes;
        for (const CatalogueWindow& window : snippetCatalogue()) {
            for (const CatalogueChoice& choice : window.choices) {
                keys.insert(choice.key);
                const QJsonObject entry = file.value(choice.key).toObject();
                const QString prefix = entry.value(u"prefix"_s).toString();
                QVERIFY2(typeable.match(prefix).hasMatch(), qPrintable(prefix));
                // Prefixes must be unique across the whole catalogue, not just within one window.
                QVERIFY2(!prefixes.contains(prefix), qPrintable(prefix));
                prefixes.insert(prefix);
                QVERIFY(entry.value(u"description"_s).toString().contains(choice.caption));

                QStringList lines;
                bool stray = false;
                // Body lines are decoded as the editor would insert them, then joined with LF and
                // compared with the snippet.
                for (const QJsonValue line : entry.value(u"body"_s).toArray())
                    lines.append(vsCodeInserts(line.toString(), &stray));
                QVERIFY2(!stray, qPrintable(choice.key));
                QCOMPARE(lines.join(u'\n'), lf(choice.snippet));
            }
        }
        const QStringList fileKeys = file.keys();
        // Comparing the sets also catches entries in the file that the catalogue does not have.
        QCOMPARE(QSet<QString>(fileKeys.begin(), fileKeys.end()), keys);
    }

    void outputFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"title.txt"_s);
        // With -o, nothing goes to standard output, and only the requested file appears in the
        // folder.
        const QuarnelRun run = runQuarnel({u"--show"_s, kTitleKey, u"-o"_s, path});
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.out, QByteArray());
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("{dede:field.title/}"));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{u"title.txt"_s});
    }

    // The name is bytes: one that is not UTF-8 is created as given.
    void outputFileNameNotUtf8()
    {
        QTemporaryDir dir;
        // The wrapper appends -o with a name made from the byte written as printf's octal \377,
        // which is not valid UTF-8.
        const QuarnelRun run =
            runQuarnel({u"--show"_s, kTitleKey}, {u"OUTPUT_DIR="_s + dir.path()},
                       uR"(exec "$0" "$@" -o "$OUTPUT_DIR/$(printf '\377').txt")"_s);
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.err, QByteArray());
        const QByteArray path = QFile::encodeName(dir.path()) + "/\xff.txt";
        std::FILE* file = std::fopen(path.constData(), "rb");
        QVERIFY2(file, path.constData());
        QFile written;
        QVERIFY(written.open(file, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle));
        QCOMPARE(written.readAll(), QByteArray("{dede:field.title/}"));
        // No U+FFFD-named file exists, so the name was not decoded and re-encoded lossily.
        QVERIFY(!QFile::exists(dir.filePath(u"\uFFFD.txt"_s)));
        ::unlink(path.constData()); // a name QTemporaryDir cannot spell
    }

    // A full device: the system's reason, not an unknown error.
    void fullDevice()
    {
        // Every write to /dev/full fails with ENOSPC.
        const QuarnelRun run = runQuarnel({u"--export"_s, u"html"_s, u"-o"_s, u"/dev/full"_s});
        QCOMPARE(run.exitCode, 2);
        QVERIFY2(run.errText().contains(QString::fromLocal8Bit(std::strerror(ENOSPC))),
                 qPrintable(run.errText()));
    }

    // A write that fails half-way (here the file size limit; a full disk alike) leaves the
    // old file as it was, and no temporary file beside it.
    void failedWriteKeepsOldFile()
    {
        // ulimit -f 1 with SIGXFSZ ignored makes the write of the html export fail with EFBIG.
        QTemporaryDir dir;
        const QString path = oldSheetIn(dir);
        QFile old(path);
        const QuarnelRun run = runQuarnel({u"--export"_s, u"html"_s, u"-o"_s, path}, {},
                                          uR"(trap '' XFSZ; ulimit -f 1; exec "$0" "$@")"_s);
        QCOMPARE(run.exitStatus, QProcess::NormalExit);
        QCOMPARE(run.exitCode, 2);
        QVERIFY2(run.errText().contains(QString::fromLocal8Bit(std::strerror(EFBIG))),
                 qPrintable(run.errText()));
        QVERIFY(old.open(QIODevice::ReadOnly));
        QCOMPARE(old.readAll(), QByteArray("old sheet"));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{u"sheet.html"_s});
    }

    // The file -o replaces keeps its owner, group, mode and extended attributes.
    void outputKeepsMetadata()
    {
        // Root also gives the file away, so the owner must be copied and not merely kept from the
        // writer.
        QTemporaryDir dir;
        const QString path = oldSheetIn(dir);
        const QByteArray name = QFile::encodeName(path);
        if (::geteuid() == 0)
            QCOMPARE(::chown(name.constData(), 65534, 65534), 0);
        QCOMPARE(::setxattr(name.constData(), "user.origin", "site", 4, 0), 0);
        QCOMPARE(::chmod(name.constData(), 0444), 0);
        struct stat before;
        QCOMPARE(::stat(name.constData(), &before), 0);

        const QuarnelRun run = runQuarnel({u"--export"_s, u"html"_s, u"-o"_s, path});
        QCOMPARE(run.exitCode, 0);
        struct stat after;
        QCOMPARE(::stat(name.constData(), &after), 0);
        QVERIFY(after.st_ino != before.st_ino);
        // "old sheet" is 9 bytes, so a larger file shows that the export was actually written.
        QVERIFY(after.st_size > 9);
        QCOMPARE(after.st_mode, before.st_mode);
        QCOMPARE(after.st_uid, before.st_uid);
        QCOMPARE(after.st_gid, before.st_gid);
        char value[8];
        QCOMPARE(::getxattr(name.constData(), "user.origin", value, sizeof value), ssize_t(4));
    }

    // The parent folder does not exist, so the error must name the path and no file may appear.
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
        // Both LC_ALL and LANG are set to C, yet the Chinese key must still be decoded as UTF-8.
        const QStringList cLocale{u"LC_ALL=C"_s, u"LANG=C"_s};
        const QuarnelRun run = runQuarnel({u"--show"_s, u"内容页标签/购物车"_s}, cLocale);
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.outText(), u"<a href=\"{dede:field name='phpurl'/}/car.php\" "
                                u"target=\"_blank\">查看购物车</a>"_s);
        // out is raw bytes, so the check compares UTF-8 bytes without any decoding by the test.
        QVERIFY(runQuarnel({u"--list"_s}, cLocale).out.contains("内容页标签\t文章标题\t"));
    }

    // Without a display that answers, one line says so, and Qt is never started (it would
    // abort).
    void noDisplay_data()
    {
        // With nothing named, the message must mention all three variables that could select a
        // display.
        QTest::addColumn<QStringList>("environment");
        QTest::addColumn<QStringList>("mentioned");
        QTest::newRow("none named")
            << QStringList{}
            << QStringList{u"DISPLAY"_s, u"WAYLAND_DISPLAY"_s, u"QT_QPA_PLATFORM"_s};
        QTest::newRow("no X server") << QStringList{u"DISPLAY=:999"_s} << QStringList{u":999"_s};
        QTest::newRow("no compositor")
            << QStringList{u"WAYLAND_DISPLAY=wayland-99"_s, u"XDG_RUNTIME_DIR=/tmp"_s}
            << QStringList{u"wayland-99"_s};
        QTest::newRow("no such platform")
            << QStringList{u"QT_QPA_PLATFORM=bogus"_s} << QStringList{u"bogus"_s};
        QTest::newRow("X named, no X server")
            << QStringList{u"QT_QPA_PLATFORM=xcb"_s, u"DISPLAY=:999"_s} << QStringList{u"xcb"_s};
    }

    // Exit code 1, one line with a trailing newline, and nothing on standard output.
    void noDisplay()
    {
        QFETCH(QStringList, environment);
        QFETCH(QStringList, mentioned);
        const QuarnelRun run = runQuarnel({}, environment);
        QCOMPARE(run.exitStatus, QProcess::NormalExit);
        QCOMPARE(run.exitCode, 1);
        QCOMPARE(run.out, QByteArray());
        const QString err = run.errText();
        QCOMPARE(err.count(u'\n'), 1);
        QVERIFY(err.endsWith(u'\n'));
        for (const QString& text : mentioned)
            QVERIFY2(err.contains(text), qPrintable(err));
    }

    // Without /proc the executable's folder is unknown; a module in the current folder is
    // never loaded in its place.
    void noModuleFromTheCurrentFolder()
    {
#ifdef __SANITIZE_ADDRESS__
        // The sanitizer's runtime would fail without the real /proc.
        QSKIP("AddressSanitizer reads /proc/self/maps, which this test hides");
#endif
        // First check whether this process may create a mount namespace at all.
        if (QProcess::execute(u"unshare"_s, {u"-m"_s, u"true"_s}) != 0)
            QSKIP("needs a mount namespace of its own (root)");
        QTemporaryDir dir;
        // The copy has the module's name and sits in the folder that becomes the current one.
        QVERIFY(QFile::copy(QStringLiteral(STRAY_MODULE), dir.filePath(u"quarnel-windows.so"_s)));
        const QString mark = dir.filePath(u"loaded"_s);
        // In a private mount namespace a tmpfs covers /proc, so /proc/self/exe cannot be read, and
        // the program starts from the stray module's folder.
        const QuarnelRun run =
            runQuarnel({},
                       {u"QT_QPA_PLATFORM=offscreen"_s, u"STRAY_DIR="_s + dir.path(),
                        u"STRAY_MODULE_MARK="_s + mark},
                       uR"(exec unshare -m --propagation private sh -c 'mount -t tmpfs none /proc &&
                 cd "$STRAY_DIR" && exec "$0" "$@"' "$0" "$@")"_s);
        QCOMPARE(run.exitStatus, QProcess::NormalExit);
        QCOMPARE(run.exitCode, 1);
        // The file named by STRAY_MODULE_MARK must not exist, and the one-line error must point at
        // /proc/self/exe.
        QVERIFY2(!QFile::exists(mark), qPrintable(run.errText()));
        QCOMPARE(run.errText().count(u'\n'), 1);
        QVERIFY2(run.errText().contains(u"/proc/self/exe"_s), qPrintable(run.errText()));
    }
};

// QTEST_GUILESS_MAIN runs the slots without a GUI application, and the moc include supplies their
// table.
QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_CommandLine.moc"
