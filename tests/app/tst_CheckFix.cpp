#include "tests/support/RunQuarnel.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using namespace Qt::Literals::StringLiterals;

namespace {

QByteArray gbk(const QString& text)
{
    QStringEncoder encoder("GB18030");
    return encoder.encode(text);
}

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeAll(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

struct stat statusOf(const QString& path)
{
    struct stat status = {};
    ::stat(QFile::encodeName(path).constData(), &status);
    return status;
}

} // namespace

// `Quarnel --check --fix`: the certain fixes written back in place, atomically, the file's
// encoding, line breaks and permissions kept.
class tst_CheckFix : public QObject
{
    Q_OBJECT

private slots:
    void rewritesOnlyTheFixedBytes_data();
    void rewritesOnlyTheFixedBytes();
    void aFileWithNothingCertainIsNotTouched();
    void aLinkedTemplateIsFixedThroughItsLink();
};

void tst_CheckFix::rewritesOnlyTheFixedBytes_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QByteArray>("after");
    const QString broken = u"<title>标题</title>\r\n<p>{dede: field.title/}</p>\r\n"_s;
    const QString fixed = u"<title>标题</title>\r\n<p>{dede:field.title/}</p>\r\n"_s;
    QTest::newRow("UTF-8, CRLF") << broken.toUtf8() << fixed.toUtf8();
    QTest::newRow("GBK, CRLF") << gbk(broken) << gbk(fixed);
    QTest::newRow("UTF-8 with a byte order mark, LF")
        << "\xEF\xBB\xBF" + QString(broken).replace(u"\r\n"_s, u"\n"_s).toUtf8()
        << "\xEF\xBB\xBF" + QString(fixed).replace(u"\r\n"_s, u"\n"_s).toUtf8();
}

void tst_CheckFix::rewritesOnlyTheFixedBytes()
{
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, after);
    QTemporaryDir dir;
    const QString path = dir.filePath(u"index.htm"_s);
    QVERIFY(writeAll(path, before));
    QCOMPARE(::chmod(QFile::encodeName(path).constData(), 0640), 0);
    const ino_t inode = statusOf(path).st_ino;

    const QuarnelRun run = runQuarnel({u"--check"_s, u"--fix"_s, path});
    QCOMPARE(run.exitStatus, QProcess::NormalExit);
    QCOMPARE(run.exitCode, 0); // nothing left to report
    QCOMPARE(readAll(path), after);
    QCOMPARE(statusOf(path).st_mode & 07777, mode_t(0640));
    // A new file renamed over the old one, and nothing else left in the folder.
    QVERIFY(statusOf(path).st_ino != inode);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{u"index.htm"_s});
}

void tst_CheckFix::aFileWithNothingCertainIsNotTouched()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"list.htm"_s);
    // A value outside the set is reported but has no certain fix.
    const QByteArray text = "{dede:arclist orderby='date'}<li>[field:title/]</li>{/dede:arclist}\n";
    QVERIFY(writeAll(path, text));
    const ino_t inode = statusOf(path).st_ino;
    const QuarnelRun run = runQuarnel({u"--check"_s, u"--fix"_s, path});
    QCOMPARE(run.exitCode, 1);
    QVERIFY(run.outText().contains(u"bad-value"_s));
    QCOMPARE(readAll(path), text);
    QCOMPARE(statusOf(path).st_ino, inode);
}

void tst_CheckFix::aLinkedTemplateIsFixedThroughItsLink()
{
    QTemporaryDir dir;
    const QString target = dir.filePath(u"real.htm"_s);
    const QString link = dir.filePath(u"index.htm"_s);
    QVERIFY(writeAll(target, "<p>{dede: field.title/}</p>\n"));
    QVERIFY(QFile::link(target, link));
    QCOMPARE(runQuarnel({u"--check"_s, u"--fix"_s, link}).exitCode, 0);
    QVERIFY(QFileInfo(link).isSymLink());
    QCOMPARE(readAll(target), QByteArray("<p>{dede:field.title/}</p>\n"));
}

QTEST_GUILESS_MAIN(tst_CheckFix)
#include "tst_CheckFix.moc"
