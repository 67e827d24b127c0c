// Reading a large site: 1,000 categories and 20 models, from its files and from a private
// MariaDB server. Prints each run and the medians; the goal is 100 ms. Then checking a list
// template with the site known and without it: the goal is at most 10 % more.

#include "dedecms/TemplateChecker.h"
#include "site/SiteReader.h"
#include "tests/support/PrivateMariaDb.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <sys/resource.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Written both into dede_arctype and into the catalog cache file, with the same parents, so the
// site's files and its database describe the same tree.
constexpr int kCategories = 1000;
// largeSiteSql adds the thirteen beyond the fixture's seven, with ids 20 to 32.
constexpr int kModels = 20; // the fixture's seven (six stock, one its own) and thirteen more
// With 15 runs the median is the eighth smallest; the template check runs 20 times as often.
constexpr int kRuns = 15;

// Ten text fields named after the model, so model 20 gets f20_1 to f20_10; the newlines stay
// escaped as backslash-n for the quoted SQL value.
QString fieldset(int model)
{
    QString text;
    for (int field = 1; field <= 10; ++field)
        text += u"<field:f%1_%2 itemname=\"字段%2\" autofield=\"1\" type=\"text\" isnull=\"true\" "
                u"islist=\"1\" default=\"\" maxlength=\"250\" page=\"\">\\n</field:f%1_%2>\\n"_s
                    .arg(model)
                    .arg(field);
    return text;
}

// The site's own models and the categories, added to the fixture's stock ones.
QString largeSiteSql()
{
    QString sql = u"USE dedecms;\n"_s;
    // Ids 20 to 20 + 13 - 1 = 32, each with its own add-on table and its first two fields as list
    // fields.
    for (int model = 20; model < 20 + kModels - 7; ++model)
        sql += u"INSERT INTO dede_channeltype (id, nid, typename, addtable, fieldset, listfields) "
               u"VALUES (%1, 'm%1', '模型%1', 'dede_addonm%1', '%2', 'f%1_1,f%1_2');\n"_s.arg(model)
                   .arg(fieldset(model));
    // Removes the fixture's categories, so ids 1 to 1000 are the only ones.
    sql += u"DELETE FROM dede_arctype;\n"_s;
    // Ids 1 to 10 are top level; a higher id hangs under (id % 10) + 1, so 37 goes under 8. Odd
    // ids use model 1, even ones 20 + id % 13, so 38 uses 32 and 26 uses 20.
    for (int id = 1; id <= kCategories; ++id)
        sql += u"INSERT INTO dede_arctype (id, reid, topid, typename, typedir, channeltype, "
               u"tempindex, templist, temparticle) VALUES (%1, %2, 0, '栏目%1', '/a/%1', %3, "
               u"'{style}/index_article.htm', '{style}/list_article.htm', "
               u"'{style}/article_article.htm');\n"_s.arg(id)
                   .arg(id > 10 ? (id % 10) + 1 : 0)
                   .arg(id % 2 ? 1 : 20 + id % (kModels - 7));
    // The SQL names these cfg_bench101 to cfg_bench250, the same number as the id; the settings
    // cache file below names cfg_bench1 to cfg_bench150.
    for (int setting = 1; setting <= 150; ++setting)
        sql += u"INSERT INTO dede_sysconfig VALUES (%1, 'cfg_bench%1', '参数%1', 1, 'string', "
               u"'x');\n"_s.arg(100 + setting);
    return sql;
}

// Writes nothing when the file cannot be opened; truncation replaces any copy taken from the
// fixture.
void writeFile(const QString& path, const QString& text)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(text.toUtf8());
}

