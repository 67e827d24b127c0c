/*
 * Implements --check and --explain. runCheckCommand turns the options into Settings, then hands
 * each path, converted back to bytes, to one CheckRun. For each template, CheckRun settles its
 * encoding and gathers disabled codes from folder configuration and the site it belongs to. It
 * then runs the checker, optionally applies fixes and rewrites the file, and writes the report.
 * All output gathers in one std::string, which flush writes to standard output once it reaches 64
 * KiB or a file is done. finish writes the summary or closes the JSON array, and picks the exit
 * code from the failures and findings.
 */
#include "app/CheckCommand.h"

#include "app/ArgumentText.h"
#include "app/CheckConfig.h"
#include "app/ErrorOutput.h"
#include "app/FilePaths.h"
#include "app/OutputFile.h"
#include "app/SiteInfoCommand.h"
#include "app/TemplateFiles.h"

#include "dedecms/SiteKnowledge.h"
#include "dedecms/TemplateChecker.h"
#include "resources/AppIdentity.h"
#include "site/SiteReader.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <array>
#include <charconv>
#include <cstdio>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <sys/stat.h>

using namespace Qt::Literals::StringLiterals;
using namespace std::string_view_literals;

namespace {

// Cap on shown diagnostics per file. runCheckCommand replaces it with -1, meaning no cap, when
// --max-diagnostics 0 is given.
constexpr qsizetype kDefaultMaxDiagnostics = 1000;
constexpr char kHex[] = "0123456789abcdef";

QString usageLine()
{
    return QCoreApplication::translate(
        "CommandLine", "Usage: Quarnel --check [--format text|json] [--severity error|warning] "
                       "[--encoding utf-8|gbk] [--fix] [--max-diagnostics N] [--no-config] "
                       "[--no-inline-config] [--site DIR] [--no-database] FILE|DIR...  or  "
                       "Quarnel --explain CODE");
}

// A path as bytes, fit for a terminal line.
QString shownPath(const QByteArray& path)
{
    return shownArgument(argumentFromBytes(path));
}

QString severityWord(Severity severity)
{
    return severity == Severity::Error ? u"错误"_s : u"警告"_s;
}

void appendBytes(std::string& out, QByteArrayView bytes)
{
    out.append(bytes.data(), size_t(bytes.size()));
}

// `text` as a JSON string. Lone surrogates (the bytes of a name that is not UTF-8, see
// ArgumentText) are written as \udcXX escapes, as Python's surrogateescape reads them back.
void appendJsonString(std::string& out, QStringView text)
{
    out += '"';
    qsizetype plainFrom = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        // Both halves of a valid pair are tested, the high looking ahead and the low looking back,
        // so a whole pair stays in the plain run and is written as UTF-8.
        const bool pairedSurrogate =
            (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) ||
            (QChar::isLowSurrogate(c) && i > 0 && text[i - 1].isHighSurrogate());
        // Only the quote, the backslash, C0 controls and unpaired surrogates break a run.
        // Everything else, 0x7F and above included, is copied unescaped.
        if (c >= 0x20 && c != u'"' && c != u'\\' && (!QChar::isSurrogate(c) || pairedSurrogate))
            continue;
        appendBytes(out, text.sliced(plainFrom, i - plainFrom).toUtf8());
        if (c == u'"' || c == u'\\') {
            out += '\\';
            out += char(c);
        } else {
            out += "\\u"sv;
            for (int shift = 12; shift >= 0; shift -= 4)
                out += kHex[(c >> shift) & 0xF];
        }
        plainFrom = i + 1;
    }
    // The tail after the last escape. For text with no escapes, this is the whole string in one
    // toUtf8 call.
    appendBytes(out, text.sliced(plainFrom).toUtf8());
    out += '"';
}

