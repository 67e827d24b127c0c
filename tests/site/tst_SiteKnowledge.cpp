/*
 * Tests reading a DedeCMS site's models, categories, flags, settings, functions and tags from a
 * copied fixture folder and from a private MariaDB server, and the use of that knowledge by the
 * template checker and the command-line tool. initTestCase starts the server from site.sql, copies
 * the site once into m_folder, points its data/common.inc.php at the server and records checksums
 * of every table. Tests that alter files or connection settings work on their own temporary
 * copies. SilentSocket stands in for a server that accepts connections but never replies. QTest
 * runs slots in their declared order, so the query-log check and the checksum comparison come
 * after every read.
 */
#include "dedecms/TemplateChecker.h"
#include "site/SiteFiles.h"
#include "site/SiteReader.h"
#include "tests/support/PrivateMariaDb.h"
#include "tests/support/RunQuarnel.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <cstring>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Written into every generated common.inc.php; several tests check that this value never shows up
// in a summary or in program output.
const QString kPassword = u"S3cret-pw"_s;

// The values written into common.inc.php. Only host has no default, so a brace list holding one
// string sets just the host.
struct Connection
{
    QString host;
    QString database = u"dedecms"_s;
    QString user = u"dede"_s;
    QString password = kPassword;
    QString prefix = u"dede_"_s;
};

// A failing QVERIFY2 returns from this helper only, not from the calling test, so the caller goes
// on after a failed open.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly | QIODevice::Truncate), qPrintable(path));
    file.write(bytes);
}

// Returns an empty array when the file cannot be opened.
QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The multi-argument arg replaces %1 to %5 in a single pass, so a value that contains "%2" is not
// substituted a second time.
void writeCommonInc(const QString& root, const Connection& connection)
{
    writeFile(root + u"/data/common.inc.php"_s,
              u"<?php\n$cfg_dbhost = '%1';\n$cfg_dbname = '%2';\n$cfg_dbuser = '%3';\n"
              u"$cfg_dbpwd = '%4';\n$cfg_dbprefix = '%5';\n$cfg_db_language = 'utf8';\n"_s
                  .arg(connection.host, connection.database, connection.user, connection.password,
                       connection.prefix)
                  .toUtf8());
}

QString copySite(const QTemporaryDir& into)
{
    return copySiteFolder(QStringLiteral(QUARNEL_FIXTURES "/site"), into.path());
}

// Turns each field into "name=itemName/type", so whole field lists compare as one QStringList and
// a failure shows them readably.
QStringList fieldNames(const QList<SiteField>& fields)
{
    QStringList names;
    for (const SiteField& field : fields)
        names.append(field.name + u'=' + field.itemName + u'/' + field.type);
    return names;
}

// A Unix socket that accepts connections (the kernel does, from its backlog) and never says a
// word: a database server that hangs.
class SilentSocket
{
public:
    // The path must fit sun_path with room for the terminating NUL that the zeroed address
    // supplies. A path that is too long leaves m_fd at -1, so listening() reports false.
    explicit SilentSocket(const QString& path) : m_path(QFile::encodeName(path))
    {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        if (size_t(m_path.size()) >= sizeof address.sun_path)
            return;
        std::memcpy(address.sun_path, m_path.constData(), m_path.size());
        // SOCK_CLOEXEC closes the descriptor on exec, so programs started by the tests do not
        // inherit the listener.
        m_fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        // With a backlog of 16 the kernel completes that many connects without accept, so a client
        // is connected and then waits for a greeting that never comes.
        if (m_fd >= 0 && (bind(m_fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
                          listen(m_fd, 16) != 0)) {
            close(m_fd);
            m_fd = -1;
        }
    }
    // m_fd is only non-negative after bind and listen both worked, so only a socket file this
    // object created is unlinked.
    ~SilentSocket()
    {
        if (m_fd >= 0) {
            close(m_fd);
            unlink(m_path.constData());
        }
    }
    bool listening() const { return m_fd >= 0; }

private:
    QByteArray m_path;
    int m_fd = -1;
};

// True when any line contains text as a substring; problem lists are matched this way, not line
// for line.
bool anyContains(const QStringList& lines, const QString& text)
{
    return std::any_of(lines.begin(), lines.end(),
                       [&](const QString& line) { return line.contains(text); });
}

// Each value names one sabotage of a fresh site copy that badFilesAreReportedNotFollowed sets up
// before reading it.
enum class BadFile
{
    HugeCommonInc,
    FifoSettings,
    TaglibLoop,
    FunctionsLoop,
    InvalidBytes,
    GbkCategoryName,
    OddQuoting,
    UndecodableTagName,
    DeepCategoryChain,
};

} // namespace

// Both enums are used as QTest column types, so they need metatype registration.
Q_DECLARE_METATYPE(BadFile)
Q_DECLARE_METATYPE(DatabaseReport::Outcome)

class tst_SiteKnowledge : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void databaseSettingsFromCommonInc_data();
    void databaseSettingsFromCommonInc();
    void fieldsetKeepsWhatItCanRead();
    void phpScannersSkipCommentsAndStrings();
    void findsTheSiteRoot_data();
    void findsTheSiteRoot();
    void badFilesAreReportedNotFollowed_data();
    void badFilesAreReportedNotFollowed();

    void readsTheSiteFromFilesAndDatabase();
    void readsTheSameFromGbkTables();
    void answersQuestionsAboutTheSite();
    void filesAloneWithoutTheDatabase();
    void databaseFailuresSayWhy_data();
    void databaseFailuresSayWhy();
    void siteInfoCommand_data();
    void siteInfoCommand();
    void checksAgainstTheSite_data();
    void checksAgainstTheSite();
    void siteFlagsReplaceTheStockOnes();
    void checkCommandFindsTheSite_data();
    void checkCommandFindsTheSite();
    void checkGoesOnWhenTheDatabaseFails_data();
    void checkGoesOnWhenTheDatabaseFails();
    void sendsOnlySelectStatements();
    void databaseIsUnchanged(); // last: after every read above

private:
    // Only the host is set, from the private server's socket path; database, user, password and
    // prefix keep Connection's defaults.
    Connection reachable() const { return {u"localhost:"_s + m_server->socketPath()}; }
    QString tableChecksums() const;
    // Reads a fresh copy configured with connection, leaving m_root's settings untouched; the
    // timeout is the database wait in seconds.
    SiteKnowledge readWith(const Connection& connection, int timeoutSeconds = 3);

    std::unique_ptr<PrivateMariaDb> m_server;
    QTemporaryDir m_folder;
    QString m_root;
    QString m_checksumsBefore;
};

// The server must be up before reachable() can name its socket. The checksums are taken once the
// data is loaded, and the dede_arctype check shows the table listing actually worked.
void tst_SiteKnowledge::initTestCase()
{
    QVERIFY(m_folder.isValid());
    m_server = std::make_unique<PrivateMariaDb>(QStringLiteral(QUARNEL_SCRATCH));
    const QString failure = m_server->startWith(QStringLiteral(QUARNEL_FIXTURES "/site.sql"));
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    m_root = copySite(m_folder);
    writeCommonInc(m_root, reachable());
    m_checksumsBefore = tableChecksums();
    QVERIFY(m_checksumsBefore.contains(u"dede_arctype"_s));
}

// Stopping the server is expected to remove its scratch folder, and the final check enforces that.
void tst_SiteKnowledge::cleanupTestCase()
{
    if (m_server)
        m_server->stop();
    QVERIFY(!QFileInfo::exists(QStringLiteral(QUARNEL_SCRATCH)));
}

