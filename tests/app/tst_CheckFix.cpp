/*
 * Runs the built `Quarnel --check --fix` on files in temporary folders and then inspects what it
 * left: the bytes, inode, mode, owner, extended attributes and folder listing. The helpers in the
 * anonymous namespace write fixture bytes, read them back and stat them, and runQuarnel starts the
 * program, optionally with extra environment entries and a shell wrapper script. A new inode after
 * a run shows that a new file was renamed over the old one, and an unchanged inode shows that the
 * file was never replaced. fixWithCommandBeforeRename injects a shell command between the
 * program's read and its rename, so a test can change the file during the run. Rows that need root
 * or ACL support skip themselves when these are missing.
 */
#include "tests/support/RunQuarnel.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <cstring>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// GB18030 encodes every GBK character with the same bytes, so for the text used here this yields
// the GBK bytes.
QByteArray gbk(const QString& text)
{
    QStringEncoder encoder("GB18030");
    return encoder.encode(text);
}

// A file that cannot be opened reads as an empty array, so the comparison that follows fails
// instead of the test stopping here.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// WriteOnly truncates an existing file, and the result is true only when every byte was written,
// so a short write counts as a failure.
bool writeAll(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The stat result is not checked. Callers only compare fields, and the struct is zero-filled
// beforehand.
struct stat statusOf(const QString& path)
{
    struct stat status = {};
    ::stat(QFile::encodeName(path).constData(), &status);
    return status;
}

// A template with one certain fix (the space after `{dede:`), and what it becomes.
const QByteArray kBroken = "<p>{dede: field.title/}</p>\n";
// This differs from kBroken only by that one space, so a correct rewrite is exactly one byte
// shorter.
const QByteArray kFixed = "<p>{dede:field.title/}</p>\n";

// Runs `Quarnel --check --fix path` with `command` run by the shell between the read and
// the rename (see support/BeforeRename.cpp), with PATH_NAME set to `path`.
QuarnelRun fixWithCommandBeforeRename(const QString& path, const QString& command)
{
    // PATH_NAME lets the command name the file as "$PATH_NAME". The ASAN_OPTIONS entry stops
    // AddressSanitizer from refusing to run when a preloaded library comes ahead of its runtime in
    // a sanitised build.
    return runQuarnel({u"--check"_s, u"--fix"_s, path},
                      {u"LD_PRELOAD="_s + QStringLiteral(BEFORE_RENAME_LIBRARY),
                       u"ASAN_OPTIONS=verify_asan_link_order=0"_s, u"PATH_NAME="_s + path,
                       u"QUARNEL_TEST_BEFORE_RENAME="_s + command});
}

// As the unprivileged user `nobody`, for what root's rights would hide.
const QString kAsNobody =
    u"exec setpriv --reuid=nobody --regid=nogroup --clear-groups \"$0\" \"$@\""_s;

// Nothing but `names` in the folder: no temporary file left behind.
QStringList entries(const QString& folder)
{
    // Hidden and System are included so that dot-files, sockets, fifos and dangling links left
    // behind still show up. Without "." and "..", an untouched folder lists only the template.
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                  QDir::NoDotAndDotDot);
}

} // namespace

// `Quarnel --check --fix`: the certain fixes written back in place, atomically, the file's
// encoding, line breaks and permissions kept.
class tst_CheckFix : public QObject
{
    Q_OBJECT

private slots:
    // Each _data slot fills the rows for the slot of the same name, and QTest runs that slot once
    // per row.
    void rewritesOnlyTheFixedBytes_data();
    void rewritesOnlyTheFixedBytes();
    void aFileWithNothingCertainIsNotTouched();
    void aLinkedTemplateIsFixedThroughItsLink();
    void keepsOwnerModeAndAttributes_data();
    void keepsOwnerModeAndAttributes();
    void aFileChangedAfterReadingIsLeft_data();
    void aFileChangedAfterReadingIsLeft();
    void refusesWhatItMustNotRewrite_data();
    void refusesWhatItMustNotRewrite();
    void aFailedRewriteIsSaidAndItsProblemsShown_data();
    void aFailedRewriteIsSaidAndItsProblemsShown();
};

