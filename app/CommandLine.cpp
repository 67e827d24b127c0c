/*
 * Runs every terminal command except --check and --site-info, which are handed their arguments
 * before any parsing. One QCommandLineParser knows every option, and refuses stray arguments and
 * repeated options. --help and --version then answer whatever else is given, and chosenCommand
 * accepts exactly one command with only the options that command takes. runChosenCommand does the
 * work and writes through a Terminal, which sends bytes to standard output or to the -o file and
 * turns each failure into printError's exit code 2. A snippet that is shown or generated has its
 * notes printed to standard error before its text.
 */
#include "app/CommandLine.h"

#include "app/ArgumentText.h"
#include "app/CheckCommand.h"
#include "app/ErrorOutput.h"
#include "app/LanguageServerCommand.h"
#include "app/OutputFile.h"
#include "app/SiteInfoCommand.h"

#include "catalogue/Catalogue.h"
#include "catalogue/CatalogueExport.h"
#include "catalogue/CatalogueNotes.h"
#include "generator/ArclistGenerator.h"
#include "lsp/Framing.h"
#include "resources/AppIdentity.h"
#include "resources/VersionInfo.h"
#include "resources/templates/ArticleListGeneratorTemplate.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <cstdio>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// The largest message the language server may be told to take, and the unit it is told in.
constexpr int kMaxMessageMebibytesLimit = 1024;
// Example: --max-message 16 becomes 16 * 1048576 = 16777216 bytes.
constexpr qsizetype kBytesPerMebibyte = qsizetype{1024} * 1024;

// Keys offered when a --show key names no snippet.
constexpr int kClosestKeysShown = 3;

// The commands and the options each of them takes. --help and --version take none and
// answer whatever else is given.
struct CommandOptions
{
    // The option's name without dashes; the parser is asked about it under this name.
    QString command;
    // The only options allowed beside the command; chosenCommand refuses any other one.
    QStringList takes;
};

// Built once and kept for the whole run, so the pointers chosenCommand hands out stay valid. The
// order decides which two commands a clash names: --export html --list is reported as "--list and
// --export".
const QList<CommandOptions>& commandOptions()
{
    static const QList<CommandOptions> commands{
        {u"list"_s, {u"o"_s}},
        {u"show"_s, {u"crlf"_s, u"o"_s}},
        {u"arclist"_s,
         {u"channel"_s, u"attribute"_s, u"order"_s, u"row"_s, u"titlelen"_s, u"crlf"_s, u"o"_s}},
        {u"export"_s, {u"o"_s}},
        {u"lsp"_s, {u"max-message"_s, u"site"_s}},
    };
    return commands;
}

// Every option this parser knows, so that it accepts any mix and chosenCommand can judge the mix
// itself. An option left out here would make parse fail as unknown.
QList<QCommandLineOption> allOptions()
{
    // An option that takes a value shown as `valueName`. The description is left empty because
    // helpText carries all the help.
    const auto withValue = [](const QString& name, const QString& valueName) {
        return QCommandLineOption(name, QString(), valueName);
    };
    return {
        QCommandLineOption(u"help"_s),         QCommandLineOption(u"version"_s),
        QCommandLineOption(u"list"_s),         withValue(u"show"_s, u"KEY"_s),
        QCommandLineOption(u"crlf"_s),         QCommandLineOption(u"arclist"_s),
        withValue(u"channel"_s, u"TEXT"_s),    withValue(u"attribute"_s, u"TEXT"_s),
        withValue(u"order"_s, u"TEXT"_s),      withValue(u"row"_s, u"N"_s),
        withValue(u"titlelen"_s, u"N"_s),      withValue(u"export"_s, u"FORMAT"_s),
        withValue(u"o"_s, u"FILE"_s),          QCommandLineOption(u"lsp"_s),
        withValue(u"max-message"_s, u"MIB"_s), withValue(u"site"_s, u"DIR"_s),
    };
}

// One-letter names take one dash: "o" becomes "-o", "max-message" becomes "--max-message".
QString spelled(const QString& optionName)
{
    return (optionName.size() == 1 ? u"-"_s : u"--"_s) + optionName;
}