// Prefixes every table name with "dedecms." through the "^" pattern, for example "CHECKSUM TABLE
// dedecms.a, dedecms.b EXTENDED;". The server's output is compared later as one whole text.
QString tst_SiteKnowledge::tableChecksums() const
{
    const QStringList tables =
        m_server->run(u"SHOW TABLES FROM dedecms;"_s).split(u'\n', Qt::SkipEmptyParts);
    return m_server->run(u"CHECKSUM TABLE %1 EXTENDED;"_s.arg(
        QStringList(tables)
            .replaceInStrings(QRegularExpression(u"^"_s), u"dedecms."_s)
            .join(u", "_s)));
}

// The copy lives in a QTemporaryDir that is removed when this returns, after readSite has finished
// with it.
SiteKnowledge tst_SiteKnowledge::readWith(const Connection& connection, int timeoutSeconds)
{
    QTemporaryDir folder;
    const QString root = copySite(folder);
    writeCommonInc(root, connection);
    SiteReadOptions options;
    options.databaseTimeoutSeconds = timeoutSeconds;
    return readSite(root, options);
}

// An empty problem expects a clean parse with the given place and password; otherwise only the
// problem text is checked.
void tst_SiteKnowledge::databaseSettingsFromCommonInc_data()
{
    QTest::addColumn<QString>("php");
    QTest::addColumn<QString>("place");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("problem");

    const QString rest = u"$cfg_dbname = 'd';\n$cfg_dbuser = 'u';\n"_s;
    QTest::newRow("as DedeCMS writes it")
        << u"<?php\n//数据库连接信息\n$cfg_dbhost = 'localhost';\n"_s + rest +
               u"$cfg_dbpwd = 'pw';\n$cfg_dbprefix = 'dede_';\n$cfg_db_language = 'utf8';\n"_s
        << u"localhost"_s << u"pw"_s << QString();
    // The place keeps host and port exactly as written.
    QTest::newRow("host and port") << u"<?php $cfg_dbhost = 'db.example.com:3307'; "_s + rest
                                   << u"db.example.com:3307"_s << QString() << QString();
    QTest::newRow("local socket")
        << u"<?php $cfg_dbhost = 'localhost:/run/mysqld/mysqld.sock'; "_s + rest
        << u"localhost:/run/mysqld/mysqld.sock"_s << QString() << QString();
    QTest::newRow("escapes in both quotings, the last assignment wins")
        << u"<?php $cfg_dbhost = \"old\"; $cfg_dbhost = \"new\"; "_s + rest +
               uR"x($cfg_dbpwd = 'it\'s \\ \n';)x"_s
        << u"new"_s << uR"x(it's \ \n)x"_s << QString();
    QTest::newRow("a commented-out assignment is not the site's")
        << u"<?php $cfg_dbhost = 'live';\n// $cfg_dbhost = 'old';\n/* $cfg_dbhost = 'older'; */\n# "
           u"$cfg_dbpwd = 'x';\n"_s +
               rest
        << u"live"_s << QString() << QString();
    QTest::newRow("a variable missing") << u"<?php $cfg_dbhost = 'localhost'; $cfg_dbuser = 'u';"_s
                                        << QString() << QString() << u"$cfg_dbname"_s;
    // A double-quoted value with a $ variable in it is reported as unreadable, not guessed at.
    QTest::newRow("a value PHP would compute")
        << u"<?php $cfg_dbhost = \"$host:3306\"; "_s + rest << QString() << QString()
        << u"$cfg_dbhost（写法读不懂）"_s;
    QTest::newRow("a port that is no number") << u"<?php $cfg_dbhost = 'localhost:abc'; "_s + rest
                                              << QString() << QString() << u"不是数字"_s;
    // Text with no assignments at all is reported by the first required variable it lacks.
    QTest::newRow("not PHP at all")
        << u"\x01\x02 binary junk"_s << QString() << QString() << u"$cfg_dbhost"_s;
}

void tst_SiteKnowledge::databaseSettingsFromCommonInc()
{
    QFETCH(QString, php);
    QFETCH(QString, place);
    QFETCH(QString, password);
    QFETCH(QString, problem);
    // databaseSettings works on the PHP text alone, with no file and no connection.
    const DatabaseSettings settings = databaseSettings(php);
    if (!problem.isEmpty()) {
        QVERIFY2(settings.problem.contains(problem), qPrintable(settings.problem));
        return;
    }
    // Every success row shares the rest string, so the database is always 'd'.
    QCOMPARE(settings.problem, QString());
    QCOMPARE(settings.place(), place);
    QCOMPARE(settings.password, password);
    QCOMPARE(settings.database, u"d"_s);
}

void tst_SiteKnowledge::fieldsetKeepsWhatItCanRead()
{
    // Starting at -1 shows that fieldsetFields really sets the count.
    int unread = -1;
    // The four entries are a full body field, one with an unterminated quote, a self-closing pic
    // field in single quotes and a second body. The expected result keeps the first body and pic
    // and counts one unread field, so the repeated body is dropped without being counted.
    const QList<SiteField> fields = fieldsetFields(
        u"<field:body itemname=\"文章内容\" autofield=\"0\"\ttype=\"htmltext\" islist=\"1\" "
        u"default=\"\"  maxlength=\"\" page=\"split\">\n</field:body>\n"
        u"<field:broken itemname=\"坏 & 掉 >\n</field:broken>\n"
        u"<field:pic itemname='图片' type='img' />\n"
        u"<field:body itemname=\"again\" type=\"text\"></field:body>"_s,
        &unread);
    QCOMPARE(fieldNames(fields), (QStringList{u"body=文章内容/htmltext"_s, u"pic=图片/img"_s}));
    QCOMPARE(unread, 1);
}

void tst_SiteKnowledge::phpScannersSkipCommentsAndStrings()
{
    const QString functions = QString::fromUtf8(
        readFile(QStringLiteral(QUARNEL_FIXTURES "/site/include/extend.func.php")));
    // The lists are compared in order, so the scanners must report names in the order the fixture
    // files give them.
    QCOMPARE(phpFunctions(functions),
             (QStringList{u"litimgurls"_s, u"ProductPrice"_s, u"GetTopName"_s}));
    QCOMPARE(autoloadedHelpers(QString::fromUtf8(
                 readFile(QStringLiteral(QUARNEL_FIXTURES "/site/data/helper.inc.php")))),
             (QStringList{u"charset"_s, u"site"_s}));
    QCOMPARE(tagAttributes(QString::fromUtf8(readFile(
                 QStringLiteral(QUARNEL_FIXTURES "/site/include/taglib/productlist.lib.php")))),
             (QStringList{u"row"_s, u"titlelen"_s, u"typeid"_s, u"orderby"_s, u"minprice"_s}));
}

// Starts are relative to m_root. A template that does not exist yet still leads to the root
// through its folders, while ".." starts above the site and finds nothing.
void tst_SiteKnowledge::findsTheSiteRoot_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<bool>("found");
    QTest::newRow("a template") << u"templets/default/list_product.htm"_s << true;
    QTest::newRow("a template that does not exist yet") << u"templets/default/new.htm"_s << true;
    QTest::newRow("the templates folder") << u"templets"_s << true;
    QTest::newRow("the root itself") << QString() << true;
    QTest::newRow("above the site") << u".."_s << false;
}

void tst_SiteKnowledge::findsTheSiteRoot()
{
    QFETCH(QString, start);
    QFETCH(bool, found);
    // An empty start gives m_root plus a trailing slash, which must still find m_root itself.
    QCOMPARE(findSiteRoot(m_root + u'/' + start), found ? m_root : QString());
}