// Each expected value is made with the same encoding and line breaks as its input, so any
// re-encoding, dropped byte order mark or line-break normalisation breaks the comparison.
void tst_CheckFix::rewritesOnlyTheFixedBytes_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QByteArray>("after");
    // The Chinese title before the tag makes the UTF-8 and GBK bytes differ, so decoding with the
    // wrong codec would alter the untouched part of the file.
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
    // The mode is set explicitly so that the check after the run does not depend on the umask.
    QCOMPARE(::chmod(QFile::encodeName(path).constData(), 0640), 0);
    const ino_t inode = statusOf(path).st_ino;

    const QuarnelRun run = runQuarnel({u"--check"_s, u"--fix"_s, path});
    QCOMPARE(run.exitStatus, QProcess::NormalExit);
    QCOMPARE(run.exitCode, 0); // nothing left to report
    QCOMPARE(readAll(path), after);
    // Masking with 07777 keeps only the permission and set-ID bits and drops the file-type bits.
    QCOMPARE(statusOf(path).st_mode & 07777, mode_t(0640));
    // A new file renamed over the old one, and nothing else left in the folder.
    QVERIFY(statusOf(path).st_ino != inode);
    // Files and hidden files are listed, so a leftover temporary file would appear next to
    // index.htm.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{u"index.htm"_s});
}

// The orderby value is reported but has no certain correction, so nothing may be written and the
// file must keep its inode.
void tst_CheckFix::aFileWithNothingCertainIsNotTouched()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"list.htm"_s);
    // A value outside the set is reported but has no certain fix.
    const QByteArray text = "{dede:arclist orderby='date'}<li>[field:title/]</li>{/dede:arclist}\n";
    QVERIFY(writeAll(path, text));
    const ino_t inode = statusOf(path).st_ino;
    const QuarnelRun run = runQuarnel({u"--check"_s, u"--fix"_s, path});
    // Exit code 1 means that problems were reported. Elsewhere 0 means nothing is left, and 2
    // means a rewrite was refused or failed.
    QCOMPARE(run.exitCode, 1);
    QVERIFY(run.outText().contains(u"bad-value"_s));
    QCOMPARE(readAll(path), text);
    // An unchanged inode shows that the program did not even write the same text back through a
    // rename.
    QCOMPARE(statusOf(path).st_ino, inode);
}

// Renaming onto the link's path would turn the link into a regular file. The isSymLink check
// catches that, and the target must still hold the corrected text.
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

// The read-only row shows that a rewrite needs no write permission on the file itself, only on the
// folder. The setgid row checks that special bits survive, and "another owner" needs root to
// chown.
void tst_CheckFix::keepsOwnerModeAndAttributes_data()
{
    QTest::addColumn<mode_t>("mode");
    QTest::addColumn<bool>("givenToNobody");
    QTest::addColumn<bool>("withAcl");
    QTest::newRow("read-only") << mode_t(0444) << false << false;
    QTest::newRow("setgid") << mode_t(02664) << false << false;
    QTest::newRow("another owner") << mode_t(0640) << true << false;
    QTest::newRow("ACL and attribute") << mode_t(0640) << false << true;
}

void tst_CheckFix::keepsOwnerModeAndAttributes()
{
    QFETCH(mode_t, mode);
    QFETCH(bool, givenToNobody);
    QFETCH(bool, withAcl);
    // Only root may chown to another user, so this row is skipped for everyone else.
    if (givenToNobody && ::geteuid() != 0)
        QSKIP("only root can give a file to another user");
    QTemporaryDir dir;
    const QString path = dir.filePath(u"index.htm"_s);
    QVERIFY(writeAll(path, kBroken));
    const QByteArray name = QFile::encodeName(path);
    if (givenToNobody)
        QCOMPARE(::chown(name.constData(), 65534, 65534), 0);
    if (withAcl) {
        // The length is 4, the bytes of "site" without a terminator.
        QCOMPARE(::setxattr(name.constData(), "user.origin", "site", 4, 0), 0);
        // user::rw- user:nobody:r-- group::r-- mask::r-- other::---
        const unsigned char acl[] = {2,    0, 0, 0,                          // version
                                     1,    0, 6, 0, 0xFF, 0xFF, 0xFF, 0xFF,  // owner
                                     2,    0, 4, 0, 0xFE, 0xFF, 0,    0,     // nobody
                                     4,    0, 4, 0, 0xFF, 0xFF, 0xFF, 0xFF,  // group
                                     0x10, 0, 4, 0, 0xFF, 0xFF, 0xFF, 0xFF,  // mask
                                     0x20, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF}; // other
        // An ACL write that fails means the file system has none, so the row is skipped rather
        // than failed.
        if (::setxattr(name.constData(), "system.posix_acl_access", acl, sizeof acl, 0) != 0)
            QSKIP("this file system keeps no ACLs");
    }
    // The mode is applied after chown and the attributes, because chown may clear set-ID bits, so
    // `before` records the final mode including setgid.
    QCOMPARE(::chmod(name.constData(), mode), 0);
    const struct stat before = statusOf(path);

    const QuarnelRun run = runQuarnel({u"--check"_s, u"--fix"_s, path});
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(readAll(path), kFixed);
    const struct stat after = statusOf(path);
    // A new inode means a new file replaced the old one, so the owner, mode and attributes
    // compared next had to be copied onto it.
    QVERIFY(after.st_ino != before.st_ino);
    QCOMPARE(after.st_mode, before.st_mode);
    QCOMPARE(after.st_uid, before.st_uid);
    QCOMPARE(after.st_gid, before.st_gid);
    if (withAcl) {
        char value[256];
        QCOMPARE(::getxattr(name.constData(), "user.origin", value, sizeof value), ssize_t(4));
        QCOMPARE(QByteArray(value, 4), QByteArray("site"));
        // 44 is sizeof acl (4 + 5 × 8 bytes), so the whole ACL came across rather than one rebuilt
        // from the mode.
        QCOMPARE(::getxattr(name.constData(), "system.posix_acl_access", value, sizeof value),
                 ssize_t(44));
    }
    QCOMPARE(entries(dir.path()), QStringList{u"index.htm"_s});
}