// Bytes known to be valid UTF-8, as a JSON string, without decoding them.
void appendJsonUtf8(std::string& out, QByteArrayView utf8)
{
    // What JSON must escape: the quote, the backslash and C0 controls.
    static constexpr auto kEscaped = [] {
        // Indexed by byte value. Bytes 0x80 and above are never escaped, so multi-byte UTF-8
        // passes through whole.
        std::array<bool, 256> escaped{};
        for (int c = 0; c < 0x20; ++c)
            escaped[c] = true;
        escaped['"'] = escaped['\\'] = true;
        return escaped;
    }();
    out += '"';
    const auto* bytes = reinterpret_cast<const uchar*>(utf8.data());
    const qsizetype size = utf8.size();
    qsizetype plainFrom = 0;
    // Each pass copies one run of unescaped bytes, then stops either at the end or at one escaped
    // byte, which it writes before going on after it.
    for (qsizetype i = 0;; ++i) {
        while (i < size && !kEscaped[bytes[i]])
            ++i;
        appendBytes(out, utf8.sliced(plainFrom, i - plainFrom));
        if (i == size)
            break;
        const uchar c = bytes[i];
        if (c == '"' || c == '\\') {
            out += '\\';
            out += char(c);
        } else {
            out += "\\u00"sv;
            out += kHex[c >> 4];
            out += kHex[c & 0xF];
        }
        plainFrom = i + 1;
    }
    out += '"';
}

void appendNumber(std::string& out, qsizetype number)
{
    // 24 characters hold the sign and all digits of any 64-bit value.
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, number).ptr;
    out.append(digits, size_t(end - digits));
}

void appendJsonRange(std::string& out, const TextPositions& positions, ByteSpan span)
{
    // The begin and end offsets are mapped separately, so a range over several lines reports its
    // own end line and column.
    const TextPosition begin = positions.at(span.begin);
    const TextPosition end = positions.at(span.end);
    out += "\"line\": "sv;
    appendNumber(out, begin.line);
    out += ", \"column\": "sv;
    appendNumber(out, begin.column);
    out += ", \"endLine\": "sv;
    appendNumber(out, end.line);
    out += ", \"endColumn\": "sv;
    appendNumber(out, end.column);
}

// Each page-level tag as JSON, written as the parser hands it over, none kept.
class JsonTags : public TagVisitor
{
public:
    JsonTags(std::string& out, QByteArrayView bytes, TemplateEncoding encoding,
             std::function<void()> written)
        : m_out(out), m_positions(bytes, encoding), m_encoding(encoding),
          m_written(std::move(written))
    {
    }

    void tag(const TagView& tag) override
    {
        // The newline and indent come before each tag, with a comma from the second tag on. any()
        // then tells the caller whether the array closes on a new line.
        m_out += m_first ? "\n            {\"name\": "sv : ",\n            {\"name\": "sv;
        m_first = false;
        appendText(tag.name);
        m_out += ", "sv;
        appendJsonRange(m_out, m_positions, tag.span);
        m_out += ", \"attributes\": {"sv;
        bool firstAttribute = true;
        for (const AttributeView& attribute : tag) {
            // A name written twice counts once, with its last value, as DedeCMS reads it.
            if (tag.attribute(attribute.name) != &attribute)
                continue;
            m_out += firstAttribute ? ""sv : ", "sv;
            firstAttribute = false;
            appendText(attribute.name);
            m_out += ": "sv;
            appendText(attribute.value);
        }
        m_out += "}}"sv;
        // Called after every tag, so a long tag list can go out in 64 KiB pieces instead of
        // building up.
        m_written();
    }

    bool any() const { return !m_first; }

private:
    void appendText(QByteArrayView bytes)
    {
        // GB18030 bytes are decoded to text first. Bytes in any other readable encoding go to
        // appendJsonUtf8 as they are.
        if (m_encoding == TemplateEncoding::Gb18030)
            appendJsonString(m_out, decodeBytes(bytes, m_encoding));
        else
            appendJsonUtf8(m_out, bytes);
    }

    std::string& m_out;
    TextPositions m_positions;
    TemplateEncoding m_encoding;
    std::function<void()> m_written; // lets the output go out in pieces
    bool m_first = true;
};

// Option values, each checked by runCheckCommand before any file is read.
struct Settings
{
    bool json = false;
    bool errorsOnly = false;
    // Set only by --encoding. forcedName keeps the name as typed, for messages.
    std::optional<TemplateEncoding> forcedEncoding;
    QString forcedName;
    bool fix = false;
    bool useConfig = true;
    bool inlineConfig = true;
    // -1 means no cap.
    qsizetype maxDiagnostics = kDefaultMaxDiagnostics;
    QString siteRoot; // --site, resolved; empty: found for each template
    bool readDatabase = true;
};