// Rows with an empty problem check only how the read goes on after the sabotage.
void tst_SiteKnowledge::badFilesAreReportedNotFollowed_data()
{
    QTest::addColumn<BadFile>("bad");
    QTest::addColumn<QString>("problem");
    QTest::newRow("100 MB data/common.inc.php")
        << BadFile::HugeCommonInc << u"data/common.inc.php: 文件太大（100 MB）"_s;
    QTest::newRow("a FIFO for the settings")
        << BadFile::FifoSettings << u"data/config.cache.inc.php: 不是普通文件"_s;
    QTest::newRow("include/taglib a symlink to itself") << BadFile::TaglibLoop << QString();
    QTest::newRow("extend.func.php in a symlink loop")
        << BadFile::FunctionsLoop << u"include/extend.func.php: "_s;
    QTest::newRow("bytes neither UTF-8 nor GBK")
        << BadFile::InvalidBytes << u"include/extend.func.php: 有既不是 UTF-8 也不是 GBK 的字节"_s;
    QTest::newRow("a category named in GBK") << BadFile::GbkCategoryName << QString();
    QTest::newRow("odd quoting in data/common.inc.php")
        << BadFile::OddQuoting << u"data/common.inc.php: 缺少 $cfg_dbpwd（写法读不懂）"_s;
    QTest::newRow("100,000 categories in one chain") << BadFile::DeepCategoryChain << QString();
    QTest::newRow("a tag file named in bytes that are not UTF-8")
        << BadFile::UndecodableTagName << u"文件名不是有效的 UTF-8"_s;
}

