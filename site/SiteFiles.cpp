/*
 * Turns a site's files into facts without running any PHP. readSiteFile reads raw bytes with POSIX
 * calls, decodeSiteText picks UTF-8 or GB18030, and the parsers apply regular expressions to the
 * text. Most parsers first pass the PHP through codeOf, which blanks comments (and string bodies,
 * for phpFunctions) in place, so matches never come from commented-out code. unquoted turns quoted
 * bodies into their PHP string values, and UniqueNames keeps each result list in first-seen order
 * without repeats.
 */
#include "site/SiteFiles.h"

#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QStringDecoder>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace {

QString systemError(int error)
{
    // strerror's text is in the C locale's encoding, hence the local 8-bit decoding.
    return QString::fromLocal8Bit(std::strerror(error));
}

enum class Strings
{
    Kept,
    Blanked,
};

// PHP source with its comments blanked, and its strings' contents too when asked: a
// commented-out assignment, or a function named in a message, is not the site's.
QString codeOf(const QString& php, Strings strings)
{
    // Blanking replaces characters one for one with spaces and keeps newlines, so the text keeps
    // its length and its line breaks.
    QString text = php;
    QChar quote;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (!quote.isNull()) {
            // A backslash escapes the next character only inside a string, and a backslash at the
            // very end has nothing to escape.
            const bool escape = c == u'\\' && i + 1 < text.size();
            // The quote characters themselves are never blanked, only what lies between them.
            if (c == quote) {
                quote = QChar();
                continue;
            }
            if (strings == Strings::Blanked) {
                text[i] = u' ';
                if (escape)
                    text[i + 1] = u' ';
            }
            // Skipping the escaped character keeps a backslash-quote pair from ending the string.
            if (escape)
                ++i;
            continue;
        }
        if (c == u'\'' || c == u'"') {
            quote = c;
        } else if (c == u'#' || (c == u'/' && text.mid(i + 1, 1) == u"/")) {
            while (i < text.size() && text[i] != u'\n')
                text[i++] = u' ';
        } else if (c == u'/' && text.mid(i + 1, 1) == u"*") {
            // An unclosed block comment blanks everything to the end of the text.
            const qsizetype end = text.indexOf(u"*/"_s, i + 2);
            const qsizetype stop = end < 0 ? text.size() : end + 2;
            for (; i < stop; ++i)
                if (text[i] != u'\n')
                    text[i] = u' ';
            // The loop stopped one past the comment; stepping back lets the outer ++i land on the
            // first character after it.
            --i;
        }
    }
    return text;
}

QString unquoted(QStringView body, QChar quote)
{
    QString value;
    for (qsizetype i = 0; i < body.size(); ++i) {
        // A lone backslash at the end is copied as it is.
        if (body[i] != u'\\' || i + 1 == body.size()) {
            value += body[i];
            continue;
        }
        const QChar next = body[++i];
        // In single quotes only backslash-quote and a double backslash are escapes, so a backslash
        // before n stays two characters. In double quotes, backslash n and t become newline and
        // tab; a backslash before a double quote, a backslash or a dollar gives that character;
        // any other pair is kept whole.
        if (quote == u'\'') {
            if (next != u'\'' && next != u'\\')
                value += u'\\';
            value += next;
        } else if (next == u'n') {
            value += u'\n';
        } else if (next == u't') {
            value += u'\t';
        } else if (next == u'"' || next == u'\\' || next == u'$') {
            value += next;
        } else {
            value += u'\\';
            value += next;
        }
    }
    return value;
}

