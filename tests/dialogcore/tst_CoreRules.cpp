/*
 * Checks rules the dialog layer relies on: command routing along an owner chain and then to the
 * application, the program name and help file derived from the path the program was started by,
 * rounding of dialog units, Chromium flags and rendering environment switches, the promotional
 * page address, combo-box prefix matching and radio-button sets in dialog templates. FakeTarget
 * records every target offered a command in a shared RoutingLog, so tests can compare the order of
 * offers. Radio sets pass through normalised before comparison, so order is ignored. Tests that
 * change the working directory, PATH or QUARNEL_DIAGNOSTICS put the saved values back before
 * comparing.
 */
#include "QuarnelSettings.h"
#include "dialogcore/ComboSelection.h"
#include "dialogcore/CommandRouting.h"
#include "dialogcore/DialogUnits.h"
#include "dialogcore/EngineSetup.h"
#include "dialogcore/PageAddress.h"
#include "dialogcore/RadioSets.h"
#include "resources/AppIdentity.h"
#include "resources/MainMenu.h"
#include "resources/Resources.h"
#include "resources/templates/AboutBoxTemplate.h"
#include "resources/templates/ArticleListGeneratorTemplate.h"
#include "resources/templates/ContentPageTagsTemplate.h"
#include "resources/templates/DatabaseStatementsTemplate.h"
#include "resources/templates/HomePageTagsTemplate.h"
#include "resources/templates/HotTagsTemplate.h"
#include "resources/templates/ListPageTagsTemplate.h"
#include "resources/templates/MainWindowTemplate.h"
#include "resources/templates/TutorialOfferTemplate.h"
#include "snippets/SnippetWindowData.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

using IdSets = QVector<QVector<int>>;
// Registered so that DialogTemplate values can be a QTest data column.
Q_DECLARE_METATYPE(DialogTemplate)

namespace {

// Every FakeTarget writes to one shared log, so the order of offers is recorded across the whole
// chain.
struct RoutingLog
{
    QStringList offers; // who was asked, in order
    // Targets that accepted the command. The tests expect at most one entry.
    QStringList handlers;
};

// A window or the application with a message table of its own.
class FakeTarget : public CommandTarget
{
public:
    // owner is the next target in the chain. A null owner ends the chain before routeCommand turns
    // to the application.
    FakeTarget(const QString& name, RoutingLog& log, CommandTarget* owner = nullptr)
        : m_name(name), m_log(log), m_owner(owner)
    {
    }
    // Puts id in this target's message table, so handleOwnCommand accepts it.
    void handle(int id) { m_table.append(id); }
    const QString& name() const { return m_name; }

    // Each offer is logged before the table lookup, so targets that decline also appear in offers.
    bool handleOwnCommand(int id) override
    {
        m_log.offers.append(m_name);
        if (!m_table.contains(id))
            return false;
        m_log.handlers.append(m_name);
        return true;
    }
    // This is the link routeCommand follows to the next owner.
    CommandTarget* commandOwner() const override { return m_owner; }

private:
    QString m_name;
    // A reference, so the log must outlive the target. In the tests both are locals in the same
    // scope.
    RoutingLog& m_log;
    CommandTarget* m_owner;
    QList<int> m_table;
};

// Every control gets the text "x" and a 10 by 10 rectangle at the origin, so only kind, id and
// styles vary between cases.
ControlTemplate control(ControlKind kind, int id, unsigned styles = NoStyle)
{
    return {id, kind, u"x"_s, {0, 0, 10, 10}, styles};
}

ControlTemplate radio(int id, unsigned styles = NoStyle)
{
    return control(ControlKind::AutoRadioButton, id, styles);
}

// Labels default to GroupStart, which is how the fixtures begin a new radio group.
ControlTemplate label(unsigned styles = GroupStart)
{
    return control(ControlKind::StaticText, kNoControlId, styles);
}

// Only number and controls are set. The rest of the template keeps its defaults.
DialogTemplate fixture(const QVector<ControlTemplate>& controls)
{
    DialogTemplate t;
    t.number = 900;
    t.controls = controls;
    return t;
}

// Membership is what makes a radio set; the order inside a set and of the sets is not.
IdSets normalised(IdSets sets)
{
    for (QVector<int>& set : sets)
        std::sort(set.begin(), set.end());
    std::sort(sets.begin(), sets.end());
    return sets;
}

// Collects the choice ids in data order. normalised later makes that order irrelevant.
QVector<int> choiceIds(const SnippetWindowData& data)
{
    QVector<int> ids;
    for (const SnippetChoice& choice : data.choices)
        ids.append(choice.id);
    return ids;
}

} // namespace

