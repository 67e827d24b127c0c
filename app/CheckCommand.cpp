#include "app/CheckCommand.h"

#include "app/ArgumentText.h"
#include "app/FixInPlace.h"

#include "dedecms/TemplateChecker.h"
#include "framework/AppIdentity.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdio>

#if __has_include(<sys/mman.h>)
#include <sys/mman.h>
#endif

using namespace Qt::Literals::StringLiterals;

namespace {

void printError(const QString& programName, const QString& message)
{
    std::fprintf(stderr, "%s: %s\n", qPrintable(programName), qPrintable(message));
}

int usageError(const QString& programName, const QString& message)
{
    printError(programName, message);
    std::fprintf(stderr, "%s\n",
                 qPrintable(QCoreApplication::translate(
                     "CommandLine", "Usage: Quarnel --check [--format text|json] [--severity "
                                    "error|warning] [--encoding utf-8|gbk] [--fix] FILE|DIR...  "
                                    "or  Quarnel --explain CODE")));
    return 2;
}

// The templates a command-line path names: the file itself, or every .htm/.html below a
// folder, in a stable order.
QStringList templatesIn(const QString& path)
{
    if (!QFileInfo(path).isDir())
        return {path};
    QStringList files;
    // Suffixes compared by hand: name filters would compile regular expressions.
    QDirIterator it(path, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        if (file.endsWith(u".htm"_s, Qt::CaseInsensitive) ||
            file.endsWith(u".html"_s, Qt::CaseInsensitive))
            files.append(file);
    }
    files.sort();
    return files;
}

// The rules the nearest configuration file above a folder switches off, read once a folder.
class ProjectSettings
{
public:
    // False, with `error` set, when a configuration file cannot be read.
    bool disabledFor(const QString& file, QSet<QByteArray>* codes, QString* error)
    {
        QDir dir = QFileInfo(file).absoluteDir();
        for (;;) {
            const QString config = dir.filePath(QString::fromLatin1(kCheckConfigFileName));
            if (QFileInfo::exists(config))
                return read(config, codes, error);
            if (!dir.cdUp())
                return true;
        }
    }

private:
    bool read(const QString& config, QSet<QByteArray>* codes, QString* error)
    {
        if (const auto cached = m_read.constFind(config); cached != m_read.cend()) {
            *codes = *cached;
            return true;
        }
        QFile file(config);
        QJsonParseError parseError;
        const QJsonDocument document = file.open(QIODevice::ReadOnly)
                                           ? QJsonDocument::fromJson(file.readAll(), &parseError)
                                           : QJsonDocument();
        if (!document.isObject() || !document.object().value(u"disable"_s).isArray()) {
            *error = QCoreApplication::translate("CommandLine",
                                                 "%1: expected {\"disable\": [\"CODE\", ...]}")
                         .arg(shownArgument(config));
            return false;
        }
        QSet<QByteArray> disabled;
        for (const QJsonValue& code : document.object().value(u"disable"_s).toArray()) {
            if (!findCheckRule(code.toString().toUtf8())) {
                *error = QCoreApplication::translate("CommandLine", "%1: no rule is called \"%2\"")
                             .arg(shownArgument(config), shownArgument(code.toString()));
                return false;
            }
            disabled.insert(code.toString().toUtf8());
        }
        m_read.insert(config, disabled);
        *codes = disabled;
        return true;
    }