// Each row sabotages its own copy, leaving m_root as the other tests expect it.
void tst_SiteKnowledge::badFilesAreReportedNotFollowed()
{
    QFETCH(BadFile, bad);
    QFETCH(QString, problem);
    QTemporaryDir folder;
    const QString root = copySite(folder);
    writeCommonInc(root, reachable());
    QByteArray undecodable;
    // Runs on every exit, including a failed QVERIFY. It is declared after folder, so it runs
    // before the temporary folder is deleted.
    const auto removeUndecodable = qScopeGuard([&undecodable] {
        if (!undecodable.isEmpty())
            unlink(undecodable.constData());
    });
    switch (bad) {
    case BadFile::HugeCommonInc: {
        QFile huge(root + u"/data/common.inc.php"_s);
        // Extending the file to 100 MiB keeps its short valid start and pads it with zero bytes.
        QVERIFY(huge.open(QIODevice::ReadWrite) && huge.resize(qint64(100) * 1024 * 1024));
        break;
    }
    case BadFile::FifoSettings: {
        const QString path = root + u"/data/config.cache.inc.php"_s;
        // Opening a FIFO for reading blocks until a writer appears, so the reader has to notice it
        // is not a regular file; the 10-second limit below catches a hang.
        QFile::remove(path);
        QCOMPARE(mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        break;
    }
    case BadFile::TaglibLoop:
        QVERIFY(QDir(root + u"/include/taglib"_s).removeRecursively());
        // The symlink is resolved relative to include/, so include/taglib points at itself and
        // every lookup through it loops.
        QCOMPARE(symlink("taglib", QFile::encodeName(root + u"/include/taglib"_s).constData()), 0);
        break;
    case BadFile::FunctionsLoop:
        QFile::remove(root + u"/include/extend.func.php"_s);
        // extend.func.php points to a.php and a.php points back to it, forming a two-link loop.
        QCOMPARE(
            symlink("a.php", QFile::encodeName(root + u"/include/extend.func.php"_s).constData()),
            0);
        QCOMPARE(
            symlink("extend.func.php", QFile::encodeName(root + u"/include/a.php"_s).constData()),
            0);
        break;
    case BadFile::InvalidBytes:
        // The file stays readable around the bad bytes, so the function defined after them is
        // still expected.
        writeFile(root + u"/include/extend.func.php"_s,
                  "<?php\n// \xff\xfe\xff not text\nfunction stillRead() {}\n");
        break;
    case BadFile::GbkCategoryName:
        // 新闻 in GBK, base64.
        writeFile(root + u"/data/cache/inc_catalog_base.inc"_s,
                  "<?php\n$cfg_Cs[9]=array(0,1,0,'0MLOxQ==');\n$cfg_Cs[10]=array(9,1,0,'/w==');"
                  "\n$cfg_Cs[11]=array(9,1,0,\"x\");\n");
        break;
    case BadFile::OddQuoting:
        // A heredoc password is not understood, so the variable is reported missing and no
        // connection is tried.
        writeFile(root + u"/data/common.inc.php"_s,
                  "<?php\n$cfg_dbhost = 'localhost';\n$cfg_dbname = 'dedecms';\n"
                  "$cfg_dbuser = 'dede';\n$cfg_dbpwd = <<<EOT\nS3cret-pw\nEOT;\n");
        break;
    case BadFile::DeepCategoryChain: {
        // Each id's parent is the id before it, and id 1 hangs from 0, giving a single chain
        // 100,000 deep.
        QByteArray cache = "<?php\n";
        for (int id = 1; id <= 100000; ++id)
            cache += "$cfg_Cs[" + QByteArray::number(id) + "]=array(" + QByteArray::number(id - 1) +
                     ",1,0,'5qCP');\n";
        writeFile(root + u"/data/cache/inc_catalog_base.inc"_s, cache);
        break;
    }
    case BadFile::UndecodableTagName: {
        // Qt cannot name it either: removed here, not by the temporary folder.
        undecodable = QFile::encodeName(root) + "/include/taglib/\xff\xfe.lib.php";
        const int fd = open(undecodable.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        QVERIFY(fd >= 0);
        close(fd);
        break;
    }
    }

    // Every sabotage must be read within 10 seconds; a loop, a FIFO or a deep chain must not hang
    // the read.
    QElapsedTimer clock;
    clock.start();
    const SiteKnowledge site = readSite(root);
    QVERIFY(clock.elapsed() < 10000);
    if (!problem.isEmpty())
        QVERIFY2(anyContains(site.problems, problem), qPrintable(site.problems.join(u'\n')));

    switch (bad) {
    case BadFile::HugeCommonInc:
    case BadFile::OddQuoting:
        // No connection is tried with half-read settings.
        QCOMPARE(site.database.outcome, DatabaseReport::NotConfigured);
        // Without the database, the models are exactly DedeCMS's stock ones.
        QCOMPARE(site.models.size(), stockModels().size());
        break;
    case BadFile::FifoSettings:
        // The FIFO settings file is skipped, yet the database is still reached, and the settings
        // come from its dede_sysconfig table.
        QCOMPARE(site.database.outcome, DatabaseReport::Reached);
        QCOMPARE(site.settingsFrom.value(0).name, u"dede_sysconfig"_s);
        break;
    case BadFile::TaglibLoop:
        // The looping taglib folder yields no tags, but the rest of the read, the database
        // included, goes on.
        QVERIFY(site.tags.isEmpty());
        QCOMPARE(site.database.outcome, DatabaseReport::Reached);
        break;
    case BadFile::FunctionsLoop:
        // litimgurls comes from the looped file, so it is missing, while site_phone is still read
        // from another function source.
        QVERIFY(!site.functions.contains(u"litimgurls"_s));
        QVERIFY(site.functions.contains(u"site_phone"_s));
        break;
    case BadFile::InvalidBytes:
        QVERIFY(site.functions.contains(u"stillRead"_s));
        break;
    case BadFile::UndecodableTagName:
        // The undecodable file adds nothing: the count is the same 2 tags the intact site has.
        QCOMPARE(site.tags.size(), 2);
        break;
    case BadFile::DeepCategoryChain: {
        // {false} turns off the database read, as in filesAloneWithoutTheDatabase, so these checks
        // see only what the files say.
        const SiteKnowledge files = readSite(root, {false});
        QCOMPARE(files.categories.size(), 100000);
        // The path of the deepest category must name every level of the chain, 100,000 in all.
        QCOMPARE(categoryPath(files, 100000).count(u'栏'), 100000);
        const QuarnelRun run = runQuarnel({u"--site-info"_s, u"--no-database"_s, root});
        QCOMPARE(run.exitCode, 0);
        // Indented no deeper than 16 levels.
        QVERIFY(
            run.outText().contains(u'\n' + QString(34, u' ') + u"100000 栏（普通文章，列表）\n"_s));
        break;
    }
    case BadFile::GbkCategoryName: {
        const SiteKnowledge files = readSite(root, {false});
        // Entry 11 is dropped, leaving 9 and 10; entry 10 stays with an empty name.
        QCOMPARE(files.categories.size(), 2);
        QCOMPARE(categoryPath(files, 9), u"新闻"_s);
        QCOMPARE(files.category(10)->name, QString());
        QVERIFY(anyContains(files.problems, u"1 个栏目名既不是 UTF-8 也不是 GBK"_s));
        QVERIFY(anyContains(files.problems, u"1 个栏目的写法读不懂"_s));
        break;
    }
    }
}

void tst_SiteKnowledge::readsTheSiteFromFilesAndDatabase()
{
    // The default options read the database too, and the private server is reachable.
    const SiteKnowledge site = readSite(m_root);
    QCOMPARE(site.database.outcome, DatabaseReport::Reached);
    QCOMPARE(site.root, m_root);

    // Each model's own fields, as its fieldset names them, and those list pages select.
    QList<int> ids;
    for (const SiteModel& model : site.models)
        ids.append(model.id);
    // Stock and site models together, ordered by id, negative ids included.
    QCOMPARE(ids, (QList<int>{-8, -1, 1, 2, 3, 6, 17}));
    const SiteModel* product = site.model(17);
    QVERIFY(product);
    QCOMPARE(product->name, u"产品"_s);
    QCOMPARE(product->addonTable, u"dede_addonproduct"_s);
    QCOMPARE(fieldNames(product->fields),
             (QStringList{u"model=型号/text"_s, u"price=价格/float"_s, u"photo=产品图片/img"_s}));
    QCOMPARE(product->listFields, (QStringList{u"model"_s, u"price"_s}));
    // Each model keeps only its own fieldset fields, ordered as its fieldset gives them.
    QCOMPARE(fieldNames(site.model(1)->fields), QStringList{u"body=文章内容/htmltext"_s});
    QCOMPARE(fieldNames(site.model(2)->fields),
             (QStringList{u"pagestyle=页面风格/number"_s, u"imgurls=图片集/img"_s,
                          u"body=图集内容/htmltext"_s}));
    QCOMPARE(site.model(-8)->listFields, QStringList{u"nativeplace"_s});
    QVERIFY(anyContains(site.problems, u"dede_channeltype: 模型的 fieldset 中有 1 个字段"_s));

    const SiteCategory* company = site.category(2);
    QVERIFY(company);
    QCOMPARE(company->parentId, 1);
    QCOMPARE(company->listTemplate, u"{style}/list_article.htm"_s);
    QVERIFY(site.category(3)->hidden);
    QCOMPARE(site.category(5)->kind, int(SiteCategory::Link));
    QCOMPARE(site.categories.size(), 6);

    // Flags come from the database table, as flagsFrom shows below.
    QCOMPARE(site.flags.size(), 8);
    QCOMPARE(site.flag(u"j"_s)->name, u"跳转"_s);
    QCOMPARE(site.setting(u"cfg_webname"_s)->description, u"网站名称"_s);

    QCOMPARE(site.functions, (QStringList{u"litimgurls"_s, u"ProductPrice"_s, u"GetTopName"_s,
                                          u"utf82gb"_s, u"site_phone"_s}));
    QCOMPARE(site.tags.size(), 2);
    QCOMPARE(site.tag(u"phone"_s)->attributes, QStringList{u"format"_s});
    QVERIFY(!site.tag(u"img"_s)); // a field-type handler, not a tag

    QCOMPARE(site.modelsFrom.value(0).name, u"dede_channeltype"_s);
    QCOMPARE(site.categoriesFrom.value(0).name, u"dede_arctype"_s);
    QCOMPARE(site.flagsFrom.value(0).kind, FactOrigin::Table);
    QCOMPARE(site.tagsFrom.value(0).name, u"include/taglib/"_s);
    // Functions are gathered from three sources, which is why site_phone appears beside the
    // extend.func.php functions.
    QCOMPARE(site.functionsFrom.size(), 3);
}

void tst_SiteKnowledge::readsTheSameFromGbkTables()
{
    // Same server and database, but reading the gbk_ tables; the expected names match the dede_
    // ones, so GBK text has to be decoded to the same strings.
    Connection gbk = reachable();
    gbk.prefix = u"gbk_"_s;
    const SiteKnowledge site = readWith(gbk);
    QCOMPARE(site.database.outcome, DatabaseReport::Reached);
    QCOMPARE(site.modelsFrom.value(0).name, u"gbk_channeltype"_s);
    QCOMPARE(fieldNames(site.model(17)->fields),
             (QStringList{u"model=型号/text"_s, u"price=价格/float"_s, u"photo=产品图片/img"_s}));
    QCOMPARE(categoryPath(site, 6), u"产品展示 › 工业产品"_s);
    QCOMPARE(site.flag(u"h"_s)->name, u"头条"_s);
    QCOMPARE(site.setting(u"cfg_webname"_s)->description, u"网站名称"_s);
}

void tst_SiteKnowledge::answersQuestionsAboutTheSite()
{
    const SiteKnowledge site = readSite(m_root);
    QCOMPARE(categoryPath(site, 2), u"新闻中心 › 公司动态"_s);
    QCOMPARE(categoryPath(site, 6), u"产品展示 › 工业产品"_s);
    // An id with no category gives an empty path, not an error.
    QCOMPARE(categoryPath(site, 99), QString());
    const QString templates = m_root + u"/templets/default/"_s;
    QCOMPARE(modelsServedBy(site, templates + u"list_product.htm"_s), QList<int>{17});
    QCOMPARE(modelsServedBy(site, templates + u"list_article.htm"_s), QList<int>{1});
    QCOMPARE(modelsServedBy(site, templates + u"unused.htm"_s), QList<int>{});
    // A file with the same name outside the site's templates folder serves no model.
    QCOMPARE(modelsServedBy(site, u"/elsewhere/list_product.htm"_s), QList<int>{});

    QList<int> categoryIds;
    for (const SiteCategory& category : site.categories)
        categoryIds.append(category.id);
    // The category ids are 1 to 6, so the two nearest to 9 are 6 (3 away) and 5 (4 away).
    QCOMPARE(closestIds(9, categoryIds, 2), (QList<int>{6, 5}));
    // One edit, the missing "a", separates the typo from cfg_webname; the other names are too far
    // off.
    QCOMPARE(closestNames(u"cfg_webnme"_s, {u"cfg_webname"_s, u"cfg_hotline"_s, u"cfg_cmspath"_s}),
             QStringList{u"cfg_webname"_s});
    QCOMPARE(closestNames(u"zzzz"_s, {u"cfg_webname"_s}), QStringList{});
    // Within the edits "did you mean" allows (two, one for a short name), closest first; a
    // name four edits off is not offered, though it shares most of its letters.
    const QStringList settings{u"cfg_webname"_s, u"cfg_webnam"_s, u"cfg_title"_s, u"cfg_a"_s};
    // cfg_webname is one edit away and cfg_webnam two, so both are offered, nearer first.
    QCOMPARE(closestNames(u"cfg_webnme"_s, settings),
             (QStringList{u"cfg_webname"_s, u"cfg_webnam"_s}));
    // Four substitutions separate cfg_webxxxx from cfg_webname, so nothing is offered.
    QCOMPARE(closestNames(u"cfg_webxxxx"_s, settings), QStringList{});
    // For the short name, cfg (one deletion) and cfga (one substitution) are kept in their given
    // order, while cf, two edits away, is left out.
    QCOMPARE(closestNames(u"cfgb"_s, {u"cfg"_s, u"cfga"_s, u"cf"_s}),
             (QStringList{u"cfg"_s, u"cfga"_s}));

    // A parent loop in a hand-edited table ends the path instead of hanging; a template may
    // be named without {style}.
    SiteKnowledge edited = site;
    // Points the first category's parent at category 2. The path of 2 must stop, still reading the
    // same two names.
    edited.categories[0].parentId = 2;
    QCOMPARE(categoryPath(edited, 2), u"新闻中心 › 公司动态"_s);
    edited.categories[1].listTemplate = u"/default/list_product.htm"_s;
    // Rebuilds the lookups after the direct edits, before modelsServedBy reads them again.
    edited.index();
    QCOMPARE(modelsServedBy(edited, templates + u"list_product.htm"_s), (QList<int>{1, 17}));
}

void tst_SiteKnowledge::filesAloneWithoutTheDatabase()
{
    // With the database skipped, categories come from the catalog cache file and the models are
    // stock.
    const SiteKnowledge site = readSite(m_root, {false});
    QCOMPARE(site.database.outcome, DatabaseReport::Skipped);
    QCOMPARE(site.categoriesFrom.value(0).name, u"data/cache/inc_catalog_base.inc"_s);
    QCOMPARE(categoryPath(site, 2), u"新闻中心 › 公司动态"_s);
    QCOMPARE(site.category(4)->modelId, 17);
    QCOMPARE(site.modelsFrom.value(0).kind, FactOrigin::Stock);
    QCOMPARE(site.settingsFrom.value(0).name, u"data/config.cache.inc.php"_s);
    QVERIFY(site.setting(u"cfg_hotline"_s));
    // The database password in the settings file is not offered as a setting.
    QVERIFY(!site.setting(u"cfg_dbpwd"_s));
    QCOMPARE(site.style, u"default"_s);
    QCOMPARE(site.templatesFolder, u"/templets"_s);
}

void tst_SiteKnowledge::databaseFailuresSayWhy_data()
{
    QTest::addColumn<QString>("host");
    QTest::addColumn<QString>("database");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<DatabaseReport::Outcome>("outcome");
    QTest::addColumn<QString>("line");

    // Rows name {socket} or {silent}; the test swaps in the private server's socket or the
    // SilentSocket path.
    const QString socket = u"{socket}"_s;
    QTest::newRow("no server at the socket")
        << u"localhost:/nonexistent/mysqld.sock"_s << u"dedecms"_s << kPassword << u"dede_"_s
        << DatabaseReport::Refused << u"连不上数据库"_s;
    // Nothing listens on loopback port 1, so the connection is refused.
    QTest::newRow("nothing listens on the port")
        << u"127.0.0.1:1"_s << u"dedecms"_s << kPassword << u"dede_"_s << DatabaseReport::Refused
        << u"连不上数据库"_s;
    QTest::newRow("wrong password") << socket << u"dedecms"_s << u"wrong"_s << u"dede_"_s
                                    << DatabaseReport::WrongPassword << u"用户名或密码不对"_s;
    QTest::newRow("unknown database")
        << socket << u"nosuchsite"_s << kPassword << u"dede_"_s << DatabaseReport::UnknownDatabase
        << u"没有名为 nosuchsite 的数据库"_s;
    QTest::newRow("a server that never answers")
        << u"{silent}"_s << u"dedecms"_s << kPassword << u"dede_"_s << DatabaseReport::TimedOut
        << u"没有应答，已超时"_s;
    // The prefix must be rejected before any statement is built from it; sendsOnlySelectStatements
    // later checks that the log never saw DROP TABLE.
    QTest::newRow("a prefix with SQL in it")
        << socket << u"dedecms"_s << kPassword << u"dede_arctype; DROP TABLE dede_arcatt; -- "_s
        << DatabaseReport::UnsafePrefix << u"只能由字母、数字和下划线组成"_s;
    // The mojibake_ tables can be reached but yield unreadable names, so the outcome is a partial
    // read and not a failure.
    QTest::newRow("an old site's names kept as GBK bytes in latin1")
        << socket << u"dedecms"_s << kPassword << u"mojibake_"_s << DatabaseReport::PartlyRead
        << u"有表读不出：mojibake_channeltype（"_s;
    QTest::newRow("a database without the site's tables")
        << socket << u"emptysite"_s << kPassword << u"dede_"_s << DatabaseReport::PartlyRead
        << u"有表读不出：dede_channeltype（"_s;
}

void tst_SiteKnowledge::databaseFailuresSayWhy()
{
    QFETCH(QString, host);
    QFETCH(QString, database);
    QFETCH(QString, password);
    QFETCH(QString, prefix);
    QFETCH(DatabaseReport::Outcome, outcome);
    QFETCH(QString, line);

    const QString silentSocket = m_folder.path() + u"/silent.sock"_s;
    // A silent listener is made for every row, even when the row does not use it.
    const SilentSocket silent(silentSocket);
    QVERIFY(silent.listening());
    host.replace(u"{socket}"_s, reachable().host)
        .replace(u"{silent}"_s, u"localhost:"_s + silentSocket);

    QElapsedTimer clock;
    clock.start();
    // With a 1-second database timeout, even the silent server has to be given up within the
    // 5-second bound.
    const SiteKnowledge site = readWith({host, database, u"dede"_s, password, prefix}, 1);
    QVERIFY2(clock.elapsed() < 5000, qPrintable(QString::number(clock.elapsed())));
    QCOMPARE(site.database.outcome, outcome);
    const QString summary = site.database.summary();
    QVERIFY2(summary.contains(line), qPrintable(summary));
    // The password must not appear in the summary; only the "wrong" row is let off.
    QVERIFY(!summary.contains(password) || password == u"wrong");
    // The flag table is read, but its garbled names come back empty and are reported.
    if (prefix == u"mojibake_") {
        QCOMPARE(site.flagsFrom.value(0).name, u"mojibake_arcatt"_s);
        QCOMPARE(site.flag(u"h"_s)->name, QString());
        QVERIFY(anyContains(site.problems, u"mojibake_arcatt: 中文名称读出来是乱码"_s));
    }
    // What the files said is still there.
    QCOMPARE(categoryPath(site, 2), u"新闻中心 › 公司动态"_s);
    // Functions come from the files, so they survive any database failure.
    QVERIFY(site.functions.contains(u"litimgurls"_s));
}

void tst_SiteKnowledge::siteInfoCommand_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QStringList>("shown");

    // Fragments that must appear somewhere in stdout or stderr. {root} is the shared site and
    // {socket} the silent socket path.
    const QStringList fullSite{
        u"站点根目录：{root}\n"_s,
        u"数据库：已读取数据库 dedecms"_s,
        u"  模型：数据库表 dede_channeltype\n"_s,
        u"  17 产品（product，附加表 dede_addonproduct）\n"
        u"    model 型号 text（列表页可用）\n"
        u"    price 价格 float（列表页可用）\n"
        u"    photo 产品图片 img\n"_s,
        u"  1 新闻中心（普通文章，封面） 模板：封面 {style}/index_article.htm，文档 "
        u"{style}/article_article.htm\n"
        u"    2 公司动态（普通文章，列表） 模板：列表 {style}/list_article.htm，文档 "
        u"{style}/article_article.htm\n"
        u"    3 行业新闻（普通文章，列表，隐藏）"_s,
        u"  4 产品展示（产品，列表）"_s,
        u"    6 工业产品（产品，列表）"_s,
        u"  cfg_webname 网站名称\n"_s,
        u"  j 跳转\n"_s,
        u"函数（5 个）：litimgurls, ProductPrice, GetTopName, utf82gb, site_phone\n"_s,
        u"  productlist（row, titlelen, typeid, orderby, minprice）\n"_s,
    };
    // With no folder named, the site is found upward from the working folder, templets/default.
    QTest::newRow("inside the site, no folder named")
        << QStringList{u"--site-info"_s} << 0 << fullSite;
    QTest::newRow("from a template's folder")
        << QStringList{u"--site-info"_s, u"{root}/templets/default"_s} << 0 << fullSite;
    QTest::newRow("from a template file")
        << QStringList{u"--site-info"_s, u"{root}/templets/default/list_product.htm"_s} << 0
        << fullSite;
    QTest::newRow("the files alone")
        << QStringList{u"--no-database"_s, u"--site-info"_s, u"{root}"_s} << 0
        << QStringList{u"数据库：没有读取数据库（--no-database）\n"_s,
                       u"  模型：DedeCMS 自带（站点没有给出）\n"_s,
                       u"  栏目：文件 data/cache/inc_catalog_base.inc\n"_s,
                       u"  1 新闻中心（普通文章，封面）\n    2 公司动态（普通文章，列表）\n"_s,
                       u"  4 产品展示（模型 17，列表）\n"_s};
    // A separate copy whose settings point at a silent socket: the command must report the timeout
    // and still list the categories from the cache file.
    QTest::newRow("a database that never answers")
        << QStringList{u"--site-info"_s, u"{silent}"_s} << 0
        << QStringList{u"数据库：数据库 dedecms（localhost:{socket}，用户 dede）没有应答，已超时"_s,
                       u"  栏目：文件 data/cache/inc_catalog_base.inc\n"_s};
    // No site gives exit code 1, and a second folder argument gives 2.
    QTest::newRow("no site") << QStringList{u"--site-info"_s, u"/"_s} << 1
                             << QStringList{u"no DedeCMS site at or above /"_s};
    QTest::newRow("two folders") << QStringList{u"--site-info"_s, u"/"_s, u"/tmp"_s} << 2
                                 << QStringList{u"one folder at most"_s};
}

void tst_SiteKnowledge::siteInfoCommand()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QStringList, shown);

    // The silent site gets its own temporary copy, so m_root keeps pointing at the real server.
    QTemporaryDir silentSite;
    const QString silentRoot = copySite(silentSite);
    const QString silentSocket = silentSite.path() + u"/silent.sock"_s;
    const SilentSocket silent(silentSocket);
    QVERIFY(silent.listening());
    writeCommonInc(silentRoot, {u"localhost:"_s + silentSocket});

    arguments.replaceInStrings(u"{root}"_s, m_root).replaceInStrings(u"{silent}"_s, silentRoot);
    // Run from the templates' folder, as a user working on them would.
    const QuarnelRun run =
        runQuarnel(arguments, {}, u"cd '%1/templets/default' && exec \"$0\" \"$@\""_s.arg(m_root));
    QCOMPARE(run.exitStatus, QProcess::NormalExit);
    QCOMPARE(run.exitCode, exitCode);
    const QString all = run.outText() + run.errText();
    // Each fragment is copied so its placeholders can be replaced before it is searched for.
    for (QString text : shown) {
        text.replace(u"{root}"_s, m_root).replace(u"{socket}"_s, silentSocket);
        QVERIFY2(all.contains(text), qPrintable(u"no \"%1\" in:\n%2"_s.arg(text, all)));
    }
    // Neither the database password nor the secret value of a setting may be printed.
    QVERIFY(!all.contains(kPassword));
    QVERIFY(!all.contains(u"kDq8ShWb3xLm"_s)); // a setting's secret value
}