// printUsageError prints this under every usage error.
QString usageLine()
{
    return QCoreApplication::translate(
        "CommandLine", "Usage: Quarnel [--list | --show KEY | --arclist [OPTION]... "
                       "| --export vscode|html] [-o FILE] | --check FILE|DIR... | --lsp  "
                       "(--help tells more)");
}

// Holds the program's name for every error message and is the one way results leave the program.
// Every failure path returns printError's 2.
class Terminal
{
public:
    explicit Terminal(const QString& programName) : m_programName(programName) {}

    // Writes `bytes` to standard output, or to `path` when one is given. Returns the exit code.
    int write(const QByteArray& bytes, const QString& path) const
    {
        // No -o: the bytes go to standard output.
        if (path.isEmpty()) {
            // Counts as written only if every byte was taken and the flush succeeded, so a full
            // disk or a closed pipe ends with 2 rather than 0.
            const bool written =
                std::fwrite(bytes.constData(), 1, bytes.size(), stdout) == size_t(bytes.size()) &&
                std::fflush(stdout) == 0;
            return written ? 0
                           : fail(QCoreApplication::translate("CommandLine",
                                                              "cannot write to standard output"));
        }
        // replaceFileContent gives an empty reason on success; otherwise the reason is quoted next
        // to the escaped path.
        if (const QString reason = replaceFileContent(bytesFromArgument(path), bytes);
            !reason.isEmpty())
            return fail(QCoreApplication::translate("CommandLine", "cannot write %1: %2")
                            .arg(shownArgument(path), reason));
        return 0;
    }

    // An exact text: a terminal also gets a line break after it, so the prompt starts on a
    // line of its own; a pipe or a file gets the text and nothing else.
    int writeExact(const QString& text, const QString& path) const
    {
        // Only with no -o and a standard output that is a terminal.
        const bool toTerminal = path.isEmpty() && isatty(fileno(stdout));
        return write((toTerminal ? text + u'\n' : text).toUtf8(), path);
    }

    const QString& programName() const { return m_programName; }

    int fail(const QString& message) const { return printError(m_programName, message); }

    int usageError(const QString& message) const
    {
        return printUsageError(m_programName, message, usageLine());
    }

private:
    QString m_programName;
};

// The channel, attribute and order lines are filled from the generator's own choices, so the help
// lists what arclistEntries offers for each box.
QString helpText()
{
    using namespace ArticleListGeneratorTemplate;
    const auto entries = [](int box) { return arclistEntries(box).join(u", "_s); };
    return QCoreApplication::translate("CommandLine", R"(Usage: Quarnel [OPTION]...

DedeCMS template tags and database statements, by kind of page. Without options Quarnel
opens its windows; with one of these it answers here, without a display.

  --list             every snippet, one a line: window caption, choice caption and key,
                     separated by tabs
  --show KEY         one snippet, exactly, with LF line breaks. KEY as --list shows it
                     (content/1012), as window key and name (content/title), as window
                     caption or key and choice caption ("内容页标签/文章标题"), or as
                     the choice caption alone ("文章标题") where no other choice has it
  --arclist          an article-list tag block, as the generator window makes it from:
    --channel TEXT     %1
    --attribute TEXT   %2
    --order TEXT       %3
    --row N            number of records, as typed
    --titlelen N       title length, as typed
  --crlf             with --show or --arclist: CRLF line breaks, as in the windows
  --export vscode    every snippet as a VS Code snippets file, typed as dede-...
  --export html      every snippet on one printable page with search and copy buttons
  -o FILE            write to FILE instead of standard output; an existing FILE
                     is replaced only once the whole text is written
  --check FILE|DIR...  check DedeCMS templates (each .htm/.html below a folder) as DedeCMS
                     reads them: one line per problem, path:line:column: 错误|警告: what
                     DedeCMS does and how to fix it [code]; then a summary line.
                     Only regular files up to 128 MiB are read
    --format json      one JSON array instead, an object per file
    --severity error   errors only
    --encoding NAME    utf-8 or gbk instead of deciding by the bytes
    --fix              apply the fixes that are certain, say each, then report what is
                       left; a file is rewritten only if it is still as it was read
    --max-diagnostics N  at most N problems a file (default 1000, 0: all)
    --no-config        ignore .quarnel-check.json files
    --no-inline-config ignore <!-- quarnel-disable ... --> comments
    --site DIR         judge against the DedeCMS site at or above DIR (by default the
                       site above each template, or the one "site" names in
                       .quarnel-check.json): its models, fields, categories, flags,
                       settings, functions and tags
    --no-database      the site's files only
  --explain CODE     what a rule of --check means and how to fix what it reports
  --lsp              a DedeCMS language server for editors, on standard input and output
    --max-message MIB  the largest message it takes, in MiB (8 unless given)
    --site DIR         judge against the DedeCMS site at or above DIR, as --check does (by
                       default the site above each document, or the one "site" names in
                       .quarnel-check.json)
  --site-info [DIR]  what Quarnel reads from the DedeCMS site at or above DIR (by default
                     the current folder): models, categories, flags, settings, functions
                     and tags, from its files and its database; it never writes to them
    --no-database      the site's files only
  --help             show this help
  --version          show the version

Exit status: 0 done; 1 the windows need a display and there is none, or --check found
problems; 2 a usage error, an unknown key, a file that could not be read or an output
that could not be written.
)")
        .arg(entries(ChannelBox), entries(AttributeBox), entries(OrderBox));
}

