/*
 * Runs the language server through LspClient against a copy of the fixture site, with the site's
 * database on a private MariaDB server that the test starts once for all its cases. initTestCase
 * starts that server from the SQL fixture, then copies the site and points its database settings
 * at the server's socket; cleanupTestCase stops the server. Each test opens a template holding
 * kTypeidText and polls completions inside the empty typeid value until the site's categories
 * appear. Each test ends by waiting for the client to exit.
 */
#include "tests/support/LspClient.h"
#include "tests/support/PrivateMariaDb.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {

// The site tests' fixture site, copied below `into`, its database on the private server.
QString copySite(const QTemporaryDir& into, const QString& socketPath)
{
    // The returned root of the copy is the base for every path the tests build.
    QString root = copySiteFolder(QStringLiteral(QUARNEL_FIXTURES "/site"), into.path());
    QFile common(root + u"/data/common.inc.php"_s);
    // The host is written as 'localhost:' followed by the socket path, so the copied site reaches
    // the private server and not any other database.
    if (common.open(QIODevice::WriteOnly | QIODevice::Truncate))
        common.write(u"<?php\n$cfg_dbhost = 'localhost:%1';\n$cfg_dbname = 'dedecms';\n"
                     u"$cfg_dbuser = 'dede';\n$cfg_dbpwd = 'S3cret-pw';\n$cfg_dbprefix = 'dede_';\n"
                     u"$cfg_db_language = 'utf8';\n"_s.arg(socketPath)
                         .toUtf8());
    return root;
}

// What completing `{dede:arclist typeid='|' row='5'/}` offers in the document at `uri`, each
// as "label detail".
QStringList typeidCompletions(LspClient& client, const QString& uri)
{
    // Position (0, 22) lies between the quotes of typeid='': "{dede:arclist typeid='" is 22
    // characters long.
    const QJsonObject answer = client.request(
        u"textDocument/completion"_s,
        {{u"textDocument"_s, QJsonObject{{u"uri"_s, uri}}}, {u"position"_s, lspPosition(0, 22)}});
    QStringList found;
    // A reply whose result is not an array gives an empty list, so a polling caller just sees no
    // match yet.
    for (const auto& item : answer[u"result"].toArray())
        found.append(item[u"label"].toString() + u' ' + item[u"detail"].toString());
    return found;
}

// The typeid value is empty so that character 22 falls inside it; both tests open this same text.
const QString kTypeidText = u"{dede:arclist typeid='' row='5'/}"_s;

} // namespace

// `Quarnel --lsp` as an editor runs it inside a DedeCMS site whose database is a real MariaDB
// server: completion and hover name the site's categories.
class tst_LanguageServerSite : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void typeidCompletesTheSitesCategories_data();
    void typeidCompletesTheSitesCategories();
    void siteNamedForATemplateOutsideIt_data();
    void siteNamedForATemplateOutsideIt();

private:
    // Held by pointer so that cleanupTestCase can tell whether the server was ever created.
    std::unique_ptr<PrivateMariaDb> m_server;
    // Holds the site copy and, in the second test, the folders beside it; all are removed with the
    // test object.
    QTemporaryDir m_folder;
    QString m_root;
};

void tst_LanguageServerSite::initTestCase()
{
    QVERIFY(m_folder.isValid());
    m_server = std::make_unique<PrivateMariaDb>(QStringLiteral(QUARNEL_SCRATCH));
    // An empty string means the server started; anything else is its failure message.
    const QString failure = m_server->startWith(QStringLiteral(QUARNEL_FIXTURES "/site.sql"));
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    // Copied only after the server is up, because its socket path goes into the site's settings.
    m_root = copySite(m_folder, m_server->socketPath());
}

void tst_LanguageServerSite::cleanupTestCase()
{
    // Null when initTestCase stopped at the folder check before creating the server.
    if (m_server)
        m_server->stop();
}

void tst_LanguageServerSite::typeidCompletesTheSitesCategories_data()
{
    QTest::addColumn<bool>("workspaceIsTheSite"); // else found from the document's path
    QTest::newRow("the workspace") << true;
    QTest::newRow("the document's path") << false;
}

void tst_LanguageServerSite::typeidCompletesTheSitesCategories()
{
    QFETCH(bool, workspaceIsTheSite);
    LspClient client;
    // An empty workspace makes the server find the site by looking above the document's path.
    client.initialize(LspClient::richCapabilities(),
                      workspaceIsTheSite ? QUrl::fromLocalFile(m_root).toString() : QString());
    const QString uri = QUrl::fromLocalFile(m_root + u"/templets/default/index.htm"_s).toString();
    client.open(uri, kTypeidText);
    // Read from the database (the category cache file has no models nor templates): each
    // category with its path and its model.
    QTRY_VERIFY_WITH_TIMEOUT(
        typeidCompletions(client, uri).contains(u"6 产品展示 › 工业产品 · 产品"_s), 15000);
    QVERIFY(typeidCompletions(client, uri).contains(u"2 新闻中心 › 公司动态 · 普通文章"_s));

    // Version 2 inserts "2" at character 22, making typeid='2', so a hover at the same position
    // lands on that value.
    client.change(uri, 2, {QJsonObject{{u"range"_s, lspRange(0, 22, 0, 22)}, {u"text"_s, u"2"_s}}});
    const QJsonObject hover =
        client.request(u"textDocument/hover"_s, {{u"textDocument"_s, QJsonObject{{u"uri"_s, uri}}},
                                                 {u"position"_s, lspPosition(0, 22)}});
    const QString shown = hover[u"result"][u"contents"][u"value"].toString();
    QVERIFY2(shown.contains(u"新闻中心 › 公司动态"_s) &&
                 shown.contains(u"{style}/list_article.htm"_s),
             qPrintable(shown));
    QVERIFY(client.waitForExit());
}

void tst_LanguageServerSite::siteNamedForATemplateOutsideIt_data()
{
    QTest::addColumn<QString>("folder"); // beside the site, so no site lies above it
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("config");

    QTest::newRow("named by --site")
        << u"given"_s << QStringList{u"--site"_s, m_root + u"/templets"_s} << QByteArray();
    QTest::newRow("named by the configuration, relative to its folder")
        << u"configured"_s << QStringList() << QByteArray(R"({"site": "../www"})");
}

void tst_LanguageServerSite::siteNamedForATemplateOutsideIt()
{
    QFETCH(QString, folder);
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, config);

    // A sibling of the site inside the temporary folder, so walking up from page.htm finds no
    // site.
    const QString outside = m_folder.path() + u'/' + folder;
    QVERIFY(QDir().mkpath(outside));
    if (!config.isEmpty()) {
        QFile file(outside + u"/.quarnel-check.json"_s);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(config) == config.size());
    }
    // The row's arguments go on the server's command line; the configured row passes none.
    LspClient client(arguments);
    client.initialize();
    const QString uri = QUrl::fromLocalFile(outside + u"/page.htm"_s).toString();
    client.open(uri, kTypeidText);
    QTRY_VERIFY_WITH_TIMEOUT(
        typeidCompletions(client, uri).contains(u"2 新闻中心 › 公司动态 · 普通文章"_s), 15000);
    QVERIFY(client.waitForExit());
}

QTEST_GUILESS_MAIN(tst_LanguageServerSite)
#include "tst_LanguageServerSite.moc"