// A failed database read, worth a line: the check goes on with what the files gave.
bool databaseFailed(const DatabaseReport& report)
{
    // Only these three outcomes pass without a line. siteFor prints any other outcome with counts
    // false, so the exit code is unchanged.
    switch (report.outcome) {
    case DatabaseReport::NotConfigured:
    case DatabaseReport::Skipped:
    case DatabaseReport::Reached:
        return false;
    default:
        return true;
    }
}

// One run of --check: files read one at a time and their report written before the next.
class CheckRun
{
public:
    // The callbacks capture this, so they always report through the object that built them.
    CheckRun(const QString& programName, const Settings& settings)
        : m_programName(programName), m_settings(settings),
          m_configs([this](const QByteArray& config, const QString& reason, bool bad) {
              // Only problems flagged bad count toward exit code 2. The others are printed only.
              fail(u"%1: %2"_s.arg(shownPath(config), reason), bad);
          }),
          m_siteLocator(
              settings.siteRoot,
              [this](const QString& folder) {
                  // With --no-config, an empty Named is returned for every folder.
                  return m_settings.useConfig ? siteNamedIn(m_configs, folder)
                                              : SiteLocator::Named();
              },
              [this](const QString& given) { fail(noSiteText(given), false); })
    {
    }

    void checkArgument(const QByteArray& path);
    int finish();

private:
    void checkTemplate(const QByteArray& path, const QByteArray& tree);
    QString rewrite(const TemplateFile& file, const QByteArray& tree, const QByteArray& fixed);
    QSet<QByteArray> disabledFor(const QByteArray& path);
    const SiteKnowledge* siteFor(const QByteArray& resolvedFile);
    void report(const QByteArray& path, QByteArrayView bytes, TemplateEncoding encoding,
                const CheckResult& result);
    void reportFixes(const QByteArray& path, QByteArrayView bytes, TemplateEncoding encoding,
                     const QList<Diagnostic>& diagnostics);
    void beginJsonFile(const QByteArray& path, TemplateEncoding encoding);
    // A problem that makes the exit code 2; `counts` false for a mere word.
    void fail(const QString& message, bool counts = true)
    {
        printError(m_programName, message);
        // Once set, it stays set for the whole run.
        m_failed = m_failed || counts;
    }
    // flush(false) writes only once the buffer has reached the chunk size, while flush() writes
    // whatever is there.
    void flush(bool always = true);
    void writeLine(const QString& line) { appendBytes(m_out, (line + u'\n').toUtf8()); }

    QString m_programName;
    Settings m_settings;
    CheckConfigs m_configs;
    // Consecutive templates in the same folder reuse m_folderDisabled without asking m_configs
    // again.
    QByteArray m_folder; // the last template's folder, and what its configuration disables
    QSet<QByteArray> m_folderDisabled;
    SiteLocator m_siteLocator;
    // std::map keeps element addresses stable, so the pointers siteFor hands out stay valid as
    // more sites are added.
    std::map<QString, SiteKnowledge> m_sites; // by root, each read once
    std::string m_out;
    bool m_outputFailed = false;
    bool m_failed = false;
    // Set once any file has a shown or omitted diagnostic, which gives exit code 1.
    bool m_found = false;
    qsizetype m_files = 0;
    qsizetype m_errors = 0;
    qsizetype m_warnings = 0;
};

void CheckRun::checkArgument(const QByteArray& path)
{
    struct stat status;
    // A path that stat cannot read, or one that is not a folder, goes to checkTemplate, where a
    // read failure is reported.
    if (::stat(path.constData(), &status) == 0 && S_ISDIR(status.st_mode)) {
        // The resolved folder named on the command line. rewrite refuses any file that resolves
        // outside it, and for a single file this is the file's own folder.
        const QByteArray tree = resolvedPath(path);
        walkTemplates(
            path, [&](const QByteArray& file) { checkTemplate(file, tree); },
            [&](const QByteArray& failed, const QString& reason) {
                fail(QCoreApplication::translate("CommandLine", "cannot read %1: %2")
                         .arg(shownPath(failed), reason));
            });
        return;
    }
    checkTemplate(path, resolvedPath(folderOf(path)));
}

QSet<QByteArray> CheckRun::disabledFor(const QByteArray& path)
{
    if (!m_settings.useConfig)
        return {};
    const QByteArray folder = folderOf(path);
    if (folder != m_folder) {
        m_folder = folder;
        const QByteArray resolved = resolvedPath(folder);
        // A folder that cannot be resolved has no codes disabled.
        m_folderDisabled = resolved.isEmpty() ? QSet<QByteArray>() : m_configs.disabledIn(resolved);
    }
    return m_folderDisabled;
}