// The codes found in `text` as the file `file` of the site below templets/default/, and
// their messages.
std::pair<QStringList, QString> checkedWith(const SiteKnowledge* site, const QString& root,
                                            const QString& file, const QByteArray& text)
{
    // A null site means the checker uses only its stock knowledge. The file name decides which
    // models the template serves.
    CheckOptions options;
    options.site = site;
    options.fileName = root + u"/templets/default/"_s + file;
    QStringList codes;
    QString messages;
    for (const Diagnostic& diagnostic :
         checkTemplate(text, TemplateEncoding::Utf8, options).diagnostics) {
        codes.append(QString::fromUtf8(diagnostic.code));
        messages += diagnostic.message + u'\n';
    }
    return {codes, messages};
}

void tst_SiteKnowledge::checksAgainstTheSite_data()
{
    QTest::addColumn<bool>("withSite");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QStringList>("codes");
    QTest::addColumn<QString>("message");

    const QString list = u"list_product.htm"_s;
    const QString article = u"article_product.htm"_s;
    const QString index = u"index.htm"_s;
    // Fields: the models the template serves (list_product.htm: categories 4 and 6, model 17).
    QTest::newRow("a list page's fields of the site's model")
        << true << list << "{dede:list}[field:title/][field:model/][field:price/]{/dede:list}"_ba
        << QStringList() << QString();
    // photo is a field of model 17 but not one of its list fields, hence the "list pages do not
    // take it" message.
    QTest::newRow("a field list pages do not select")
        << true << list << "{dede:list}[field:photo/]{/dede:list}"_ba
        << QStringList{u"unknown-field"_s}
        << u"不提供字段 [field:photo/]，这里输出为空。它是站点模型的字段，但列表页不取它"_s;
    QTest::newRow("a misspelt field, the model's named")
        << true << list << "{dede:list}[field:prise/]{/dede:list}"_ba
        << QStringList{u"unknown-field"_s} << u"是否想写 [field:price/]"_s;
    QTest::newRow("without the site, model fields are not judged")
        << false << list << "{dede:list}[field:photo/][field:prise/]{/dede:list}"_ba
        << QStringList() << QString();
    // No category uses list_other.htm, so the template serves no model and the misspelt field goes
    // unjudged.
    QTest::newRow("a template no category uses is not judged")
        << true << u"list_other.htm"_s << "{dede:list}[field:prise/]{/dede:list}"_ba
        << QStringList() << QString();
    QTest::newRow("a document page's fields of the site's model")
        << true << article << "{dede:field.title/}{dede:field.model/}{dede:field.photo/}"_ba
        << QStringList() << QString();
    QTest::newRow("a field the document's model lacks")
        << true << article << "{dede:field.colour/}"_ba << QStringList{u"not-on-page"_s}
        << u"没有字段 colour"_s;
    // channelid picks model 17 in index.htm, which serves no model by its own name.
    QTest::newRow("the model channelid names")
        << true << index
        << "{dede:arclistsg channelid='17'}[field:price/][field:prise/]{/dede:arclistsg}"_ba
        << QStringList{u"unknown-field"_s} << u"是否想写 [field:price/]"_s;
    // addfields: the model's extra table.
    QTest::newRow("addfields of the site's model")
        << true << index
        << "{dede:arclist channelid='17' addfields='model,price'}[field:model/]{/dede:arclist}"_ba
        << QStringList() << QString();
    QTest::newRow("addfields the model's table lacks")
        << true << index
        << "{dede:arclist channelid='17' addfields='model,weight'}{/dede:arclist}"_ba
        << QStringList{u"unknown-addfield"_s} << u"weight 不是频道模型 17 附加表的字段"_s;
    // Values against the site.
    QTest::newRow("a category of the site")
        << true << index << "{dede:arclist typeid='6'}{/dede:arclist}"_ba << QStringList()
        << QString();
    // The closest ids to 99 among 1 to 6 are 6, 5 and 4, named with their paths.
    QTest::newRow("no such category")
        << true << index << "{dede:arclist typeid='99'}{/dede:arclist}"_ba
        << QStringList{u"unknown-category"_s}
        << u"站点没有 id 为 99 的栏目：DedeCMS "
           u"按它查不到任何内容，这个标签输出为空。最接近的栏目：6 "
           u"产品展示 › 工业产品、5 关于我们、4 产品展示。"_s;
    QTest::newRow("no such category in a list of them")
        << true << index << "{dede:arclist typeid='2,99'}{/dede:arclist}"_ba
        << QStringList{u"unknown-category"_s} << u"typeid 里的这一项不起作用"_s;
    QTest::newRow("without the site, any category")
        << false << index << "{dede:arclist typeid='99' channelid='4'}{/dede:arclist}"_ba
        << QStringList() << QString();
    QTest::newRow("a model of the site")
        << true << index << "{dede:arclist channelid='-8'}{/dede:arclist}"_ba << QStringList()
        << QString();
    // 4 is a category id, not a model id, and the message lists all seven of the site's models.
    QTest::newRow("no such model")
        << true << index << "{dede:arclist channelid='4'}{/dede:arclist}"_ba
        << QStringList{u"unknown-model"_s}
        << u"站点没有 id 为 4 的频道模型：DedeCMS "
           u"按它查不到任何文档，这个标签输出为空。站点的模型有：-8 "
           u"分类信息、-1 专题、1 普通文章、2 图片集、3 软件、6 商品、17 产品。"_s;
    QTest::newRow("flags of the site")
        << true << index << "{dede:arclist flag='h,c'}{/dede:arclist}"_ba << QStringList()
        << QString();
    QTest::newRow("a flag the site lacks")
        << true << index << "{dede:arclist flag='h,x'}{/dede:arclist}"_ba
        << QStringList{u"unknown-flag"_s} << u"站点没有文档属性“x”"_s;
    // The space after the comma is kept as part of the flag, so " c" is unknown.
    QTest::newRow("a flag after a space")
        << true << index << "{dede:arclist flag='h, c'}{/dede:arclist}"_ba
        << QStringList{u"unknown-flag"_s} << u"不去掉逗号后的空格"_s;
    QTest::newRow("settings of the site and of DedeCMS")
        << true << index
        << "{dede:global.cfg_hotline/}{dede:global "
           "name='cfg_webname'/}{dede:global.cfg_templeturl/}"
           "{dede:global.cfg_dbprefix/}{dede:global.keyword/}"_ba
        << QStringList() << QString();
    QTest::newRow("a setting the site lacks")
        << true << index << "{dede:global.cfg_webnmae/}"_ba << QStringList{u"unknown-setting"_s}
        << u"站点没有系统参数 cfg_webnmae，{dede:global} 在这里输出为空。是否想写 cfg_webname？"_s;
    QTest::newRow("a setting the site lacks, in a loop")
        << true << index << "{dede:arclist}[field:global.cfg_hotlin/]{/dede:arclist}"_ba
        << QStringList{u"unknown-setting"_s} << u"是否想写 cfg_hotline"_s;
    // The site's functions and tags, from its files.
    QTest::newRow("the site's functions")
        << true << index
        << "{dede:field.title function='productprice(GetTopName(@me))'/}{dede:arclist}[field:title "
           "function='site_phone(@me)'/]{/dede:arclist}"_ba
        << QStringList() << QString();
    QTest::newRow("a function in a comment of the site's file")
        << true << index << "{dede:field.title function='notReal(@me)'/}"_ba
        << QStringList{u"unknown-function"_s} << u"notReal()"_s;
    QTest::newRow("without the site, its functions are unknown")
        << false << index << "{dede:field.title function='ProductPrice(@me)'/}"_ba
        << QStringList{u"unknown-function"_s} << u"ProductPrice()"_s;
    QTest::newRow("the site's tags and the attributes they read")
        << true << index
        << "{dede:phone format='x'/}{dede:productlist row='3' minprice='10'}[field:title/]{/dede:productlist}"_ba
        << QStringList() << QString();
    QTest::newRow("an attribute the site's tag does not read")
        << true << index << "{dede:productlist rows='3'}{/dede:productlist}"_ba
        << QStringList{u"unknown-attribute"_s}
        << u"站点的 include/taglib/productlist.lib.php 只读取 row、titlelen、typeid、orderby、minprice"_s;
    QTest::newRow("without the site, its tags are unknown")
        << false << index << "{dede:phone/}"_ba << QStringList{u"unknown-tag"_s} << QString();
}