// Builds one line for each choice of each window, in catalogue order. The key in the last column
// is one of the forms --show accepts back.
QString listing()
{
    QString lines;
    for (const CatalogueWindow& window : snippetCatalogue())
        for (const CatalogueChoice& choice : window.choices)
            lines += window.caption + u'\t' + choice.caption + u'\t' + choice.key + u'\n';
    return lines;
}

// Each entry goes on its own indented line as key, tab, caption path; escapedLines in printError
// keeps these tabs and line breaks.
QString entryLines(const QVector<CatalogueEntry>& entries)
{
    QString lines;
    for (const CatalogueEntry& entry : entries)
        lines += u"\n  "_s + entry.choice->key + u'\t' + entry.captionPath();
    return lines;
}

// Offers at most three closest entries; with none at all, the message just names the query.
QString unknownKeyMessage(const QString& query)
{
    const QVector<CatalogueEntry> closest = closestCatalogueEntries(query, kClosestKeysShown);
    if (closest.isEmpty())
        return QCoreApplication::translate("CommandLine", "no snippet is called \"%1\"")
            .arg(shownArgument(query));
    return QCoreApplication::translate("CommandLine",
                                       "no snippet is called \"%1\"; the closest are:")
               .arg(shownArgument(query)) +
           entryLines(closest);
}

// Here `found` holds two or more entries; each is listed so the user can pick a key.
QString severalKeysMessage(const QString& query, const QVector<CatalogueEntry>& found)
{
    return QCoreApplication::translate("CommandLine",
                                       "\"%1\" names several snippets; say which one:")
               .arg(shownArgument(query)) +
           entryLines(found);
}

// The first option given more than once, empty if none is: a second value would
// otherwise silently replace the first.
QString repeatedOption(const QStringList& given)
{
    // Looking from i + 1 finds only a later copy, so any index found is at least 1. Example: ["o",
    // "list", "o"] finds "o" again at 2 and returns "o".
    for (qsizetype i = 0; i < given.size(); ++i)
        if (given.indexOf(given[i], i + 1) > 0)
            return given[i];
    return {};
}

// What DedeCMS would do wrong with a snippet, on standard error in the form editors read,
// the snippet's name standing for the file.
void printNotes(const QString& name, const QString& snippet)
{
    // Each note goes out as "name:" followed by its line.
    for (const SnippetNote& note : snippetNotes(snippet, name))
        std::fprintf(stderr, "%s:%s\n", qPrintable(name), qPrintable(note.line()));
}