const SiteKnowledge* CheckRun::siteFor(const QByteArray& resolvedFile)
{
    if (resolvedFile.isEmpty())
        return nullptr;
    const QString root = m_siteLocator.rootFor(argumentFromBytes(folderOf(resolvedFile)));
    if (root.isEmpty())
        return nullptr;
    auto known = m_sites.find(root);
    if (known == m_sites.end()) {
        SiteReadOptions options;
        options.readDatabase = m_settings.readDatabase;
        // readSite runs once per root. Later templates under that root reuse the result, so a
        // database failure is printed only once.
        known = m_sites.emplace(root, readSite(root, options)).first;
        if (databaseFailed(known->second.database))
            fail(QCoreApplication::translate("CommandLine",
                                             "site %1: %2; checked with what its files say")
                     .arg(shownArgument(root), known->second.database.summary()),
                 false);
    }
    return &known->second;
}

void CheckRun::checkTemplate(const QByteArray& path, const QByteArray& tree)
{
    TemplateFile file;
    if (const QString reason = file.read(path, !m_settings.fix); !reason.isEmpty()) {
        fail(QCoreApplication::translate("CommandLine", "cannot read %1: %2")
                 .arg(shownPath(path), reason));
        return;
    }
    // Counted before the encoding is settled, so files left unchecked are counted too.
    // beginJsonFile relies on this count being 1 for the first entry.
    ++m_files;
    TemplateEncoding encoding = detectEncoding(file.bytes);
    // A forced encoding applies only when the detected one is readable. For example, --encoding
    // utf-8 on bytes that are not valid UTF-8 gives Unknown and "not valid utf-8", while a UTF-8
    // file with a BOM keeps Utf8Bom.
    if (isReadable(encoding) && m_settings.forcedEncoding) {
        const TemplateEncoding forced = *m_settings.forcedEncoding;
        if (!isValidIn(file.bytes, forced))
            encoding = TemplateEncoding::Unknown;
        else if (!(forced == TemplateEncoding::Utf8 && encoding == TemplateEncoding::Utf8Bom))
            encoding = forced;
    }
    if (!isReadable(encoding)) {
        if (encoding == TemplateEncoding::Utf16 || encoding == TemplateEncoding::Utf32)
            fail(QCoreApplication::translate(
                     "CommandLine",
                     "%1: %2 text, which DedeCMS does not read (save it as UTF-8 or GBK); "
                     "not checked")
                     .arg(shownPath(path), encodingName(encoding).toUpper()));
        else if (m_settings.forcedEncoding)
            fail(QCoreApplication::translate("CommandLine", "%1: not valid %2; not checked")
                     .arg(shownPath(path), shownArgument(m_settings.forcedName)));
        else
            fail(QCoreApplication::translate("CommandLine",
                                             "%1: neither UTF-8 nor GBK/GB18030; not checked")
                     .arg(shownPath(path)));
        // An unchecked file still gets a JSON entry, with empty tags and diagnostics, so each file
        // read has one entry.
        if (m_settings.json) {
            beginJsonFile(path, encoding);
            m_out += "\"tags\": [],\n        \"diagnostics\": []\n    }"sv;
            flush();
        }
        return;
    }

    CheckOptions options;
    options.disabledCodes = disabledFor(path);
    options.inlineConfig = m_settings.inlineConfig;
    // With errors only, warnings must not take up the places: the cap is then applied to
    // what is shown (report()).
    options.maxDiagnostics = m_settings.errorsOnly ? -1 : m_settings.maxDiagnostics;
    // The whole path: some page kinds are told by their folder (plus/...).
    const QByteArray resolved = resolvedPath(path);
    // If resolution fails, the path as given is used. siteFor then receives an empty path and
    // returns no site.
    options.fileName = argumentFromBytes(resolved.isEmpty() ? path : resolved);
    options.site = siteFor(resolved);
    CheckResult result = ::checkTemplate(file.bytes, encoding, options);
    if (m_settings.fix) {
        const QByteArray fixed = applyFixes(file.bytes, result.diagnostics);
        // Unchanged bytes mean no rewrite and no lines about fixes.
        if (fixed != file.bytes) {
            if (const QString reason = rewrite(file, tree, fixed); !reason.isEmpty()) {
                // What is wrong in it is still worth saying.
                fail(QCoreApplication::translate("CommandLine", "cannot rewrite %1: %2")
                         .arg(shownPath(path), reason));
            } else {
                // Fix lines are placed in the original bytes, which the diagnostics refer to, so
                // this must run before file.bytes is replaced.
                reportFixes(path, file.bytes, encoding, result.diagnostics);
                file.bytes = fixed;
                // Checked again, so the report shows only what remains after the rewrite.
                result = ::checkTemplate(file.bytes, encoding, options);
            }
        }
    }
    report(path, file.bytes, encoding, result);
}