void tst_SiteKnowledge::checksAgainstTheSite()
{
    QFETCH(bool, withSite);
    QFETCH(QString, file);
    QFETCH(QByteArray, text);
    QFETCH(QStringList, codes);
    QFETCH(QString, message);

    // A function-local static reads the site once, on the first row, and every later row reuses
    // it.
    static const SiteKnowledge site = readSite(m_root);
    QCOMPARE(site.database.outcome, DatabaseReport::Reached);
    const auto [found, messages] = checkedWith(withSite ? &site : nullptr, m_root, file, text);
    QCOMPARE(found, codes);
    QVERIFY2(messages.contains(message), qPrintable(messages));
}

// The site's flag list replaces the stock one. An added letter passes with the site but fails
// under the stock rule, and so does any site whose flags are marked as stock.
void tst_SiteKnowledge::siteFlagsReplaceTheStockOnes()
{
    SiteKnowledge site = readSite(m_root);
    site.flags.append({u"n"_s, u"新品"_s}); // a letter the site added
    const QByteArray text = "{dede:arclist flag='n'}{/dede:arclist}";
    QCOMPARE(checkedWith(&site, m_root, u"index.htm"_s, text).first, QStringList());
    QCOMPARE(checkedWith(nullptr, m_root, u"index.htm"_s, text).first, QStringList{u"bad-value"_s});
    // Marked as stock, the site's own flag list is not used, so "n" fails even though the list
    // still holds it.
    site.flagsFrom = {{FactOrigin::Stock, {}}}; // the database not read: the stock rule judges
    QCOMPARE(checkedWith(&site, m_root, u"index.htm"_s, text).first, QStringList{u"bad-value"_s});
}