class TestCoreRules : public QObject
{
    Q_OBJECT

private slots:
    void commandRouting_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<int>("owners");          // length of the owner chain
        QTest::addColumn<QStringList>("tables");  // targets whose table holds the command
        QTest::addColumn<QStringList>("offered"); // in the order they were asked
        QTest::addColumn<QString>("handledBy");   // empty: dropped

        // These names must match the ones given to the FakeTargets in commandRouting, because
        // tables and expected offers refer to targets by name.
        const QString window = u"window"_s;
        const QString owner = u"owner"_s;
        const QString ownersOwner = u"owner's owner"_s;
        const QString app = u"application"_s;

        // The hot tags window (a tool window) owned by the main window, which handles the
        // menu's category commands itself.
        for (int id : {MainMenu::HomePageTags, MainMenu::ListPageTags, MainMenu::ContentPageTags,
                       MainMenu::SinglePageTags, MainMenu::DatabaseTags})
            QTest::addRow("menu %d from a tool window is dropped", id)
                << id << 1 << QStringList{owner} << QStringList{window} << QString();
        // The window declines, and its owner is offered the command and handles it. The category
        // rows above show that an id the owner holds can still stop at the window.
        QTest::newRow("contact 32775 reaches the owner")
            << int(MainMenu::ContactAuthor) << 1 << QStringList{owner} << QStringList{window, owner}
            << owner;
        QTest::newRow("help 57670 reaches the application")
            << int(MainMenu::Help) << 1 << QStringList{app} << QStringList{window, owner, app}
            << app;
        QTest::newRow("version notes 32776: nobody")
            << int(MainMenu::VersionNotes) << 1 << QStringList() << QStringList{window, owner, app}
            << QString();

        // Taken with the next rows, only ids from 32768 through 61439 are passed beyond the
        // window. 32767 stays with the window even though both the owner and the application hold
        // it.
        QTest::newRow("32767 is not forwarded")
            << 32767 << 1 << QStringList{owner, app} << QStringList{window} << QString();
        QTest::newRow("32768 is forwarded")
            << 32768 << 1 << QStringList{owner} << QStringList{window, owner} << owner;
        QTest::newRow("61439 is forwarded")
            << 61439 << 1 << QStringList{app} << QStringList{window, owner, app} << app;
        QTest::newRow("61440 is not forwarded")
            << 61440 << 1 << QStringList{owner, app} << QStringList{window} << QString();
        // 0xF060 is 61536, which is above the forwarded range.
        QTest::newRow("system command close is not forwarded")
            << 0xF060 << 1 << QStringList{owner, app} << QStringList{window} << QString();

        // When the window's own table holds the id, nothing else is asked, even when others hold
        // it too.
        QTest::newRow("control handled by the window itself")
            << int(HotTagsTemplate::SubcategoriesTag) << 1 << QStringList{window, owner, app}
            << QStringList{window} << window;
        QTest::newRow("forwardable command handled by the window itself")
            << int(MainMenu::ContactAuthor) << 1 << QStringList{window, owner, app}
            << QStringList{window} << window;