QString CheckRun::rewrite(const TemplateFile& file, const QByteArray& tree, const QByteArray& fixed)
{
    const QByteArray target = resolvedPath(file.openedPath);
    // For example, a link inside the checked folder that leads to a file elsewhere resolves
    // outside the tree and is left alone.
    if (target.isEmpty() || !isInside(target, tree))
        return QCoreApplication::translate(
                   "CommandLine", "it leads outside the checked folder, to %1; left as it is")
            .arg(shownPath(target.isEmpty() ? file.openedPath : target));
    // Replacing one name would part it from its other names, which keep the old text.
    if (file.status.st_nlink > 1)
        return QCoreApplication::translate("CommandLine", "it has %1 hard links; left as it is")
            .arg(file.status.st_nlink);
    // The descriptor and status are the ones taken when the file was read.
    return rewriteReadFile(target, file.descriptor, file.status, fixed);
}

void CheckRun::reportFixes(const QByteArray& path, QByteArrayView bytes, TemplateEncoding encoding,
                           const QList<Diagnostic>& diagnostics)
{
    const TextPositions positions(bytes, encoding);
    const QString shown = shownPath(path);
    QString lines;
    for (const Diagnostic& diagnostic : diagnostics) {
        if (diagnostic.fix.isEmpty())
            continue;
        const TextPosition at = positions.at(diagnostic.span.begin);
        lines += shown + u':' + QString::number(at.line) + u':' + QString::number(at.column) +
                 u": 已修复: "_s + shownArgument(diagnostic.fixSummary) + u'\n';
    }
    // JSON keeps standard output for itself.
    if (m_settings.json)
        std::fputs(lines.toUtf8().constData(), stderr);
    else
        appendBytes(m_out, lines.toUtf8());
}

void CheckRun::beginJsonFile(const QByteArray& path, TemplateEncoding encoding)
{
    // The array opens with the first file read. Every later file starts with a comma.
    m_out += m_files > 1 ? ",\n    {\n        \"file\": " : "[\n    {\n        \"file\": ";
    appendJsonString(m_out, argumentFromBytes(path));
    m_out += ",\n        \"encoding\": \""sv;
    appendBytes(m_out, encodingName(encoding).toLatin1());
    m_out += "\",\n        "sv;
}