// The shell substitutes $PATH_NAME, and the test substitutes $SECRET itself, since the preload
// only passes PATH_NAME.
void tst_CheckFix::aFileChangedAfterReadingIsLeft_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QByteArray>("expected");
    QTest::addColumn<bool>("becomesLink");
    // Another user swaps the template for a link to a file they may not write.
    QTest::newRow("swapped for a link")
        << u"rm -f \"$PATH_NAME\" && ln -s \"$SECRET\" \"$PATH_NAME\""_s << QByteArray() << true;
    QTest::newRow("saved in place") << u"printf 'saved by its user\\n' > \"$PATH_NAME\""_s
                                    << QByteArray("saved by its user\n") << false;
    QTest::newRow("saved by a rename")
        << u"printf 'saved by its user\\n' > \"$PATH_NAME.new\" && mv \"$PATH_NAME.new\" "
           u"\"$PATH_NAME\""_s
        << QByteArray("saved by its user\n") << false;
}

// In every row the program must notice the change, exit with 2, still print what it read, and
// leave nothing but index.htm in the folder.
void tst_CheckFix::aFileChangedAfterReadingIsLeft()
{
    QFETCH(QString, command);
    QFETCH(QByteArray, expected);
    QFETCH(bool, becomesLink);
    QTemporaryDir dir;
    QTemporaryDir elsewhere;
    const QString path = dir.filePath(u"index.htm"_s);
    const QString secret = elsewhere.filePath(u"secret"_s);
    QVERIFY(writeAll(path, kBroken));
    QVERIFY(writeAll(secret, "root's own text\n"));

    const QuarnelRun run =
        fixWithCommandBeforeRename(path, QString(command).replace(u"$SECRET"_s, secret));
    QCOMPARE(run.exitStatus, QProcess::NormalExit);
    QCOMPARE(run.exitCode, 2);
    QVERIFY2(run.errText().contains(u"changed after it was read"_s), qPrintable(run.errText()));
    // What was read is still reported.
    QVERIFY2(run.outText().startsWith(path + u":1:4: "_s), qPrintable(run.outText()));
    // The secret keeps its text, so the program did not write through the link swapped in at the
    // file's path.
    QCOMPARE(readAll(secret), QByteArray("root's own text\n"));
    QCOMPARE(QFileInfo(path).isSymLink(), becomesLink);
    // For the saves, the text the user wrote wins over the program's rewrite.
    if (!becomesLink)
        QCOMPARE(readAll(path), expected);
    QCOMPARE(entries(dir.path()), QStringList{u"index.htm"_s});
}

// A file with two hard links, or a link leading out of the checked folder, must not be replaced.
// Each row gives the words the refusal must contain.
void tst_CheckFix::refusesWhatItMustNotRewrite_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("said");
    QTest::newRow("hard link") << u"hard link"_s << u"2 hard links"_s;
    QTest::newRow("link out of the folder") << u"link outside"_s << u"outside the checked folder"_s;
}

// The file to be checked lies in site/, and what it links to lies in another temporary folder, so
// a symbolic link points outside the checked folder.
void tst_CheckFix::refusesWhatItMustNotRewrite()
{
    QFETCH(QString, kind);
    QFETCH(QString, said);
    QTemporaryDir dir;
    QTemporaryDir elsewhere;
    const QString path = dir.filePath(u"site/index.htm"_s);
    QVERIFY(QDir().mkpath(dir.filePath(u"site"_s)));
    const QString other = elsewhere.filePath(u"other.htm"_s);
    QVERIFY(writeAll(other, kBroken));
    if (kind == u"hard link")
        QCOMPARE(::link(QFile::encodeName(other).constData(), QFile::encodeName(path).constData()),
                 0);
    else
        QVERIFY(QFile::link(other, path));

    // Named, and found in the folder.
    for (const QString& argument : {path, dir.filePath(u"site"_s)}) {
        // The refusal is checked both when the path is named and when it is found by scanning
        // site/. In both cases the problem is still listed, and neither name sees a change.
        const QuarnelRun run = runQuarnel({u"--check"_s, u"--fix"_s, argument});
        QCOMPARE(run.exitCode, 2);
        QVERIFY2(run.errText().contains(said), qPrintable(run.errText()));
        QVERIFY2(run.outText().contains(u"[empty-tag-name]"_s), qPrintable(run.outText()));
        QCOMPARE(readAll(other), kBroken);
        QCOMPARE(readAll(path), kBroken);
    }
}