QString lineBreaks(const QString& text, bool crlf)
{
    // With --crlf the catalogue text is passed on as it is; otherwise withLineFeeds gives it the
    // LF breaks --show promises.
    return crlf ? text : withLineFeeds(text);
}

// What is wrong with the arguments whatever the command, empty when nothing is.
QString argumentsProblem(const QCommandLineParser& parser)
{
    // Only the first stray argument is named.
    if (!parser.positionalArguments().isEmpty())
        return QCoreApplication::translate("CommandLine", "unexpected argument \"%1\"")
            .arg(shownArgument(parser.positionalArguments().first()));
    // optionNames lists an option once for each time it was given, so a repeat shows up here.
    if (const QString repeated = repeatedOption(parser.optionNames()); !repeated.isEmpty())
        return QCoreApplication::translate("CommandLine", "%1 is given twice")
            .arg(spelled(repeated));
    return {};
}

// The one command the options ask for, given only the options it takes; otherwise no
// command, and why.
struct ChosenCommand
{
    // Null when no command can run; `problem` then says why.
    const CommandOptions* command = nullptr;
    QString problem;
};

// Example: --list --crlf passes the first two checks and then fails with "--crlf does not go with
// --list".
ChosenCommand chosenCommand(const QCommandLineParser& parser)
{
    QList<const CommandOptions*> asked;
    for (const CommandOptions& command : commandOptions())
        if (parser.isSet(command.command))
            asked.append(&command);
    // No command option at all.
    if (asked.isEmpty())
        return {nullptr, QCoreApplication::translate("CommandLine",
                                                     "say what to do: --list, --show, "
                                                     "--arclist, --export, --check or --lsp")};
    // With several commands, the first two in commandOptions order are named.
    if (asked.size() > 1)
        return {nullptr, QCoreApplication::translate("CommandLine", "%1 and %2 do not go together")
                             .arg(spelled(asked[0]->command), spelled(asked[1]->command))};
    const CommandOptions& command = *asked.first();
    for (const QString& name : parser.optionNames())
        if (name != command.command && !command.takes.contains(name))
            return {nullptr, QCoreApplication::translate("CommandLine", "%1 does not go with %2")
                                 .arg(spelled(name), spelled(command.command))};
    // "-o ''" is refused here, because an empty path would mean standard output to
    // Terminal::write.
    if (parser.isSet(u"o"_s) && parser.value(u"o"_s).isEmpty())
        return {nullptr, QCoreApplication::translate("CommandLine", "-o needs a file name")};
    return {&command, {}};
}

int startLanguageServer(const Terminal& terminal, const QCommandLineParser& parser)
{
    // Starts from the framing's default body limit; --max-message replaces it.
    qsizetype maxMessageBytes = FrameLimits().bodyBytes;
    if (parser.isSet(u"max-message"_s)) {
        bool ok = false;
        const int mebibytes = parser.value(u"max-message"_s).toInt(&ok);
        // Anything that is not a whole number from 1 to 1024 is a usage error, e.g. "0", "2048" or
        // "8M".
        if (!ok || mebibytes < 1 || mebibytes > kMaxMessageMebibytesLimit)
            return terminal.usageError(
                QCoreApplication::translate("CommandLine",
                                            "--max-message takes a number of MiB from 1 to %1")
                    .arg(kMaxMessageMebibytesLimit));
        maxMessageBytes = qsizetype(mebibytes) * kBytesPerMebibyte;
    }
    QString siteRoot;
    if (parser.isSet(u"site"_s)) {
        // siteRootNamed gives an empty path when DIR has no site at or above it.
        siteRoot = siteRootNamed(parser.value(u"site"_s));
        if (siteRoot.isEmpty())
            return terminal.usageError(noSiteText(parser.value(u"site"_s)));
    }
    return runLanguageServer(terminal.programName(), maxMessageBytes, siteRoot);
}