QStringList quotedStrings(const QString& text)
{
    // Matches either quote kind with backslash pairs inside: group 1 holds single-quoted bodies,
    // group 2 double-quoted ones.
    static const QRegularExpression quoted(uR"x('((?:[^'\\]|\\.)*)'|"((?:[^"\\]|\\.)*)")x"_s);
    QStringList strings;
    for (const QRegularExpressionMatch& match : quoted.globalMatch(text))
        strings.append(match.hasCaptured(1) ? unquoted(match.capturedView(1), u'\'')
                                            : unquoted(match.capturedView(2), u'"'));
    return strings;
}

// Names in the order first seen, each once; a set keeps it linear on huge files.
class UniqueNames
{
public:
    bool add(const QString& name)
    {
        if (m_seen.contains(name))
            return false;
        m_seen.insert(name);
        m_names.append(name);
        return true;
    }
    const QStringList& names() const { return m_names; }

private:
    QSet<QString> m_seen;
    QStringList m_names;
};

bool isPlainName(const QString& name)
{
    static const QRegularExpression plain(u"^[A-Za-z0-9_]+$"_s);
    return plain.match(name).hasMatch();
}

} // namespace

SiteFile readSiteFile(const QString& path, qint64 limit)
{
    SiteFile file;
    const QByteArray encoded = QFile::encodeName(path);
    // O_NONBLOCK keeps open from waiting on a FIFO with no writer; the regular-file check below
    // then turns it away before any read.
    const int fd = ::open(encoded.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        // A missing file, or a path running through something that is not a folder, counts as
        // absent. Any other failure, such as a denied permission, means the file exists but could
        // not be read.
        file.exists = errno != ENOENT && errno != ENOTDIR;
        if (file.exists)
            file.problem = systemError(errno);
        return file;
    }
    file.exists = true;
    struct stat status
    {
    };
    if (::fstat(fd, &status) != 0) {
        file.problem = systemError(errno);
    } else if (!S_ISREG(status.st_mode)) {
        file.problem = u"不是普通文件，没有读取"_s;
    } else if (status.st_size > limit) {
        // The size is shown in whole megabytes rounded down: a file of 9,437,184 bytes reads as 9
        // MB.
        file.problem = u"文件太大（%1 MB），没有读取"_s.arg(status.st_size / (qint64(1024) * 1024));
    } else {
        // The buffer is sized from fstat and filled by repeated reads, since one read may return
        // fewer bytes than asked.
        file.bytes.resize(status.st_size);
        qint64 done = 0;
        while (done < status.st_size) {
            const ssize_t got = ::read(fd, file.bytes.data() + done, status.st_size - done);
            if (got < 0 && errno == EINTR)
                continue;
            // An end of file before st_size, as when the file shrank, ends the loop, and the
            // truncate below drops the unfilled tail.
            if (got <= 0) {
                if (got < 0)
                    file.problem = systemError(errno);
                break;
            }
            done += got;
        }
        file.bytes.truncate(done);
    }
    ::close(fd);
    // Bytes are returned only when there is no problem, so a caller never gets part of a file
    // together with an error.
    if (!file.problem.isEmpty())
        file.bytes.clear();
    return file;
}

QString decodeSiteText(const QByteArray& bytes, bool* valid)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    bool decoded = !utf8.hasError();
    if (!decoded) {
        QStringDecoder gbk("GB18030", QStringDecoder::Flag::Stateless);
        // If the GB18030 codec is unavailable, or the bytes fail it too, the UTF-8 result with
        // replacement characters is returned and valid is false.
        if (gbk.isValid()) {
            QString asGbk = gbk.decode(bytes);
            if (!gbk.hasError()) {
                text = asGbk;
                decoded = true;
            }
        }
    }
    if (valid)
        *valid = decoded;
    return text;
}

QHash<QString, QString> phpSettings(const QString& php, QStringList* unreadable)
{
    static const QRegularExpression assignment(
        uR"x(\$(cfg_\w+)\s*=\s*(?:'((?:[^'\\]|\\.)*)'|"((?:[^"\\$]|\\.)*)"|(-?\d+(?:\.\d+)?|true|false))\s*;)x"_s);
    // Matches any assignment to a cfg_ name, where =[^=] leaves out == comparisons; the names the
    // strict pattern missed are the unreadable ones.
    static const QRegularExpression anyAssignment(uR"x(\$(cfg_\w+)\s*=[^=])x"_s);
    const QString code = codeOf(php, Strings::Kept);
    QHash<QString, QString> settings;
    // QHash::insert replaces an earlier value, which is how the last assignment wins.
    for (const QRegularExpressionMatch& match : assignment.globalMatch(code)) {
        if (match.hasCaptured(2))
            settings.insert(match.captured(1), unquoted(match.capturedView(2), u'\''));
        else if (match.hasCaptured(3))
            settings.insert(match.captured(1), unquoted(match.capturedView(3), u'"'));
        else
            settings.insert(match.captured(1), match.captured(4));
    }
    if (unreadable) {
        UniqueNames others;
        // A name counts as unreadable only if none of its assignments was readable, and each such
        // name is listed once.
        for (const QRegularExpressionMatch& match : anyAssignment.globalMatch(code))
            if (!settings.contains(match.captured(1)))
                others.add(match.captured(1));
        *unreadable += others.names();
    }
    return settings;
}

QString DatabaseSettings::place() const
{
    // With a socket the place reads host:socket, e.g. localhost:/tmp/mysql.sock when no host was
    // given; otherwise it is host:port, or the bare host when port is 0.
    if (!socket.isEmpty())
        return u"%1:%2"_s.arg(host.isEmpty() ? u"localhost"_s : host, socket);
    return port ? u"%1:%2"_s.arg(host).arg(port) : host;
}

bool isSafeTablePrefix(const QString& prefix)
{
    // An empty prefix is accepted and leaves bare table names.
    return prefix.isEmpty() || isPlainName(prefix);
}

DatabaseSettings databaseSettings(const QString& commonIncPhp)
{
    QStringList unreadable;
    const QHash<QString, QString> values = phpSettings(commonIncPhp, &unreadable);
    DatabaseSettings settings;
    QStringList missing;
    // A present value is copied. A name assigned in an unreadable way is reported even when it is
    // optional. An optional name that is never assigned keeps the struct default, such as the
    // dede_ prefix.
    const auto take = [&](const char* name, QString* into, bool required) {
        const QString key = QString::fromLatin1(name);
        if (values.contains(key))
            *into = values.value(key);
        else if (unreadable.contains(key))
            missing.append(u"$%1（写法读不懂）"_s.arg(key));
        else if (required)
            missing.append(u"$%1"_s.arg(key));
    };
    QString host, type;
    take("cfg_dbhost", &host, true);
    take("cfg_dbname", &settings.database, true);
    take("cfg_dbuser", &settings.user, true);
    take("cfg_dbpwd", &settings.password, false);
    take("cfg_dbprefix", &settings.prefix, false);
    take("cfg_db_language", &settings.charset, false);
    take("cfg_dbtype", &type, false);
    // Any missing or unreadable name stops here, before the host is parsed, with all of them
    // listed in one message.
    if (!missing.isEmpty()) {
        settings.problem = u"缺少 %1"_s.arg(missing.join(u"、"_s));
        return settings;
    }
    // An empty cfg_dbtype is taken as MySQL, and mysql and mysqli match in any case.
    if (!type.isEmpty() && type.compare(u"mysql"_s, Qt::CaseInsensitive) != 0 &&
        type.compare(u"mysqli"_s, Qt::CaseInsensitive) != 0) {
        settings.problem = u"数据库类型 %1 不是 MySQL，没有读取"_s.arg(type);
        return settings;
    }
    // "host", "host:port" or "localhost:/path/to/socket", as PHP's MySQL functions read it.
    const qsizetype colon = host.indexOf(u':');
    settings.host = colon < 0 ? host : host.left(colon);
    if (colon >= 0) {
        const QString rest = host.mid(colon + 1);
        bool number = false;
        const int port = rest.toInt(&number);
        if (rest.startsWith(u'/'))
            settings.socket = rest;
        else if (number && port > 0 && port < 65536)
            settings.port = port;
        else
            settings.problem = u"$cfg_dbhost 的端口 \"%1\" 不是数字"_s.arg(rest);
    }
    return settings;
}

QList<SiteCategory> catalogCategories(const QByteArray& cache, QStringList* problems)
{
    static const QRegularExpression entry(
        uR"x(\$cfg_Cs\[\s*(\d+)\s*\]\s*=\s*array\(\s*(\d+)\s*,\s*(-?\d+)\s*,\s*(\d+)\s*,\s*'([A-Za-z0-9+/=]*)'\s*\))x"_s);
    QList<SiteCategory> categories;
    int undecodable = 0;
    // Latin-1 maps each byte to one character, and the names are base64, so the real encoding is
    // judged only by decodeSiteText on the decoded bytes.
    for (const QRegularExpressionMatch& match : entry.globalMatch(QString::fromLatin1(cache))) {
        SiteCategory category;
        category.id = match.captured(1).toInt();
        category.parentId = match.captured(2).toInt();
        category.modelId = match.captured(3).toInt();
        category.kind = match.captured(4).toInt();
        bool valid = false;
        category.name =
            decodeSiteText(QByteArray::fromBase64(match.captured(5).toLatin1()), &valid);
        // A name that is neither UTF-8 nor GB18030 is cleared, but the category itself is still
        // kept.
        if (!valid) {
            category.name.clear();
            ++undecodable;
        }
        categories.append(category);
    }
    if (undecodable && problems)
        problems->append(u"%1 个栏目名既不是 UTF-8 也不是 GBK，没有采用"_s.arg(undecodable));
    // Every $cfg_Cs[ start in the text is counted, and those the pattern did not match are
    // reported as skipped: 12 starts with 10 entries gives 2.
    const qsizetype written = QString::fromLatin1(cache).count(u"$cfg_Cs["_s);
    if (written > categories.size() && problems)
        problems->append(u"%1 个栏目的写法读不懂，已跳过"_s.arg(written - categories.size()));
    return categories;
}

QStringList phpFunctions(const QString& php)
{
    static const QRegularExpression function(
        uR"x(\bfunction\s+&?\s*([A-Za-z_\x{80}-\x{ffff}][\w\x{80}-\x{ffff}]*)\s*\()x"_s,
        QRegularExpression::CaseInsensitiveOption);
    UniqueNames names;
    for (const QRegularExpressionMatch& match : function.globalMatch(codeOf(php, Strings::Blanked)))
        names.add(match.captured(1));
    return names.names();
}

QStringList autoloadedHelpers(const QString& php)
{
    // The list runs to the first closing parenthesis.
    static const QRegularExpression list(uR"x(\$cfg_helper_autoload\s*=\s*array\s*\(([^)]*)\))x"_s);
    UniqueNames helpers;
    for (const QRegularExpressionMatch& match : list.globalMatch(codeOf(php, Strings::Kept)))
        for (const QString& name : quotedStrings(match.captured(1)))
            if (isPlainName(name))
                helpers.add(name);
    return helpers.names();
}

QStringList tagAttributes(const QString& php)
{
    static const QRegularExpression getAtt(uR"x(GetAtt\s*\(\s*['"]([A-Za-z0-9_]+)['"]\s*\))x"_s,
                                           QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression attlist(
        uR"x(\$attlist\s*\.?=\s*('(?:[^'\\]|\\.)*'|"(?:[^"\\]|\\.)*"))x"_s);
    const QString code = codeOf(php, Strings::Kept);
    UniqueNames attributes;
    const auto add = [&attributes](const QString& name) {
        // Names are trimmed and lowercased before the plain-name check, so Row and row count once.
        const QString lower = name.trimmed().toLower();
        if (isPlainName(lower))
            attributes.add(lower);
    };
    for (const QRegularExpressionMatch& match : attlist.globalMatch(code))
        for (const QString& list : quotedStrings(match.captured(1)))
            for (const QString& item : list.split(u','))
                add(item.section(u'|', 0, 0));
    for (const QRegularExpressionMatch& match : getAtt.globalMatch(code))
        add(match.captured(1));
    return attributes.names();
}

QList<SiteField> fieldsetFields(const QString& fieldset, int* unread)
{
    static const QRegularExpression startTag(
        uR"x(<field:([A-Za-z0-9_]+)((?:\s+[A-Za-z_]+\s*=\s*(?:"[^"]*"|'[^']*'))*)\s*/?>)x"_s);
    static const QRegularExpression attribute(uR"x(([A-Za-z_]+)\s*=\s*(?:"([^"]*)"|'([^']*)'))x"_s);
    QList<SiteField> fields;
    UniqueNames names; // a field named twice is the first one
    int read = 0;
    for (const QRegularExpressionMatch& tag : startTag.globalMatch(fieldset)) {
        // read counts every parsed tag, duplicates included, so a repeated name is never reported
        // as unread.
        ++read;
        SiteField field;
        field.name = tag.captured(1);
        for (const QRegularExpressionMatch& pair : attribute.globalMatch(tag.capturedView(2))) {
            const QString value = pair.hasCaptured(2) ? pair.captured(2) : pair.captured(3);
            if (pair.capturedView(1) == u"itemname")
                field.itemName = value.trimmed();
            else if (pair.capturedView(1) == u"type")
                field.type = value.trimmed();
        }
        if (names.add(field.name))
            fields.append(field);
    }
    if (unread)
        *unread = std::max(0, int(fieldset.count(u"<field:"_s)) - read);
    return fields;
}
