/*
 * Fills site->database from a MySQL connection. readSiteDatabase records where it connects, turns
 * away an unusable prefix, socket path or missing driver, opens a connection named after the
 * SiteKnowledge address, and on success hands it to readTables. readTables runs one SELECT per
 * table through SiteTables, which collects the tables whose query failed and those whose Chinese
 * names came back garbled. Each fact list in site is replaced only when its own query succeeded. A
 * failed open is classified by outcomeOf from the error code and how long the attempt took.
 */
#include "site/SiteDatabase.h"

#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <functional>

using namespace Qt::Literals::StringLiterals;

namespace {

// GBK bytes kept in a latin1 connection come back as Latin-1 letters: such a name is
// reported, never shown as if it were the site's (a Chinese site names nothing in Latin-1
// letters alone).
bool looksLikeMojibake(const QString& text)
{
    // True only when every character fits in one byte and at least one is at or above 0x80. Any
    // character above 0xff means real CJK text, and pure ASCII or an empty string is taken as it
    // reads.
    bool high = false;
    for (const QChar c : text) {
        if (c.unicode() > 0xff)
            return false;
        high = high || c.unicode() >= 0x80;
    }
    return high;
}

DatabaseReport::Outcome outcomeOf(const QSqlError& error, qint64 elapsedMs, int timeoutSeconds)
{
    // A native code that is not a number gives 0, which falls to Failed unless the timing or the
    // server text says the attempt timed out.
    const int code = error.nativeErrorCode().toInt();
    // An open that took within 250 ms of the whole timeout counts as a timeout, whatever the code
    // says: with 3 seconds, anything from 2750 ms on.
    if (elapsedMs >= timeoutSeconds * 1000 - 250 ||
        error.databaseText().contains(u"timed out"_s, Qt::CaseInsensitive))
        return DatabaseReport::TimedOut;
    switch (code) {
    case 1045: // access denied
    case 1698: // unix_socket login as another system user
        return DatabaseReport::WrongPassword;
    case 1044: // logged in, but no such database for this user (the server does not tell which)
    case 1049:
        return DatabaseReport::UnknownDatabase;
    case 2002: // no local socket
    case 2003: // nothing listens on the port
    case 2005: // unknown host
        return DatabaseReport::Refused;
    default:
        return DatabaseReport::Failed;
    }
}

class SiteTables
{
public:
    SiteTables(QSqlDatabase& database, const QString& prefix)
        : m_database(database), m_prefix(prefix)
    {
    }

    // Selects `columns` of the prefixed table and hands each row to `row`; false when it failed.
    bool read(const QString& table, const QString& columns, const QString& order,
              const std::function<void(const QSqlQuery&)>& row)
    {
        // The prefix enters the statement text as it is; readSiteDatabase has already returned the
        // UnsafePrefix outcome for any prefix that is not empty or made only of letters, digits
        // and underscores.
        const QString name = m_prefix + table;
        QSqlQuery query(m_database);
        query.setForwardOnly(true);
        if (!query.exec(u"SELECT %1 FROM %2 ORDER BY %3"_s.arg(columns, name, order))) {
            // The failure is kept as the table name with the server's message; readTables joins
            // these into the report detail and marks the read PartlyRead.
            m_failed.append(u"%1（%2）"_s.arg(name, query.lastError().databaseText()));
            return false;
        }
        while (query.next())
            row(query);
        return true;
    }

    // A Chinese name as read, or empty with the table noted when it reads as mojibake.
    QString name(const QSqlQuery& query, int column, const QString& table)
    {
        QString text = query.value(column).toString().trimmed();
        if (!looksLikeMojibake(text))
            return text;
        // Each garbled table is listed once, however many of its rows fail, so readTables reports
        // it a single time.
        if (!m_garbled.contains(m_prefix + table))
            m_garbled.append(m_prefix + table);
        return {};
    }