// Copies the fixture tree under into/www, keeping each relative path, then writes the files that
// point the site at the private server and make it large.
QString makeSiteFolder(const QString& into, const QString& socket)
{
    const QString source = QStringLiteral(QUARNEL_SITE_FIXTURE);
    QString root = into + u"/www"_s;
    QDirIterator it(source, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        // QFile::copy needs the target's folder to exist already.
        QDir().mkpath(QFileInfo(root + file.mid(source.size())).path());
        QFile::copy(file, root + file.mid(source.size()));
    }
    // The host names the server's socket after the colon.
    writeFile(root + u"/data/common.inc.php"_s,
              u"<?php\n$cfg_dbhost = 'localhost:%1';\n$cfg_dbname = 'dedecms';\n$cfg_dbuser = "
              u"'dede';\n$cfg_dbpwd = 'S3cret-pw';\n$cfg_dbprefix = 'dede_';\n"_s.arg(socket));
    // Each entry is parent, 1, 0 and the category's UTF-8 name in base64, with parents by the same
    // rule as the database rows.
    QString catalog = u"<?php\n$cfg_Cs=array();\n"_s;
    for (int id = 1; id <= kCategories; ++id)
        catalog += u"$cfg_Cs[%1]=array(%2,1,0,'%3');\n"_s.arg(id)
                       .arg(id > 10 ? (id % 10) + 1 : 0)
                       .arg(QString::fromLatin1(u"栏目%1"_s.arg(id).toUtf8().toBase64()));
    writeFile(root + u"/data/cache/inc_catalog_base.inc"_s, catalog);
    QString settings = u"<?php\n"_s;
    for (int setting = 1; setting <= 150; ++setting)
        settings += u"$cfg_bench%1 = 'value %1';\n"_s.arg(setting);
    writeFile(root + u"/data/config.cache.inc.php"_s, settings);
    return root;
}

// A list page of the site's categories: loops with their fields, values the site judges
// (typeid, channelid, flag), settings and functions, and the page's HTML between them.
QByteArray listTemplate()
{
    // Block 0 uses typeid 1 and cfg_bench101, block 99 typeid 991 and cfg_bench200: all inside the
    // thousand categories and the database's settings. Model 20 and its f20 fields come from
    // largeSiteSql.
    QByteArray text = "<html><head><title>{dede:field.title/}_{dede:global.cfg_webname/}</title>"
                      "</head><body>\n";
    for (int block = 0; block < 100; ++block)
        text += QStringLiteral(
                    "<div class=\"box\"><h2>{dede:field.typename/}</h2><ul>\n"
                    "{dede:arclist typeid='%1' channelid='20' flag='h,c' row='10' "
                    "addfields='f20_1,f20_2'}<li><a href=\"[field:arcurl/]\">[field:title "
                    "function='cn_substr(@me,40)'/]</a> [field:f20_1/] [field:pubdate "
                    "function='MyDate(\"m-d\",@me)'/]</li>{/dede:arclist}\n"
                    "</ul><p>{dede:global.cfg_bench%2/} {dede:global.cfg_powerby/}</p></div>\n")
                    .arg(block * 10 + 1)
                    .arg(block % 150 + 101) // the settings the site has
                    .toUtf8();
    text += "{dede:list pagesize='20'}<li>[field:title/] [field:f20_1/] [field:f20_2/]</li>"
            "{/dede:list}\n{dede:pagelist listsize='5'/}</body></html>\n";
    return text;
}

// User plus system time, in milliseconds, of the children already waited for; timedRun takes the
// difference across one child's run.
double childrenCpuMs()
{
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 +
           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
}

struct RunTimes
{
    double wallMs;
    double cpuMs; // what a busy machine does not inflate
};

// The child's output is discarded, so writing to the terminal does not count in its time.
RunTimes timedRun(const QStringList& arguments)
{
    QProcess quarnel;
    quarnel.setStandardOutputFile(QProcess::nullDevice());
    const double cpuBefore = childrenCpuMs();
    QElapsedTimer clock;
    clock.start();
    quarnel.start(QStringLiteral(QUARNEL_EXECUTABLE), arguments);
    quarnel.waitForFinished();
    return {clock.nsecsElapsed() / 1e6, childrenCpuMs() - cpuBefore};
}