void tst_SiteKnowledge::checkCommandFindsTheSite_data()
{
    QTest::addColumn<QString>("config");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("judged");

    QTest::newRow("from the template's path")
        << QString() << QStringList{u"{root}/templets/default/probe.htm"_s} << true;
    // A template outside the site finds no site, so only stock facts apply and typeid 99 goes
    // unjudged.
    QTest::newRow("a template outside the site: stock facts, nothing said")
        << QString() << QStringList{u"{outside}"_s} << false;
    QTest::newRow("named by --site")
        << QString() << QStringList{u"--site"_s, u"{root}/templets"_s, u"{outside}"_s} << true;
    QTest::newRow("named by the configuration, relative to its folder")
        << uR"({"site": "../www"})"_s << QStringList{u"{outside}"_s} << true;
    QTest::newRow("the configuration not read")
        << uR"({"site": "../www"})"_s << QStringList{u"--no-config"_s, u"{outside}"_s} << false;
}

void tst_SiteKnowledge::checkCommandFindsTheSite()
{
    QFETCH(QString, config);
    QFETCH(QStringList, arguments);
    QFETCH(bool, judged);

    // A template in the site, and a copy in a folder beside it.
    const QByteArray text = "{dede:arclist typeid='99'}[field:title/]{/dede:arclist}\n";
    writeFile(m_root + u"/templets/default/probe.htm"_s, text);
    // m_root is shared with later tests, so the probe is removed even if a check fails.
    const auto removeProbe =
        qScopeGuard([&] { QFile::remove(m_root + u"/templets/default/probe.htm"_s); });
    const QString outside = m_folder.path() + u"/work"_s;
    QVERIFY(QDir().mkpath(outside));
    writeFile(outside + u"/probe.htm"_s, text);
    // The outside folder lives in m_folder across rows, so a configuration left by an earlier row
    // is removed first.
    QFile::remove(outside + u"/.quarnel-check.json"_s);
    if (!config.isEmpty())
        writeFile(outside + u"/.quarnel-check.json"_s, config.toUtf8());

    arguments.replaceInStrings(u"{root}"_s, m_root).replaceInStrings(u"{outside}"_s, outside);
    const QuarnelRun run = runQuarnel(QStringList{u"--check"_s} + arguments);
    QCOMPARE(run.exitStatus, QProcess::NormalExit);
    // typeid 99 is the only finding: exit code 1 when the site judged it, and 0 otherwise.
    QCOMPARE(run.exitCode, judged ? 1 : 0);
    QCOMPARE(run.outText().contains(u"[unknown-category]"_s), judged);
    QVERIFY2(run.outText().contains(u"files checked: 1"_s), qPrintable(run.outText()));
    QCOMPARE(run.errText(), QString()); // the database was reached, or no site: nothing to say
}