    QStringList failed() const { return m_failed; }
    QStringList garbled() const { return m_garbled; }

private:
    QSqlDatabase& m_database;
    QString m_prefix;
    QStringList m_failed;
    QStringList m_garbled;
};

// Reads channeltype, arctype, arcatt and sysconfig in that order. Each lambda fills a local list
// that is assigned into site only if read() returned true, so a failed table keeps what the files
// or the stock data had put there.
void readTables(QSqlDatabase& database, const QString& prefix, SiteKnowledge* site)
{
    SiteTables tables(database, prefix);
    // Each kind read from the database gets one origin naming its prefixed table, e.g.
    // dede_arctype with the default prefix.
    const auto origin = [&prefix](const char* table) {
        return QList<FactOrigin>{{FactOrigin::Table, prefix + QString::fromLatin1(table)}};
    };

    QList<SiteModel> models;
    int unreadFields = 0;
    if (tables.read(u"channeltype"_s, u"id, nid, typename, addtable, fieldset, listfields"_s,
                    u"id"_s, [&](const QSqlQuery& row) {
                        SiteModel model;
                        model.id = row.value(0).toInt();
                        model.nid = row.value(1).toString();
                        model.name = tables.name(row, 2, u"channeltype"_s);
                        model.addonTable = row.value(3).toString().trimmed();
                        int unread = 0;
                        // fieldsetFields counts the field tags it could not parse; the counts of
                        // all models add up to the single problem line below.
                        model.fields = fieldsetFields(row.value(4).toString(), &unread);
                        unreadFields += unread;
                        // Field labels from the fieldset text are checked for mojibake too, but a
                        // garbled label is only cleared, without noting the table.
                        for (SiteField& field : model.fields)
                            if (looksLikeMojibake(field.itemName))
                                field.itemName.clear();
                        // listfields is a comma list: blank items, such as the one after a
                        // trailing comma, are dropped and the rest are trimmed.
                        for (const QString& name : row.value(5).toString().split(u','))
                            if (!name.trimmed().isEmpty())
                                model.listFields.append(name.trimmed());
                        models.append(model);
                    })) {
        site->models = models;
        site->modelsFrom = origin("channeltype");
    }
    if (unreadFields)
        site->problems.append(
            u"%1channeltype: 模型的 fieldset 中有 %2 个字段写法读不懂，已跳过"_s.arg(prefix).arg(
                unreadFields));

    QList<SiteCategory> categories;
    if (tables.read(u"arctype"_s,
                    u"id, reid, typename, typedir, channeltype, ispart, ishidden, tempindex, "
                    u"templist, temparticle"_s,
                    u"id"_s, [&](const QSqlQuery& row) {
                        SiteCategory category;
                        category.id = row.value(0).toInt();
                        category.parentId = row.value(1).toInt();
                        category.name = tables.name(row, 2, u"arctype"_s);
                        category.directory = row.value(3).toString();
                        category.modelId = row.value(4).toInt();
                        category.kind = row.value(5).toInt();
                        category.hidden = row.value(6).toInt() != 0;
                        category.indexTemplate = row.value(7).toString();
                        category.listTemplate = row.value(8).toString();
                        category.articleTemplate = row.value(9).toString();
                        categories.append(category);
                    })) {
        site->categories = categories;
        site->categoriesFrom = origin("arctype");
    }

    QList<SiteFlag> flags;
    if (tables.read(u"arcatt"_s, u"att, attname"_s, u"sortid, att"_s, [&](const QSqlQuery& row) {
            flags.append({row.value(0).toString().trimmed(), tables.name(row, 1, u"arcatt"_s)});
        })) {
        site->flags = flags;
        site->flagsFrom = origin("arcatt");
    }

    // The values stay unread: some are secrets (cfg_cookie_encode, mail passwords).
    QList<SiteSetting> settings;
    // Each setting keeps its varname, and the info column as its name after the same mojibake
    // check as other names.
    if (tables.read(u"sysconfig"_s, u"varname, info"_s, u"varname"_s, [&](const QSqlQuery& row) {
            settings.append(
                {row.value(0).toString().trimmed(), tables.name(row, 1, u"sysconfig"_s)});
        })) {
        site->settings = settings;
        site->settingsFrom = origin("sysconfig");
    }

    for (const QString& table : tables.garbled())
        site->problems.append(
            u"%1: 中文名称读出来是乱码（多半是 GBK 字节存在 latin1 连接里），没有采用"_s.arg(
                table));
    // A single failed table marks the whole read PartlyRead, even when all four failed; Reached
    // means every query ran.
    if (!tables.failed().isEmpty()) {
        site->database.outcome = DatabaseReport::PartlyRead;
        site->database.detail = tables.failed().join(u"；"_s);
    } else {
        site->database.outcome = DatabaseReport::Reached;
    }
}

} // namespace

void readSiteDatabase(const DatabaseSettings& settings, SiteKnowledge* site, int timeoutSeconds)
{
    DatabaseReport& report = site->database;
    report.place = settings.place();
    report.database = settings.database;
    report.user = settings.user;
    report.prefix = settings.prefix;
    report.charset = settings.charset;
    // The prefix is checked before any connection, since SiteTables puts it straight into each
    // SELECT.
    if (!isSafeTablePrefix(settings.prefix)) {
        report.outcome = DatabaseReport::UnsafePrefix;
        return;
    }
    // The driver reads its options as "name=value;..." text.
    if (settings.socket.contains(u';') || settings.socket.contains(u'=')) {
        report.outcome = DatabaseReport::Failed;
        report.detail = u"套接字路径里有 ; 或 =，没有连接"_s;
        return;
    }
    const QString driver = u"QMYSQL"_s;
    if (!QSqlDatabase::isDriverAvailable(driver)) {
        report.outcome = DatabaseReport::NoDriver;
        return;
    }

    // The pointer value gives each live SiteKnowledge object a different Qt connection name.
    const QString connection = u"site-%1"_s.arg(quintptr(site));
    {
        QSqlDatabase database = QSqlDatabase::addDatabase(driver, connection);
        database.setHostName(settings.host.isEmpty() ? u"localhost"_s : settings.host);
        if (settings.port)
            database.setPort(settings.port);
        database.setUserName(settings.user);
        database.setPassword(settings.password);
        database.setDatabaseName(settings.database);
        // The same number of seconds bounds connecting, each read and each write; with the default
        // of 3 every option gets 3.
        QString options = u"MYSQL_OPT_CONNECT_TIMEOUT=%1;MYSQL_OPT_READ_TIMEOUT=%1;"
                          u"MYSQL_OPT_WRITE_TIMEOUT=%1"_s.arg(timeoutSeconds);
        if (!settings.socket.isEmpty())
            options += u";UNIX_SOCKET="_s + settings.socket;
        database.setConnectOptions(options);

        // The clock measures only open(), and outcomeOf uses that time to tell a timeout from
        // other failures.
        QElapsedTimer clock;
        clock.start();
        if (database.open()) {
            readTables(database, settings.prefix, site);
            database.close();
        } else {
            const QSqlError error = database.lastError();
            report.outcome = outcomeOf(error, clock.elapsed(), timeoutSeconds);
            // The server's text is preferred; the driver's own text covers failures where the
            // server said nothing.
            report.detail =
                error.databaseText().isEmpty() ? error.driverText() : error.databaseText();
        }
    }
    QSqlDatabase::removeDatabase(connection);
}