// strerror gives the system's text for each errno, which the program's message must contain.
void tst_CheckFix::aFailedRewriteIsSaidAndItsProblemsShown_data()
{
    QTest::addColumn<QString>("failure");
    QTest::addColumn<QString>("reason");
    QTest::newRow("read-only folder")
        << u"read-only folder"_s << QString::fromLocal8Bit(std::strerror(EACCES));
    QTest::newRow("file size limit")
        << u"file size limit"_s << QString::fromLocal8Bit(std::strerror(EFBIG));
    QTest::newRow("full disk") << u"full disk"_s << QString::fromLocal8Bit(std::strerror(ENOSPC));
}

// The failure is set up before the file is written and the folder locked only afterwards, and
// cleanup happens before the checks, so a failed QCOMPARE never leaves a mount or an unremovable
// folder behind.
void tst_CheckFix::aFailedRewriteIsSaidAndItsProblemsShown()
{
    QFETCH(QString, failure);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    QString folder = dir.filePath(u"site"_s);
    QVERIFY(QDir().mkpath(folder));
    // A large template, so that its copy does not fit where the disk is full.
    const QByteArray text = kBroken + QByteArray(qsizetype{40} * 1024, ' ') + '\n';
    QString script;
    // Permission bits do not stop root. So the temporary folder stays root's at 0755, the file is
    // given away, and the run happens as nobody, who cannot create a file in site/.
    if (failure == u"read-only folder" && ::geteuid() == 0) {
        // Root writes anywhere: the folder is root's, the file and the run another user's.
        QCOMPARE(::chmod(QFile::encodeName(dir.path()).constData(), 0755), 0);
        script = kAsNobody;
    } else if (failure == u"file size limit") {
        // With SIGXFSZ ignored, a write past the limit fails with EFBIG instead of killing the
        // process.
        script = uR"(trap '' XFSZ; ulimit -f 20; exec "$0" "$@")"_s;
    } else if (failure == u"full disk" && ::mount("tmpfs", QFile::encodeName(folder).constData(),
                                                  "tmpfs", 0, "size=64k") != 0) {
        QSKIP("no small file system can be mounted here (needs root)");
    }
    const QString path = folder + u"/index.htm"_s;
    QVERIFY(writeAll(path, text));
    // For a user other than root, making site/ 0555 is enough to keep any temporary file from
    // being created beside the template.
    if (failure == u"read-only folder" && ::geteuid() == 0)
        QCOMPARE(::chown(QFile::encodeName(path).constData(), 65534, 65534), 0);
    else if (failure == u"read-only folder")
        QCOMPARE(::chmod(QFile::encodeName(folder).constData(), 0555), 0);

    const QuarnelRun run = runQuarnel({u"--check"_s, u"--fix"_s, path}, {}, script);
    // The listing is taken before the unmount, which would otherwise show the empty folder
    // underneath.
    const QStringList left = entries(folder);
    ::chmod(QFile::encodeName(folder).constData(), 0755); // for QTemporaryDir to remove it
    if (failure == u"full disk")
        ::umount(QFile::encodeName(folder).constData());
    QCOMPARE(run.exitStatus, QProcess::NormalExit);
    QCOMPARE(run.exitCode, 2);
    QVERIFY2(run.errText().contains(u"cannot rewrite "_s + path + u": "_s) &&
                 run.errText().contains(reason),
             qPrintable(run.errText()));
    QVERIFY2(run.outText().startsWith(path + u":1:4: 错误: "_s), qPrintable(run.outText()));
    QCOMPARE(left, QStringList{u"index.htm"_s});
    // After the unmount, path names the empty folder beneath, so the file's text is only checked
    // in the other rows.
    if (failure != u"full disk")
        QCOMPARE(readAll(path), text);
}

// QTEST_GUILESS_MAIN runs every private slot, and the generated moc file supplies the slot table
// it uses.
QTEST_GUILESS_MAIN(tst_CheckFix)
#include "tst_CheckFix.moc"