void CheckRun::report(const QByteArray& path, QByteArrayView bytes, TemplateEncoding encoding,
                      const CheckResult& result)
{
    const auto shown = [&](const Diagnostic& diagnostic) {
        return !m_settings.errorsOnly || diagnostic.severity == Severity::Error;
    };
    if (m_settings.json) {
        beginJsonFile(path, encoding);
        m_out += "\"tags\": ["sv;
        JsonTags tags(m_out, bytes, encoding, [this] { flush(false); });
        // Tags are scanned again from the bytes, and each tag can be flushed as it is written.
        scanTemplate(bytes, pageNamespace(), 0, tags);
        m_out += tags.any() ? "\n        ],\n        \"diagnostics\": ["
                            : "],\n        \"diagnostics\": [";
    }
    // Lines are counted only once a problem is to be placed: most files have none.
    std::optional<TextPositions> positions;
    const QString shownName = shownPath(path);
    bool first = true;
    qsizetype omitted = result.omitted;
    qsizetype kept = 0;
    for (const Diagnostic& diagnostic : result.diagnostics) {
        if (!shown(diagnostic))
            continue;
        // With a cap of -1, kept never equals it. With a cap of 2 and three shown diagnostics, the
        // third only raises omitted.
        if (kept == m_settings.maxDiagnostics) {
            ++omitted;
            continue;
        }
        ++kept;
        // Only diagnostics that are both shown and kept count toward the summary totals.
        ++(diagnostic.severity == Severity::Error ? m_errors : m_warnings);
        if (!positions)
            positions.emplace(bytes, encoding);
        if (m_settings.json) {
            m_out += first ? "\n            {" : ",\n            {";
            appendJsonRange(m_out, *positions, diagnostic.span);
            m_out += diagnostic.severity == Severity::Error ? ", \"severity\": \"error\""
                                                            : ", \"severity\": \"warning\"";
            m_out += ", \"code\": "sv;
            appendJsonUtf8(m_out, diagnostic.code);
            m_out += ", \"message\": "sv;
            appendJsonString(m_out, diagnostic.message);
            m_out += '}';
        } else {
            const TextPosition at = positions->at(diagnostic.span.begin);
            writeLine(shownName + u':' + QString::number(at.line) + u':' +
                      QString::number(at.column) + u": "_s + severityWord(diagnostic.severity) +
                      u": "_s + shownArgument(diagnostic.message) + u" ["_s +
                      QString::fromUtf8(diagnostic.code) + u']');
        }
        first = false;
        flush(false);
    }
    // Omitted diagnostics count as findings too, so a file whose problems were all held back still
    // gives exit code 1.
    m_found = m_found || !first || omitted > 0;
    if (m_settings.json) {
        m_out += first ? "]" : "\n        ]";
        // The "omitted" key appears only when something was held back, and it includes the
        // checker's own count.
        if (omitted > 0) {
            m_out += ",\n        \"omitted\": "sv;
            appendNumber(m_out, omitted);
        }
        m_out += "\n    }"sv;
    } else if (omitted > 0) {
        writeLine(QCoreApplication::translate("CommandLine",
                                              "%1: %2 more not shown (--max-diagnostics %3)")
                      .arg(shownName, QString::number(omitted),
                           QString::number(m_settings.maxDiagnostics)));
    }
    flush();
}

void CheckRun::flush(bool always)
{
    constexpr size_t kChunk = size_t(64) * 1024;
    // For example, 10 KiB pending with always false stays buffered until it reaches 64 KiB.
    if (m_out.empty() || (!always && m_out.size() < kChunk))
        return;
    // After one failed write, later output is dropped but the buffer is still cleared. finish then
    // reports the failure once.
    if (!m_outputFailed && std::fwrite(m_out.data(), 1, m_out.size(), stdout) != m_out.size())
        m_outputFailed = true;
    m_out.clear(); // keeps its capacity for the next piece
}

int CheckRun::finish()
{
    // With no file read, the output is an empty array.
    if (m_settings.json)
        m_out += m_files > 0 ? "\n]\n" : "[]\n";
    else
        writeLine(QCoreApplication::translate("CommandLine",
                                              "files checked: %1, errors: %2, warnings: %3")
                      .arg(QString::number(m_files), QString::number(m_errors),
                           QString::number(m_warnings)));
    flush();
    // A write failure wins over the other exit codes and returns what printError gives.
    if (m_outputFailed || std::fflush(stdout) != 0)
        return printError(m_programName, QCoreApplication::translate(
                                             "CommandLine", "cannot write to standard output"));
    // 2 for any counted failure, else 1 for findings, else 0.
    return m_failed ? 2 : m_found ? 1 : 0;
}

int explain(const QString& programName, const QString& code)
{
    const CheckRule* rule = findCheckRule(code.toUtf8());
    if (!rule) {
        QStringList codes;
        for (const CheckRule& known : checkRules())
            codes.append(QString::fromUtf8(known.code));
        // An unknown code is a usage error, and it lists every code in checkRules.
        return printUsageError(programName,
                               QCoreApplication::translate(
                                   "CommandLine", "no rule is called \"%1\"; the rules are: %2")
                                   .arg(shownArgument(code), codes.join(u", "_s)),
                               usageLine());
    }
    const QString page = QString::fromUtf8(rule->code) + u" ["_s + severityWord(rule->severity) +
                         u"]："_s + rule->title + u"\n\n"_s + rule->explanation + u'\n';
    std::fputs(page.toUtf8().constData(), stdout);
    return 0;
}

} // namespace