void tst_SiteKnowledge::checkGoesOnWhenTheDatabaseFails_data()
{
    QTest::addColumn<QString>("host");
    QTest::addColumn<QString>("database");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("line");

    QTest::newRow("no server")
        << u"localhost:/nonexistent/mysqld.sock"_s << u"dedecms"_s << kPassword << QStringList()
        << u"连不上数据库 dedecms（localhost:/nonexistent/mysqld.sock，用户 dede）"_s;
    QTest::newRow("wrong password") << u"{socket}"_s << u"dedecms"_s << u"wrong"_s << QStringList()
                                    << u"拒绝登录：用户名或密码不对"_s;
    QTest::newRow("unknown database") << u"{socket}"_s << u"nosuchsite"_s << kPassword
                                      << QStringList() << u"没有名为 nosuchsite 的数据库"_s;
    QTest::newRow("a server that never answers")
        << u"{silent}"_s << u"dedecms"_s << kPassword << QStringList() << u"没有应答，已超时"_s;
    QTest::newRow("--no-database") << u"{silent}"_s << u"dedecms"_s << kPassword
                                   << QStringList{u"--no-database"_s} << QString();
}

void tst_SiteKnowledge::checkGoesOnWhenTheDatabaseFails()
{
    QFETCH(QString, host);
    QFETCH(QString, database);
    QFETCH(QString, password);
    QFETCH(QStringList, options);
    QFETCH(QString, line);

    QTemporaryDir folder;
    const QString root = copySite(folder);
    const QString silentSocket = folder.path() + u"/silent.sock"_s;
    const SilentSocket silent(silentSocket);
    QVERIFY(silent.listening());
    host.replace(u"{socket}"_s, reachable().host)
        .replace(u"{silent}"_s, u"localhost:"_s + silentSocket);
    // The prefix keeps its default; only host, database and password vary by row.
    writeCommonInc(root, {host, database, u"dede"_s, password});
    // Two templates: the site is read once. The files still tell the site's tags and
    // categories (data/cache), not its models.
    QVERIFY(QDir().mkpath(root + u"/templets/mine"_s));
    // Each file has an attribute productlist does not read and an unknown category, giving 2 × 2 =
    // 4 warnings. channelid 99 is not judged, because the models are then stock.
    for (const QString& name : {u"a.htm"_s, u"b.htm"_s})
        writeFile(root + u"/templets/mine/"_s + name,
                  "{dede:productlist rows='3'}{/dede:productlist}{dede:arclist typeid='99' "
                  "channelid='99'}{/dede:arclist}\n");

    QElapsedTimer clock;
    clock.start();
    const QuarnelRun run =
        runQuarnel(QStringList{u"--check"_s} + options + QStringList{root + u"/templets/mine"_s});
    // The site is read once for both templates, so a silent server costs one timeout, within 15
    // seconds.
    QVERIFY2(clock.elapsed() < 15000, qPrintable(QString::number(clock.elapsed())));
    QCOMPARE(run.exitStatus, QProcess::NormalExit);
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.outText().contains(u"files checked: 2, errors: 0, warnings: 4"_s),
             qPrintable(run.outText()));
    QCOMPARE(run.outText().count(u"[unknown-attribute]"_s), 2);
    QCOMPARE(run.outText().count(u"[unknown-category]"_s), 2);
    QVERIFY(!run.outText().contains(u"[unknown-model]"_s));
    const QStringList lines = run.errText().split(u'\n', Qt::SkipEmptyParts);
    if (line.isEmpty()) {
        QCOMPARE(lines, QStringList());
        return;
    }
    // A single stderr line for both files, naming the site root and the failure, and saying the
    // check went on from the files.
    QCOMPARE(lines.size(), 1);
    QVERIFY2(lines[0].startsWith(u"Quarnel: site "_s + root + u": "_s), qPrintable(lines[0]));
    QVERIFY2(lines[0].contains(line), qPrintable(lines[0]));
    QVERIFY(lines[0].endsWith(u"; checked with what its files say"_s));
    QVERIFY(!run.errText().contains(kPassword));
}

void tst_SiteKnowledge::sendsOnlySelectStatements()
{
    // The result is discarded; only the server's general log is examined.
    readSite(m_root);
    // The general log: "[time] ID Command\tArgument"; the reader connects as dede.
    const QStringList lines =
        QString::fromUtf8(readFile(m_server->queryLogPath())).split(u'\n', Qt::SkipEmptyParts);
    // An optional time column made of two tokens, then the thread id, the command and a tab before
    // the argument. Continuation entries come without the time column.
    static const QRegularExpression entry(uR"x(^(?:\S+\s+\S+)?\s+(\d+) (\w[\w ]*)\t(.*)$)x"_s);
    QSet<QString> readerThreads;
    QStringList statements;
    for (const QString& line : lines) {
        const QRegularExpressionMatch match = entry.match(line);
        if (!match.hasMatch())
            continue;
        // Only threads that connected as dede belong to the reader; the test's own queries under
        // other users are ignored.
        if (match.captured(2) == u"Connect" && match.captured(3).startsWith(u"dede@"_s))
            readerThreads.insert(match.captured(1));
        else if (match.captured(2) == u"Query" && readerThreads.contains(match.captured(1)))
            statements.append(match.captured(3));
    }
    // At least four reader queries, so a read that sent almost nothing would not pass by default.
    QVERIFY(statements.size() >= 4);
    for (const QString& statement : statements)
        QVERIFY2(statement.startsWith(u"SELECT "_s) ||
                     statement == u"SET NAMES utf8mb4"_s, // the driver's connection character set
                 qPrintable(statement));
    // The whole log, from every thread, must be free of DROP TABLE, including the row with SQL in
    // the prefix.
    QVERIFY(!QString::fromUtf8(readFile(m_server->queryLogPath())).contains(u"DROP TABLE"_s));
}

void tst_SiteKnowledge::databaseIsUnchanged()
{
    // Declared last, so it compares against the checksums taken before any test ran, after every
    // read.
    QCOMPARE(tableChecksums(), m_checksumsBefore);
}

// No GUI is needed, only a core application with an event loop.
QTEST_GUILESS_MAIN(tst_SiteKnowledge)
#include "tst_SiteKnowledge.moc"