// Sorts its own copy; for an even count it picks the upper of the two middle values.
double median(QList<double> times)
{
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// Sorted here too, so first and last are the minimum and maximum.
void report(const char* what, QList<double> times, const char* goal = "")
{
    std::sort(times.begin(), times.end());
    std::printf("%-36s median %7.3f ms  (min %.3f, max %.3f, %lld runs)%s\n", what, median(times),
                times.first(), times.last(), qlonglong(times.size()), goal);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    // Declared before the server, so the folder holding its data is destroyed after it.
    QTemporaryDir folder;
    PrivateMariaDb server(folder.path() + u"/mariadb"_s);
    if (const QString failure = server.start(); !failure.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(failure));
        return 2;
    }
    QFile fixtureSql(QStringLiteral(QUARNEL_SITE_FIXTURE "/../site.sql"));
    fixtureSql.open(QIODevice::ReadOnly);
    QString error;
    // The fixture's script runs first, so the stock models exist before the thirteen are added and
    // its categories before they are replaced.
    server.run(QString::fromUtf8(fixtureSql.readAll()) + largeSiteSql(), &error);
    if (!error.isEmpty()) {
        std::fprintf(stderr, "loading the site failed: %s\n", qPrintable(error));
        return 2;
    }
    // Made only once the server runs, since the site's configuration names its socket.
    const QString root = makeSiteFolder(folder.path(), server.socketPath());

    // This first reading is kept for the printout and for the checks below.
    const SiteKnowledge site = readSite(root);
    std::printf("site: %lld categories, %lld models, %lld settings; database: %s\n",
                qlonglong(site.categories.size()), qlonglong(site.models.size()),
                qlonglong(site.settings.size()), qPrintable(site.database.summary()));
    // Exits with 2 rather than timing a reader that never reached the database.
    if (site.database.outcome != DatabaseReport::Reached)
        return 2;

    QList<double> inProcess, command;
    for (int run = 0; run < kRuns; ++run) {
        QElapsedTimer clock;
        clock.start();
        readSite(root);
        inProcess.append(clock.nsecsElapsed() / 1e6);
    }
    // The executable's start-up alone, for comparison: the machine's load shows in both.
    QList<double> commandCpu, startup, startupCpu;
    // The two commands alternate within each run.
    for (int run = 0; run < kRuns; ++run) {
        const RunTimes siteInfo = timedRun({u"--site-info"_s, root});
        command.append(siteInfo.wallMs);
        commandCpu.append(siteInfo.cpuMs);
        const RunTimes version = timedRun({u"--version"_s});
        startup.append(version.wallMs);
        startupCpu.append(version.cpuMs);
    }
    const char* goal = "  goal <= 100 ms";
    report("readSite (files and database)", inProcess, goal);
    report("Quarnel --site-info, wall clock", command, goal);
    report("Quarnel --site-info, CPU time", commandCpu, goal);
    report("Quarnel --version, wall clock", startup);
    report("Quarnel --version, CPU time", startupCpu);

    // Interleaved, so the machine's load weighs on both alike.
    const QByteArray text = listTemplate();
    // Both check the same text under the same file name; they differ only in whether the site read
    // above is known.
    CheckOptions stock;
    stock.fileName = root + u"/templets/default/list_article.htm"_s;
    CheckOptions known = stock;
    known.site = &site;
    QList<double> withoutSite, withSite;
    // Indexed by whether the options know the site: 0 without, 1 with; each holds the last run's
    // count.
    qsizetype found[2] = {};
    for (int run = 0; run < 20 * kRuns; ++run) {
        for (const CheckOptions* options : {&stock, &known}) {
            QElapsedTimer clock;
            clock.start();
            const CheckResult result = checkTemplate(text, TemplateEncoding::Utf8, *options);
            (options == &stock ? withoutSite : withSite).append(clock.nsecsElapsed() / 1e6);
            found[options == &known] = result.diagnostics.size();
        }
    }
    std::printf("checking a %lld-byte list template: %lld findings without the site, %lld with\n",
                qlonglong(text.size()), qlonglong(found[0]), qlonglong(found[1]));
    // One more check, to show up to three of its findings.
    for (const Diagnostic& diagnostic :
         checkTemplate(text, TemplateEncoding::Utf8, known).diagnostics.mid(0, 3))
        std::printf("  %s\n", qPrintable(diagnostic.message));
    report("check, DedeCMS's stock facts", withoutSite);
    report("check, the site known", withSite);
    // From the unrounded medians: the check takes a fraction of a millisecond.
    const double extra = median(withSite) / median(withoutSite) - 1;
    std::printf("the site known costs %.1f %% more (medians %.1f and %.1f us)  goal <= 10 %%\n",
                100 * extra, 1000 * median(withSite), 1000 * median(withoutSite));
    // Returns 0 whether or not the goals were met; they are only printed.
    return 0;
}