bool asksForCheck(const QStringList& arguments)
{
    // Index 0 is the program's path, so it is skipped. --explain=CODE is caught as well.
    for (qsizetype i = 1; i < arguments.size(); ++i)
        if (arguments[i] == u"--check" || arguments[i] == u"--explain" ||
            arguments[i].startsWith(u"--explain="_s))
            return true;
    return false;
}

int runCheckCommand(const QStringList& arguments)
{
    const QString programName = applicationNameFromPath(arguments.value(0));
    const auto usageError = [&](const QString& message) {
        return printUsageError(programName, message, usageLine());
    };
    QCommandLineParser parser;
    parser.addOptions({
        QCommandLineOption(u"check"_s),
        QCommandLineOption(u"explain"_s, QString(), u"CODE"_s),
        QCommandLineOption(u"format"_s, QString(), u"FORMAT"_s, u"text"_s),
        QCommandLineOption(u"severity"_s, QString(), u"LEVEL"_s, u"warning"_s),
        QCommandLineOption(u"encoding"_s, QString(), u"NAME"_s),
        QCommandLineOption(u"fix"_s),
        QCommandLineOption(u"max-diagnostics"_s, QString(), u"N"_s),
        QCommandLineOption(u"no-config"_s),
        QCommandLineOption(u"no-inline-config"_s),
        QCommandLineOption(u"site"_s, QString(), u"DIR"_s),
        QCommandLineOption(u"no-database"_s),
    });
    if (!parser.parse(arguments))
        return usageError(parser.errorText());
    if (parser.isSet(u"explain"_s)) {
        // optionNames holds only the options actually given. For example, --explain X --check
        // gives two names and is refused.
        if (parser.optionNames().size() > 1 || !parser.positionalArguments().isEmpty())
            return usageError(QCoreApplication::translate(
                "CommandLine", "--explain takes a rule code and nothing else"));
        return explain(programName, parser.value(u"explain"_s));
    }

    Settings settings;
    const QString format = parser.value(u"format"_s);
    // Without the option, the default is text. Severity likewise defaults to warning.
    if (format != u"text" && format != u"json"_s)
        return usageError(
            QCoreApplication::translate("CommandLine", "no format \"%1\": choose text or json")
                .arg(shownArgument(format)));
    settings.json = format == u"json"_s;
    const QString severity = parser.value(u"severity"_s);
    if (severity != u"error" && severity != u"warning"_s)
        return usageError(QCoreApplication::translate("CommandLine",
                                                      "no severity \"%1\": choose error or warning")
                              .arg(shownArgument(severity)));
    settings.errorsOnly = severity == u"error"_s;
    if (parser.isSet(u"encoding"_s)) {
        settings.forcedName = parser.value(u"encoding"_s);
        settings.forcedEncoding = encodingNamed(settings.forcedName);
        if (!settings.forcedEncoding)
            return usageError(QCoreApplication::translate("CommandLine",
                                                          "no encoding \"%1\": choose utf-8 or gbk")
                                  .arg(shownArgument(settings.forcedName)));
    }
    if (parser.isSet(u"max-diagnostics"_s)) {
        bool number = false;
        const qlonglong limit = parser.value(u"max-diagnostics"_s).toLongLong(&number);
        if (!number || limit < 0)
            return usageError(QCoreApplication::translate(
                "CommandLine", "--max-diagnostics takes a number, 0 for no limit"));
        // For example, 0 gives -1 (no cap) and 5 gives 5.
        settings.maxDiagnostics = limit == 0 ? -1 : qsizetype(limit);
    }
    settings.fix = parser.isSet(u"fix"_s);
    settings.useConfig = !parser.isSet(u"no-config"_s);
    settings.inlineConfig = !parser.isSet(u"no-inline-config"_s);
    settings.readDatabase = !parser.isSet(u"no-database"_s);
    if (parser.isSet(u"site"_s)) {
        const QString named = parser.value(u"site"_s);
        // An empty result means no site was found under that name, which is a usage error before
        // any file is read.
        settings.siteRoot = siteRootNamed(named);
        if (settings.siteRoot.isEmpty())
            return usageError(noSiteText(named));
    }
    const QStringList paths = parser.positionalArguments();
    if (paths.isEmpty())
        return usageError(
            QCoreApplication::translate("CommandLine", "--check needs a file or a folder"));

    CheckRun run(programName, settings);
    for (const QString& path : paths)
        run.checkArgument(bytesFromArgument(path));
    return run.finish();
}