    QHash<QString, QSet<QByteArray>> m_read;
};

QString severityWord(Severity severity)
{
    return severity == Severity::Error ? u"错误"_s : u"警告"_s;
}

QJsonObject jsonRange(const TextPositions& positions, ByteSpan span)
{
    const TextPosition begin = positions.at(span.begin);
    const TextPosition end = positions.at(span.end);
    return {{u"line"_s, begin.line},
            {u"column"_s, begin.column},
            {u"endLine"_s, end.line},
            {u"endColumn"_s, end.column}};
}

QJsonObject jsonFile(const QString& path, QByteArrayView bytes, TemplateEncoding encoding,
                     const QList<const Diagnostic*>& shown)
{
    const TextPositions positions(bytes, encoding);
    QJsonArray tags;
    for (const TemplateTag& tag : parseTemplate(bytes).tags) {
        QJsonObject object = jsonRange(positions, tag.span);
        object.insert(u"name"_s, decodeBytes(tag.name, encoding));
        QJsonObject attributes;
        for (const TagAttribute& attribute : tag.attributes)
            attributes.insert(decodeBytes(attribute.name, encoding),
                              decodeBytes(attribute.value, encoding));
        object.insert(u"attributes"_s, attributes);
        tags.append(object);
    }
    QJsonArray diagnostics;
    for (const Diagnostic* diagnostic : shown) {
        QJsonObject object = jsonRange(positions, diagnostic->span);
        object.insert(u"severity"_s,
                      diagnostic->severity == Severity::Error ? u"error"_s : u"warning"_s);
        object.insert(u"code"_s, QString::fromUtf8(diagnostic->code));
        object.insert(u"message"_s, diagnostic->message);
        diagnostics.append(object);
    }
    return {{u"file"_s, path},
            {u"encoding"_s, encodingName(encoding)},
            {u"tags"_s, tags},
            {u"diagnostics"_s, diagnostics}};
}

int explain(const QString& programName, const QString& code)
{
    const CheckRule* rule = findCheckRule(code.toUtf8());
    if (!rule) {
        QStringList codes;
        for (const CheckRule& known : checkRules())
            codes.append(QString::fromUtf8(known.code));
        return usageError(programName,
                          QCoreApplication::translate("CommandLine",
                                                      "no rule is called \"%1\"; the rules are: %2")
                              .arg(shownArgument(code), codes.join(u", "_s)));
    }
    const QString page =
        u"%1 [%2]：%3\n\n%4\n"_s.arg(QString::fromUtf8(rule->code), severityWord(rule->severity),
                                     rule->title, rule->explanation);
    std::fputs(page.toUtf8().constData(), stdout);
    return 0;
}

} // namespace

bool asksForCheck(const QStringList& arguments)
{
    for (qsizetype i = 1; i < arguments.size(); ++i)
        if (arguments[i] == u"--check" || arguments[i] == u"--explain" ||
            arguments[i].startsWith(u"--explain="))
            return true;
    return false;
}