        QTest::newRow("chain: the owner's owner handles it")
            << int(MainMenu::ContactAuthor) << 2 << QStringList{ownersOwner, app}
            << QStringList{window, owner, ownersOwner} << ownersOwner;
        // Routing stops at the first owner that accepts, so the farther owner is never asked.
        QTest::newRow("chain: the nearer owner wins")
            << int(MainMenu::ContactAuthor) << 2 << QStringList{owner, ownersOwner}
            << QStringList{window, owner} << owner;
        // The application comes only after the whole owner chain has declined.
        QTest::newRow("chain: on to the application")
            << int(MainMenu::Help) << 2 << QStringList{app}
            << QStringList{window, owner, ownersOwner, app} << app;
    }

    void commandRouting()
    {
        QFETCH(int, id);
        QFETCH(int, owners);
        QFETCH(QStringList, tables);
        QFETCH(QStringList, offered);
        QFETCH(QString, handledBy);

        RoutingLog log;
        FakeTarget app(u"application"_s, log);
        FakeTarget ownersOwner(u"owner's owner"_s, log);
        // With owners == 2 the chain is window, owner, owner's owner. Otherwise it ends at owner.
        FakeTarget owner(u"owner"_s, log, owners == 2 ? &ownersOwner : nullptr);
        FakeTarget window(u"window"_s, log, &owner);
        // Gives each target named in tables the command id in its table.
        for (FakeTarget* target : {&app, &ownersOwner, &owner, &window})
            if (tables.contains(target->name()))
                target->handle(id);

        // The application is passed separately and is not part of the owner chain. The result says
        // whether anyone accepted.
        const bool handled = routeCommand(window, id, &app);

        QCOMPARE(log.offers, offered);
        // At most one target may handle a command.
        QCOMPARE(log.handlers, handledBy.isEmpty() ? QStringList() : QStringList{handledBy});
        QCOMPARE(handled, !handledBy.isEmpty());
    }

    void routingWithoutApplication()
    {
        RoutingLog log;
        FakeTarget owner(u"owner"_s, log);
        FakeTarget window(u"window"_s, log, &owner);
        // With no application the chain is still offered, and the result is false.
        QVERIFY(!routeCommand(window, MainMenu::Help, nullptr));
        QCOMPARE(log.offers, (QStringList{u"window"_s, u"owner"_s}));
    }

    void applicationNameAndHelpFile_data()
    {
        QTest::addColumn<QString>("executable");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("helpFile");

        // The help file sits beside the executable, with the base name and ".HLP" in upper case.
        QTest::newRow("no extension")
            << u"/opt/q/Quarnel"_s << u"Quarnel"_s << u"/opt/q/Quarnel.HLP"_s;
        QTest::newRow("windows extension")
            << u"/x/Quarnel.EXE"_s << u"Quarnel"_s << u"/x/Quarnel.HLP"_s;
        // Only the last extension is removed, so "my.tool.bin" gives "my.tool".
        QTest::newRow("renamed copy, last extension only")
            << u"/x/my.tool.bin"_s << u"my.tool"_s << u"/x/my.tool.HLP"_s;
        // A dot in a folder name is not taken as an extension.
        QTest::newRow("dot in a folder name")
            << u"/home/a.b/Quarnel"_s << u"Quarnel"_s << u"/home/a.b/Quarnel.HLP"_s;
    }

    void applicationNameAndHelpFile()
    {
        QFETCH(QString, executable);
        QFETCH(QString, name);
        QFETCH(QString, helpFile);
        QCOMPARE(applicationNameFromPath(executable), name);
        QCOMPARE(helpFilePathFor(executable), helpFile);
    }

    // A link named Bar to the executable names the program Bar, with its help file beside
    // the link, however the link was started.
    void nameComesFromTheFileStartedNotTheExecutable_data()
    {
        QTest::addColumn<QString>("startedAs");
        QTest::newRow("absolute path") << u"{dir}/Bar"_s;
        QTest::newRow("relative path") << u"./Bar"_s;
        QTest::newRow("found on PATH") << u"Bar"_s;
    }

    void nameComesFromTheFileStartedNotTheExecutable()
    {
        QFETCH(QString, startedAs);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // An empty file is enough, because only its path and permissions matter. Bar is then made
        // as a link to it.
        const QString program = dir.filePath(u"Quarnel"_s);
        QFile file(program);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        QVERIFY(file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        QVERIFY(QFile::link(program, dir.filePath(u"Bar"_s)));

        const QString savedCwd = QDir::currentPath();
        const QByteArray savedPath = qgetenv("PATH");
        // The current directory lets "./Bar" resolve, and prepending the directory to PATH lets a
        // bare "Bar" be found. The ':' separator is the Unix one.
        QDir::setCurrent(dir.path());
        qputenv("PATH", QFile::encodeName(dir.path()) + ":" + savedPath);
        // replace changes the fetched copy, substituting the real directory for "{dir}".
        const QString path = startedPathFrom(startedAs.replace(u"{dir}"_s, dir.path()));
        // Restored before any comparison, so a failed check still leaves the process unchanged.
        QDir::setCurrent(savedCwd);
        qputenv("PATH", savedPath);

        QCOMPARE(applicationNameFromPath(path), u"Bar"_s);
        // The help file is named after the link, not after the file it points to.
        QCOMPARE(helpFilePathFor(path), QDir(dir.path()).absoluteFilePath(u"Bar.HLP"_s));
    }

    void mulDivRounds_data()
    {
        QTest::addColumn<int>("a");
        QTest::addColumn<int>("b");
        QTest::addColumn<int>("c");
        QTest::addColumn<int>("expected");

        // mulDiv computes a*b/c rounded to nearest: 174*6/4 = 261 exactly.
        QTest::newRow("exact") << 174 << 6 << 4 << 261;
        // 177*12/8 = 265.5, which rounds up to 266.
        QTest::newRow("half rounds up") << 177 << 12 << 8 << 266;
        QTest::newRow("below half rounds down") << 5 << 1 << 4 << 1;
        QTest::newRow("above half rounds up") << 7 << 1 << 4 << 2;
        // -3/2 = -1.5, which rounds away from zero to -2.
        QTest::newRow("negative half rounds away from zero") << -3 << 1 << 2 << -2;
        QTest::newRow("negative below half") << -5 << 1 << 4 << -1;
        // 3/-2 = -1.5 becomes -2, so the divisor's sign is handled like the dividend's.
        QTest::newRow("negative divisor") << 3 << 1 << -2 << -2;
        QTest::newRow("both negative") << -3 << 1 << -2 << 2;
        // 2147483647*2 overflows int, yet the result is exact, so the product must be kept in a
        // wider type.
        QTest::newRow("product beyond 32 bits") << 2147483647 << 2 << 2 << 2147483647;
        // 261*2540 = 662940, and 662940/96 = 6905.625, which rounds to 6906.
        QTest::newRow("large factor, small divisor") << 261 << 2540 << 96 << 6906;
    }

    void mulDivRounds()
    {
        QFETCH(int, a);
        QFETCH(int, b);
        QFETCH(int, c);
        QFETCH(int, expected);
        QCOMPARE(mulDiv(a, b, c), expected);
    }

    void mainWindowPaneSizeInPixels()
    {
        // "宋体" 9 pt at 96 dpi: base units 6 x 12.
        const BaseUnits songTi{6, 12};
        // Width 174*6/4 = 261, and height 177*12/8 = 265.5, which rounds to 266.
        const QSize pixels = dialogUnitsToPixels(174, 177, songTi);
        QCOMPARE(pixels, QSize(261, 266));
        // Every edge rounds on its own.
        QCOMPARE(dialogUnitsToPixels(DluRect{7, 7, 174, 177}, songTi), QRect(11, 11, 261, 266));
    }

    void baseUnitsRounding_data()
    {
        // x is this 52-letter width divided by 52 and rounded half up, for example 286/52 = 5.5
        // becomes 6. y is the height unchanged.
        QTest::addColumn<int>("alphabetWidth"); // "A".."Z" "a".."z"
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("x");

        QTest::newRow("exactly 6") << 312 << 12 << 6;
        QTest::newRow("5.48 rounds down") << 285 << 12 << 5;
        QTest::newRow("5.5 rounds up") << 286 << 12 << 6;
        QTest::newRow("6.48 rounds down") << 337 << 13 << 6;
        QTest::newRow("6.5 rounds up") << 338 << 14 << 7;
    }

    void baseUnitsRounding()
    {
        QFETCH(int, alphabetWidth);
        QFETCH(int, height);
        QFETCH(int, x);
        const BaseUnits units = baseUnitsFromMetrics(alphabetWidth, height);
        QCOMPARE(units.x, x);
        QCOMPARE(units.y, height);
    }

    void chromiumFlagsKeepTheUsersFirst_data()
    {
        // Chinese engine texts, no sound, no GPU, one renderer and no idle unsandboxed zygote.
        const QByteArray program = "--lang=zh-CN --disable-audio-output --disable-gpu "
                                   "--renderer-process-limit=1 --no-unsandboxed-zygote";
        QTest::addColumn<QByteArray>("user");
        QTest::addColumn<bool>("diagnostics");
        QTest::addColumn<QByteArray>("expected");
        // With no user flags, "--log-level=3" is appended after the program's flags.
        QTest::newRow("none") << QByteArray() << false << program + " --log-level=3";
        // Blank user text counts as none.
        QTest::newRow("blank") << QByteArray("  ") << false << program + " --log-level=3";
        // User flags are trimmed and placed before the program's flags.
        QTest::newRow("the user's come first")
            << QByteArray(" --enable-logging --v=1 ") << false
            << "--enable-logging --v=1 " + program + " --log-level=3";
        // In diagnostics mode the log level is left out.
        QTest::newRow("diagnostics keep Chromium's log") << QByteArray() << true << program;
    }

    void chromiumFlagsKeepTheUsersFirst()
    {
        QFETCH(QByteArray, user);
        QFETCH(bool, diagnostics);
        QFETCH(QByteArray, expected);
        QCOMPARE(chromiumFlagsWith(user, diagnostics), expected);
    }

    void diagnosticsOnlyWhenAskedFor_data()
    {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<bool>("on");
        // Only the exact value "1" turns diagnostics on.
        QTest::newRow("unset") << QByteArray() << false;
        QTest::newRow("one") << QByteArray("1") << true;
        QTest::newRow("zero") << QByteArray("0") << false;
        QTest::newRow("other text") << QByteArray("yes") << false;
    }

    void diagnosticsOnlyWhenAskedFor()
    {
        QFETCH(QByteArray, value);
        QFETCH(bool, on);
        // The caller's value is saved so it can be restored, or unset again when it was not set.
        const QByteArray saved = qgetenv("QUARNEL_DIAGNOSTICS");
        if (value.isNull())
            qunsetenv("QUARNEL_DIAGNOSTICS");
        else
            qputenv("QUARNEL_DIAGNOSTICS", value);
        const bool seen = diagnosticsRequested();
        if (saved.isNull())
            qunsetenv("QUARNEL_DIAGNOSTICS");
        else
            qputenv("QUARNEL_DIAGNOSTICS", saved);
        QCOMPARE(seen, on);
    }

    void renderingIsSoftwareUnlessTheUserChose_data()
    {
        QTest::addColumn<QByteArray>("variable"); // set by the user beforehand, if any
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<bool>("software");
        QTest::newRow("nothing set") << QByteArray() << QByteArray() << true;
        QTest::newRow("the user's GL integration")
            << QByteArray("QT_XCB_GL_INTEGRATION") << QByteArray("xcb_glx") << false;
        QTest::newRow("the user's scene graph")
            << QByteArray("QT_QUICK_BACKEND") << QByteArray("rhi") << false;
        QTest::newRow("set, even to nothing")
            << QByteArray("QT_QUICK_BACKEND") << QByteArray("") << false;
    }

    void renderingIsSoftwareUnlessTheUserChose()
    {
        QFETCH(QByteArray, variable);
        QFETCH(QByteArray, value);
        QFETCH(bool, software);
        // Both variables are cleared first, so the environment the test runs in cannot change the
        // outcome.
        const QByteArray variables[] = {"QT_XCB_GL_INTEGRATION", "QT_QUICK_BACKEND"};
        for (const QByteArray& name : variables)
            qunsetenv(name.constData());
        // An empty variable name, as in "nothing set", leaves both variables unset.
        if (!variable.isEmpty())
            qputenv(variable.constData(), value);

        // Returns true when it chose software rendering itself.
        QCOMPARE(prepareSoftwareRendering(), software);

        if (software) {
            // Choosing software sets both variables.
            QCOMPARE(qgetenv("QT_XCB_GL_INTEGRATION"), QByteArray("none"));
            QCOMPARE(qgetenv("QT_QUICK_BACKEND"), QByteArray("software"));
        } else {
            // The user's set-up is kept whole: their value, and nothing added beside it.
            QCOMPARE(qgetenv(variable.constData()), value);
            for (const QByteArray& name : variables)
                if (name != variable)
                    QVERIFY2(!qEnvironmentVariableIsSet(name.constData()), name.constData());
        }
        for (const QByteArray& name : variables)
            qunsetenv(name.constData());
    }

    void pageAddressIsSiteThenPath()
    {
        // The site address is stored as a UTF-16 constant.
        const QString site = QString::fromUtf16(kPromoSiteAddress);
        QCOMPARE(pageAddress(u"/guding/softindex.html"), site + u"/guding/softindex.html"_s);

        // The site must be a bare http or https origin with no trailing slash, so appending a path
        // that starts with '/' gives exactly one slash.
        const QUrl url(site, QUrl::StrictMode);
        QVERIFY2(url.isValid(), qPrintable(site));
        QVERIFY(url.scheme() == u"http" || url.scheme() == u"https");
        QVERIFY(!url.host().isEmpty());
        QVERIFY(url.userInfo().isEmpty());
        QVERIFY(url.path().isEmpty());
        QVERIFY(!url.hasQuery() && !url.hasFragment());
        QVERIFY(!site.endsWith(u'/'));
    }

    void comboPicksTheFirstEntryBeginningWithTheText_data()
    {
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("picked");

        const QStringList orders{u"发布时间"_s, u"录入时间"_s, u"文档ID"_s, u"点击量"_s};
        QTest::newRow("whole entry") << orders << u"点击量"_s << 3;
        QTest::newRow("beginning of an entry") << orders << u"文档"_s << 2;
        // Case is ignored: "文档id" matches "文档ID".
        QTest::newRow("letter case ignored") << orders << u"文档id"_s << 2;
        QTest::newRow("first in list order wins")
            << QStringList{u"Pubdate"_s, u"pubdate asc"_s} << u"PUB"_s << 0;
        QTest::newRow("a later entry when the first does not begin with it")
            << QStringList{u"xa"_s, u"ax"_s} << u"a"_s << 1;
        // The result is -1 when no entry begins with the text.
        QTest::newRow("text longer than every entry") << orders << u"点击量多"_s << -1;
        QTest::newRow("inside an entry is not its beginning") << orders << u"时间"_s << -1;
        // The text's letter is the upper-case form of the entry's first letter, both outside the
        // BMP, so case must be matched across surrogate pairs.
        QTest::newRow("non-BMP letters, case ignored")
            << QStringList{u"\U00010428x"_s} << u"\U00010400"_s << 0;
        // Empty text begins every entry, so the first entry, 0, is picked.
        QTest::newRow("empty text begins every entry") << orders << QString() << 0;
        QTest::newRow("no entries") << QStringList{} << u"a"_s << -1;
    }

    void comboPicksTheFirstEntryBeginningWithTheText()
    {
        QFETCH(QStringList, entries);
        QFETCH(QString, text);
        QFETCH(int, picked);
        QCOMPARE(firstEntryBeginningWith(entries, text), qsizetype(picked));
    }

    void radioSetsOfFixtures_data()
    {
        QTest::addColumn<DialogTemplate>("dialogTemplate");
        QTest::addColumn<IdSets>("expected");

        // The only group start is the label. Its group runs to the end and wraps to the start, so
        // radios 11 and 12 join 13 in one set.
        QTest::newRow("a label between radios: its group wraps round")
            << fixture({control(ControlKind::GroupBox, kNoControlId), radio(11), radio(12),
                        control(ControlKind::Edit, 20, TabStop), label(), radio(13),
                        control(ControlKind::PushButton, 21, TabStop)})
            << IdSets{{11, 12, 13}};
        // The label's group holds 11 and 12. Radio 13's group start runs through 14 and wraps
        // round to 10.
        QTest::newRow("two group starts, the last wrapping to the first radio")
            << fixture({radio(10), label(), radio(11), radio(12), radio(13, GroupStart), radio(14)})
            << IdSets{{11, 12}, {10, 13, 14}};
        // Group boxes built here have no GroupStart style, so all radios form a single set.
        QTest::newRow("no group start: one set, group boxes do not split it")
            << fixture({control(ControlKind::GroupBox, kNoControlId), radio(11), radio(12),
                        control(ControlKind::GroupBox, kNoControlId), radio(13)})
            << IdSets{{11, 12, 13}};
        // The first group holds only an edit, so it yields no set.
        QTest::newRow("a group without radios is no set")
            << fixture({label(), control(ControlKind::Edit, 20), label(), radio(11), radio(12)})
            << IdSets{{11, 12}};
    }

    void radioSetsOfFixtures()
    {
        QFETCH(DialogTemplate, dialogTemplate);
        QFETCH(IdSets, expected);
        QCOMPARE(normalised(radioSets(dialogTemplate)), normalised(expected));
    }

    void radioSetsOfTheWindows_data()
    {
        QTest::addColumn<int>("number");
        QTest::addColumn<IdSets>("expected");

        // A window's radios are expected to form exactly one set with the ids of its snippet
        // choices.
        QTest::newRow("131 hot tags")
            << HotTagsTemplate::Number << IdSets{choiceIds(hotTagsSnippets())};
        QTest::newRow("135 home page tags")
            << HomePageTagsTemplate::Number << IdSets{choiceIds(homePageTagsSnippets())};
        QTest::newRow("136 list page tags")
            << ListPageTagsTemplate::Number << IdSets{choiceIds(listPageTagsSnippets())};
        QTest::newRow("138 content page tags")
            << ContentPageTagsTemplate::Number << IdSets{choiceIds(contentPageTagsSnippets())};
        QTest::newRow("140 database statements") << DatabaseStatementsTemplate::Number
                                                 << IdSets{choiceIds(databaseStatementsSnippets())};
        // The remaining windows are expected to have no radio sets at all.
        for (int number : {MainWindowTemplate::Number, AboutBoxTemplate::Number,
                           ArticleListGeneratorTemplate::Number, TutorialOfferTemplate::Number})
            QTest::addRow("%d has no radios", number) << number << IdSets();
    }

    void radioSetsOfTheWindows()
    {
        QFETCH(int, number);
        QFETCH(IdSets, expected);
        // The pointer is checked before it is dereferenced, so an unknown number fails the test
        // instead of crashing it.
        const DialogTemplate* dialogTemplate = findDialogTemplate(number);
        QVERIFY(dialogTemplate);
        QCOMPARE(normalised(radioSets(*dialogTemplate)), normalised(expected));
    }
};

QTEST_GUILESS_MAIN(TestCoreRules)
#include "tst_CoreRules.moc"