int showSnippet(const Terminal& terminal, const QString& key, bool crlf, const QString& output)
{
    // The key may be given in any of the forms --help lists; it may match none, one or several
    // entries.
    const QVector<CatalogueEntry> found = findCatalogueEntries(key);
    if (found.isEmpty())
        return terminal.fail(unknownKeyMessage(key));
    // An ambiguous key is an error (exit 2), not a usage error, so no usage line follows.
    if (found.size() > 1)
        return terminal.fail(severalKeysMessage(key, found));
    const CatalogueChoice& choice = *found.first().choice;
    // Notes go to standard error first, so standard output carries only the snippet.
    printNotes(choice.key, choice.snippet);
    return terminal.writeExact(lineBreaks(choice.snippet, crlf), output);
}

int writeArclist(const Terminal& terminal, const QCommandLineParser& parser, bool crlf,
                 const QString& output)
{
    // A first press in a fresh window: no order value is left from an earlier one.
    const ArclistResult result = generateArclist(
        {parser.value(u"channel"_s), parser.value(u"attribute"_s), parser.value(u"order"_s),
         parser.value(u"row"_s), parser.value(u"titlelen"_s)},
        QString());
    // The notes name the block "arclist", since it comes from no catalogue key.
    printNotes(u"arclist"_s, result.block);
    return terminal.writeExact(lineBreaks(result.block, crlf), output);
}

// The format must match exactly; "VSCode" falls through to the usage error.
int exportCatalogue(const Terminal& terminal, const QString& format, const QString& output)
{
    // write, not writeExact: the exported bytes get no trailing line break, even on a terminal.
    if (format == u"vscode")
        return terminal.write(vsCodeSnippets(), output);
    if (format == u"html")
        return terminal.write(printableSheet(), output);
    return terminal.usageError(
        QCoreApplication::translate("CommandLine", "no export format \"%1\": choose vscode or html")
            .arg(shownArgument(format)));
}

int runChosenCommand(const Terminal& terminal, const QCommandLineParser& parser,
                     const QString& command)
{
    // Empty when -o is not given, which Terminal::write takes as standard output.
    const QString output = parser.value(u"o"_s);
    const bool crlf = parser.isSet(u"crlf"_s);
    // The language server uses neither -o nor --crlf; chosenCommand has already refused them for
    // --lsp.
    if (command == u"lsp")
        return startLanguageServer(terminal, parser);
    if (command == u"list")
        return terminal.write(listing().toUtf8(), output);
    if (command == u"show")
        return showSnippet(terminal, parser.value(u"show"_s), crlf, output);
    if (command == u"arclist")
        return writeArclist(terminal, parser, crlf, output);
    // Only --export is left, since chosenCommand returns one of the five commands.
    return exportCatalogue(terminal, parser.value(u"export"_s), output);
}

} // namespace

int runCommandLine(const QStringList& arguments)
{
    // Looked for before parsing, because these commands take options (--format, --fix and others)
    // that this parser does not know.
    if (asksForCheck(arguments))
        return runCheckCommand(arguments);
    if (asksForSiteInfo(arguments))
        return runSiteInfoCommand(arguments);
    // The program's name is taken from the path in arguments[0] and is used in every message.
    const Terminal terminal(applicationNameFromPath(arguments.value(0)));
    QCommandLineParser parser;
    parser.addOptions(allOptions());
    // Fails on an unknown option or an option whose value is missing.
    if (!parser.parse(arguments))
        return terminal.usageError(parser.errorText());
    if (const QString problem = argumentsProblem(parser); !problem.isEmpty())
        return terminal.usageError(problem);

    // Help and version always go to standard output; an -o given with them is never looked at.
    if (parser.isSet(u"help"_s))
        return terminal.write(helpText().toUtf8(), {});
    if (parser.isSet(u"version"_s))
        return terminal.write(
            u"%1 %2\n"_s
                .arg(QString::fromUtf16(kVersionRecord.internalName), productVersionString())
                .toUtf8(),
            {});

    // Reached only when neither --help nor --version was given.
    const ChosenCommand chosen = chosenCommand(parser);
    if (!chosen.command)
        return terminal.usageError(chosen.problem);
    return runChosenCommand(terminal, parser, chosen.command->command);
}