int runCheckCommand(const QStringList& arguments)
{
    const QString programName = applicationNameFromPath(arguments.value(0));
    QCommandLineParser parser;
    parser.addOptions({
        QCommandLineOption(u"check"_s),
        QCommandLineOption(u"explain"_s, QString(), u"CODE"_s),
        QCommandLineOption(u"format"_s, QString(), u"FORMAT"_s, u"text"_s),
        QCommandLineOption(u"severity"_s, QString(), u"LEVEL"_s, u"warning"_s),
        QCommandLineOption(u"encoding"_s, QString(), u"NAME"_s),
        QCommandLineOption(u"fix"_s),
    });
    if (!parser.parse(arguments))
        return usageError(programName, parser.errorText());
    if (parser.isSet(u"explain"_s)) {
        if (parser.optionNames().size() > 1 || !parser.positionalArguments().isEmpty())
            return usageError(programName,
                              QCoreApplication::translate(
                                  "CommandLine", "--explain takes a rule code and nothing else"));
        return explain(programName, parser.value(u"explain"_s));
    }

    const QString format = parser.value(u"format"_s);
    if (format != u"text" && format != u"json")
        return usageError(programName, QCoreApplication::translate(
                                           "CommandLine", "no format \"%1\": choose text or json")
                                           .arg(shownArgument(format)));
    const QString severity = parser.value(u"severity"_s);
    if (severity != u"error" && severity != u"warning")
        return usageError(programName,
                          QCoreApplication::translate("CommandLine",
                                                      "no severity \"%1\": choose error or warning")
                              .arg(shownArgument(severity)));
    std::optional<TemplateEncoding> forced;
    if (parser.isSet(u"encoding"_s)) {
        forced = encodingNamed(parser.value(u"encoding"_s));
        if (!forced)
            return usageError(programName,
                              QCoreApplication::translate("CommandLine",
                                                          "no encoding \"%1\": choose utf-8 or gbk")
                                  .arg(shownArgument(parser.value(u"encoding"_s))));
    }
    const QStringList paths = parser.positionalArguments();
    if (paths.isEmpty())
        return usageError(programName, QCoreApplication::translate(
                                           "CommandLine", "--check needs a file or a folder"));

    bool readError = false;
    bool found = false;
    QByteArray text;
    QJsonArray json;
    ProjectSettings settings;
    for (const QString& path : paths) {
        if (!QFileInfo::exists(path)) {
            printError(programName,
                       QCoreApplication::translate("CommandLine", "%1: no such file or folder")
                           .arg(shownArgument(path)));
            readError = true;
            continue;
        }
        for (const QString& file : templatesIn(path)) {
            QSet<QByteArray> disabled;
            QString settingsError;
            if (!settings.disabledFor(file, &disabled, &settingsError)) {
                printError(programName, settingsError);
                readError = true;
                continue;
            }
            QFile input(file);
            if (!input.open(QIODevice::ReadOnly)) {
                printError(programName,
                           QCoreApplication::translate("CommandLine", "cannot read %1: %2")
                               .arg(shownArgument(file), input.errorString()));
                readError = true;
                continue;
            }
            // A large template is mapped rather than copied: it is read once, by the checker.
            // A small one, or one about to be rewritten, is copied.
            constexpr qint64 kMapFrom = 1024 * 1024;
            uchar* mapped = parser.isSet(u"fix"_s) || input.size() < kMapFrom
                                ? nullptr
                                : input.map(0, input.size());
#ifdef MADV_POPULATE_READ
            // Every page is read: mapping them in one call spares a page fault per few pages.
            if (mapped)
                madvise(mapped, size_t(input.size()), MADV_POPULATE_READ);
#endif
            QByteArray bytes =
                mapped ? QByteArray::fromRawData(reinterpret_cast<char*>(mapped), input.size())
                       : input.readAll();
            TemplateEncoding encoding = detectEncoding(bytes);
            if (forced && isValidIn(bytes, *forced))
                encoding =
                    *forced == TemplateEncoding::Utf8 && encoding == TemplateEncoding::Utf8Bom
                        ? encoding
                        : *forced;
            else if (forced)
                encoding = TemplateEncoding::Unknown;
            if (encoding == TemplateEncoding::Unknown) {
                printError(
                    programName,
                    forced
                        ? QCoreApplication::translate("CommandLine",
                                                      "%1: not valid %2; not checked")
                              .arg(shownArgument(file), shownArgument(parser.value(u"encoding"_s)))
                        : QCoreApplication::translate(
                              "CommandLine", "%1: neither UTF-8 nor GBK/GB18030; not checked")
                              .arg(shownArgument(file)));
                readError = true;
                if (format == u"json")
                    json.append(QJsonObject{{u"file"_s, file},
                                            {u"encoding"_s, encodingName(encoding)},
                                            {u"tags"_s, QJsonArray()},
                                            {u"diagnostics"_s, QJsonArray()}});
                continue;
            }
            // The folder counts too: plus/*.htm are pages of their own.
            const CheckOptions options{.disabledCodes = disabled,
                                       .fileName = QFileInfo(file).absoluteFilePath()};
            QList<Diagnostic> diagnostics = checkTemplate(bytes, encoding, options).diagnostics;
            if (parser.isSet(u"fix"_s)) {
                const QByteArray fixed = applyFixes(bytes, diagnostics);
                if (fixed != bytes) {
                    if (QString writeError; !rewriteFile(file, fixed, &writeError)) {
                        printError(programName,
                                   QCoreApplication::translate("CommandLine", "cannot write %1: %2")
                                       .arg(shownArgument(file), writeError));
                        readError = true;
                        continue;
                    }
                    bytes = fixed;
                    diagnostics = checkTemplate(bytes, encoding, options).diagnostics;
                }
            }
            QList<const Diagnostic*> shown;
            for (const Diagnostic& diagnostic : diagnostics)
                if (severity == u"warning" || diagnostic.severity == Severity::Error)
                    shown.append(&diagnostic);
            found = found || !shown.isEmpty();
            if (format == u"json") {
                json.append(jsonFile(file, bytes, encoding, shown));
                continue;
            }
            if (shown.isEmpty())
                continue;
            const TextPositions positions(bytes, encoding);
            for (const Diagnostic* diagnostic : shown) {
                const TextPosition at = positions.at(diagnostic->span.begin);
                text += u"%1:%2:%3: %4: %5 [%6]\n"_s.arg(shownArgument(file))
                            .arg(at.line)
                            .arg(at.column)
                            .arg(severityWord(diagnostic->severity), diagnostic->message,
                                 QString::fromUtf8(diagnostic->code))
                            .toUtf8();
            }
        }
    }
    if (format == u"json")
        text = QJsonDocument(json).toJson(QJsonDocument::Indented);
    if (std::fwrite(text.constData(), 1, text.size(), stdout) != size_t(text.size()) ||
        std::fflush(stdout) != 0) {
        printError(programName,
                   QCoreApplication::translate("CommandLine", "cannot write to standard output"));
        return 2;
    }
    return readError ? 2 : found ? 1 : 0;
}
