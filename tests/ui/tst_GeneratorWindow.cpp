/*
 * Tests the article list generator window through its controls as a user reaches them: three combo
 * boxes that are picked from or typed into, line edits, the generate button and the result box.
 * Each test builds a window, drives it inside runModal, and stores what it saw in locals that are
 * compared after the window has closed. Expected blocks come from generateArclist through
 * expectedShown, which converts CRLF to single newlines, so only one test writes a block out
 * literally. The rows cover the opening state, list sorting, keys, Esc with an open list, the
 * fallback for partial text, order memory, pasted line breaks and control geometry against the
 * template.
 */
#include "dialogcore/PageAddress.h"
#include "framework/TemplateBuilder.h"
#include "generator/ArclistGenerator.h"
#include "resources/templates/ArticleListGeneratorTemplate.h"
#include "tests/support/TestSupport.h"
#include "ui/QuarnelApplication.h"
#include "ui/generator/ArticleListGeneratorWindow.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QCollator>
#include <QComboBox>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTest>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace {

using namespace ArticleListGeneratorTemplate;

// Gives null when the control under that id is not a combo box.
QComboBox* comboBox(const ArticleListGeneratorWindow& dlg, int id)
{
    return qobject_cast<QComboBox*>(dlg.control(id));
}

QString resultShown(const ArticleListGeneratorWindow& dlg)
{
    // The plain text as the box shows it, with each line break as a single newline.
    return qobject_cast<QPlainTextEdit*>(dlg.control(ResultBox))->toPlainText();
}

// Replaces the text of a box from the keyboard. ASCII comes as key presses; Chinese comes
// through the input method, as it does for a real user.
void typeInto(QWidget* box, const QString& text)
{
    // Select all, then Delete, clears whatever was there, so the box ends up holding exactly text.
    // An empty text just clears the box.
    box->setFocus();
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(box, Qt::Key_Delete);
    for (const QChar c : text) {
        // Characters below 0x80 become key presses via toLatin1. Every other character is
        // committed alone as an input method event, so a two-character Chinese text sends two
        // commits.
        if (c.unicode() < 0x80) {
            QTest::keyClick(box, c.toLatin1());
        } else {
            QInputMethodEvent commit;
            commit.setCommitString(QString(c));
            QCoreApplication::sendEvent(box, &commit);
        }
    }
}

// Puts a text into a box: a list entry is picked from the list unless `typed`, anything
// else goes through the box's text field.
void enter(const ArticleListGeneratorWindow& dlg, int id, const QString& text, bool typed = false)
{
    QWidget* box = dlg.control(id);
    // For a combo box, picking needs a non-empty text that matches an entry exactly (findText's
    // default flags). An empty or unmatched text, or typed set, goes into the combo's line edit
    // instead; for example, xyz in the order box is typed.
    if (auto* combo = qobject_cast<QComboBox*>(box)) {
        const int index = combo->findText(text);
        if (!typed && !text.isEmpty() && index >= 0) {
            combo->setCurrentIndex(index);
            return;
        }
        box = combo->lineEdit();
    }
    typeInto(box, text);
}

// Fills the five boxes that reach the block.
void enterAll(const ArticleListGeneratorWindow& dlg, const ArclistInput& input, bool typed = false)
{
    // Only the three list boxes honour typed. Row count and title length are plain fields and are
    // always typed.
    enter(dlg, ChannelBox, input.channelText, typed);
    enter(dlg, AttributeBox, input.attributeText, typed);
    enter(dlg, OrderBox, input.orderText, typed);
    enter(dlg, RowCountBox, input.rowCount);
    enter(dlg, TitleLengthBox, input.titleLength);
}

// Software, headlines, by clicks, 10 rows, titles of 30 characters.
ArclistInput softwareByClicks()
{
    // Values in ArclistInput's member order as enterAll reads them: channel, attribute, order, row
    // count, title length.
    return {u"软件"_s, u"头条"_s, u"点击量"_s, u"10"_s, u"30"_s};
}

void press(const ArticleListGeneratorWindow& dlg)
{
    // The cast finds the generate button; a plain left click presses it.
    QTest::mouseClick(qobject_cast<QAbstractButton*>(dlg.control(GenerateButton)), Qt::LeftButton);
}

// The block as the result box shows it: one "\n" per line break.
QString expectedShown(const ArclistInput& input, const QString& previousOrderValue = {})
{
    // With no earlier order value by default, this matches a freshly opened window. Each CRLF
    // becomes one newline, which is how resultShown reports the box.
    return generateArclist(input, previousOrderValue).block.replace(u"\r\n"_s, u"\n"_s);
}

// The value of one attribute of the opening tag; "<missing>" when it is not there.
QString attributeOf(const QString& shown, const QString& name)
{
    // Needs a space before the name and single quotes around the value. For a line holding
    // orderby='click', the result is click. An empty value such as idlist='' gives an empty
    // string, which differs from <missing>.
    const QRegularExpression pattern(u" "_s + name + u"='([^']*)'"_s);
    // section keeps only the text before the first newline, so later lines of the block are never
    // searched.
    const QRegularExpressionMatch match = pattern.match(shown.section(u'\n', 0, 0));
    return match.hasMatch() ? match.captured(1) : u"<missing>"_s;
}

} // namespace

class TestGeneratorWindow : public QObject
{
    Q_OBJECT

public:
    // QTEST_MAIN calls initMain before it creates the application object, so this preparation
    // happens first.
    static void initMain() { Application::prepareQt(); }

private slots:
    // Sets up the shared application object from the test executable's own path.
    void initTestCase() { m_app.setUpFromStartPath(QCoreApplication::applicationFilePath()); }

    void opensEmptyWithFocusInTheChannelBoxAndThePaneNavigated()
    {
        // Created before the window and kept until after runModal returns, so every navigation
        // made while the window was open is in navigations.
        RequestRecorder requests;
        ArticleListGeneratorWindow dlg;
        QString caption;
        QWidget* focused = nullptr;
        QStringList boxTexts;
        QList<int> comboIndexes;
        runModal(dlg, [&] {
            // Waits, processing events, until exactly one navigation is recorded; only then is the
            // opening state read.
            QTRY_COMPARE(requests.navigations.size(), 1);
            caption = dlg.windowTitle();
            focused = QApplication::focusWidget();
            for (int id : {ChannelBox, AttributeBox, OrderBox}) {
                boxTexts.append(comboBox(dlg, id)->currentText());
                comboIndexes.append(comboBox(dlg, id)->currentIndex());
            }
            for (int id : {RowCountBox, ColumnCountBox, TitleLengthBox})
                boxTexts.append(qobject_cast<QLineEdit*>(dlg.control(id))->text());
            boxTexts.append(resultShown(dlg));
        });

        QCOMPARE(caption, u"代码生成页面"_s);
        // Seven empty texts, in the order they were collected: three combo boxes, three line edits
        // and the result box.
        QCOMPARE(boxTexts, QStringList(7, QString()));
        // -1 means no entry is selected at all, which is more than showing an empty text.
        QCOMPARE(comboIndexes, (QList<int>{-1, -1, -1}));
        QWidget* channelBox = dlg.control(ChannelBox);
        // Focus may rest on the combo's inner line edit, hence the ancestor check.
        QVERIFY(focused && (focused == channelBox || channelBox->isAncestorOf(focused)));
        QCOMPARE(requests.navigations, QStringList{pageAddress(u"/wawa/ziwei.html")});
    }

    void listsShowEveryEntrySorted_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<QStringList>("entries"); // as added, before sorting

        // Entries are listed in the order they are added. The test sorts them itself and compares
        // the result with what the combo shows.
        QTest::newRow("channel") << int(ChannelBox)
                                 << QStringList{u"普通文章"_s, u"图片采集"_s, u"软件"_s, u"商品"_s};
        // 推荐 appears twice, so sorting must keep both copies and the list must show nine entries.
        QTest::newRow("attribute, 推荐 twice")
            << int(AttributeBox)
            << QStringList{u"滚动"_s, u"头条"_s, u"推荐"_s, u"幻灯"_s, u"推荐"_s,
                           u"图片"_s, u"跳转"_s, u"特荐"_s, u"加粗"_s};
        QTest::newRow("order") << int(OrderBox)
                               << QStringList{u"发布时间"_s, u"录入时间"_s,     u"点击量"_s,
                                              u"文档ID"_s,   u"最后评论时间"_s, u"评论积分"_s,
                                              u"随机获取"_s};
    }

    void listsShowEveryEntrySorted()
    {
        QFETCH(int, id);
        QFETCH(QStringList, entries);

        ArticleListGeneratorWindow dlg;
        QStringList shown;
        runModal(dlg, [&] {
            QComboBox* combo = comboBox(dlg, id);
            // Every item is read by index, including duplicates, so a dropped or merged entry
            // would show as a mismatch.
            for (int i = 0; i < combo->count(); ++i)
                shown.append(combo->itemText(i));
        });

        // The interface is Chinese: entries follow the Chinese text order.
        const QCollator collator{QLocale(QLocale::Chinese, QLocale::China)};
        QStringList expected = entries;
        // QCollator compares two strings through its call operator, so it serves as the
        // comparator. Stable sorting keeps equal entries in their relative order.
        std::stable_sort(expected.begin(), expected.end(), collator);
        QCOMPARE(shown, expected);
        // Guards against a pass that only happens because the entries were added already sorted.
        QVERIFY(shown != entries); // the lists are not already in order as added
    }

    void pressShowsTheBlockForTheChoices()
    {
        ArticleListGeneratorWindow dlg;
        QString shown;
        runModal(dlg, [&] {
            enterAll(dlg, softwareByClicks());
            press(dlg);
            shown = resultShown(dlg);
        });

        const QStringList lines = shown.split(u'\n');
        // The block must be three lines once its CRLF breaks are shown as newlines.
        QCOMPARE(lines.size(), 3);
        // The only place where the opening line is written out literally. It pins
        // generateArclist's output for this input, and every other comparison in this file uses
        // generateArclist itself.
        QCOMPARE(lines.first(),
                 u"{dede:arclist row='10' titlelen='30' orderby='click' idlist='' channelid='3' "
                 u"flag='h'}"_s);
        QCOMPARE(shown, expectedShown(softwareByClicks()));
    }

    void pressReadsEveryBoxAsShown_data()
    {
        QTest::addColumn<QString>("channel");
        QTest::addColumn<QString>("attribute");
        QTest::addColumn<QString>("order");
        QTest::addColumn<QString>("rowCount");
        QTest::addColumn<QString>("titleLength");
        QTest::addColumn<bool>("typed"); // list entries typed rather than picked

        // Every box empty: the combos are typed with nothing, which only clears them.
        QTest::newRow("nothing chosen or typed")
            << QString() << QString() << QString() << QString() << QString() << false;
        QTest::newRow("entries typed instead of picked")
            << u"软件"_s << u"头条"_s << u"点击量"_s << u"10"_s << u"30"_s << true;
        QTest::newRow("goods, jump, publishing time")
            << u"商品"_s << u"跳转"_s << u"发布时间"_s << u"5"_s << u"20"_s << false;
        QTest::newRow("articles, slides, entry time")
            << u"普通文章"_s << u"幻灯"_s << u"录入时间"_s << u"8"_s << u"12"_s << false;
        QTest::newRow("picture sets, pictures")
            << u"图片采集"_s << u"图片"_s << u"发布时间"_s << u"3"_s << u"40"_s << false;
        // Texts matching no entry can only reach the box by typing, hence typed is true.
        QTest::newRow("texts matching no entry")
            << u"新闻"_s << u"置顶"_s << u"xyz"_s << u"6"_s << u"16"_s << true;
        // The number boxes receive a leading space, an inner space and a quote. The block must
        // hold them exactly as generateArclist renders them.
        QTest::newRow("odd numbers kept as typed")
            << u"软件"_s << u"加粗"_s << u"点击量"_s << u" 1 0"_s << u"abc'"_s << false;
    }

    void pressReadsEveryBoxAsShown()
    {
        QFETCH(QString, channel);
        QFETCH(QString, attribute);
        QFETCH(QString, order);
        QFETCH(QString, rowCount);
        QFETCH(QString, titleLength);
        QFETCH(bool, typed);

        ArticleListGeneratorWindow dlg;
        QString shown;
        runModal(dlg, [&] {
            enterAll(dlg, {channel, attribute, order, rowCount, titleLength}, typed);
            press(dlg);
            shown = resultShown(dlg);
        });
        // No earlier order value is passed, because each row runs in a new window.
        QCOMPARE(shown, expectedShown({channel, attribute, order, rowCount, titleLength}));
    }

    void eitherRecommendedEntryGivesFlagC()
    {
        ArticleListGeneratorWindow dlg;
        QStringList flags;
        runModal(dlg, [&] {
            QComboBox* combo = comboBox(dlg, AttributeBox);
            for (int i = 0; i < combo->count(); ++i) {
                // Each copy of the duplicate entry is selected by its own index; findText would
                // only ever find the first copy.
                if (combo->itemText(i) != u"推荐")
                    continue;
                combo->setCurrentIndex(i);
                press(dlg);
                flags.append(attributeOf(resultShown(dlg), u"flag"_s));
            }
        });
        // Both copies must give flag c, one result per press.
        QCOMPARE(flags, (QStringList{u"c"_s, u"c"_s}));
    }

    void keys_data()
    {
        QTest::addColumn<int>("focusId");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("endCode"); // 0: the window stays open

        // Return on the focused generate button presses it instead of ending the window.
        QTest::newRow("Enter on the button presses it")
            << int(GenerateButton) << int(Qt::Key_Return) << 0;
        QTest::newRow("keypad Enter on the button presses it")
            << int(GenerateButton) << int(Qt::Key_Enter) << 0;
        // 1 and 2 are the end codes the test expects for OK and Cancel. Enter gives OK from any
        // box, including the multi-line result box.
        QTest::newRow("Enter in the row count box ends with OK")
            << int(RowCountBox) << int(Qt::Key_Return) << 1;
        QTest::newRow("Enter in the channel box ends with OK")
            << int(ChannelBox) << int(Qt::Key_Return) << 1;
        QTest::newRow("Enter in the result box ends with OK")
            << int(ResultBox) << int(Qt::Key_Return) << 1;
        QTest::newRow("Esc in the row count box ends with Cancel")
            << int(RowCountBox) << int(Qt::Key_Escape) << 2;
        QTest::newRow("Esc on the button ends with Cancel")
            << int(GenerateButton) << int(Qt::Key_Escape) << 2;
    }

    void keys()
    {
        QFETCH(int, focusId);
        QFETCH(int, key);
        QFETCH(int, endCode);

        ArticleListGeneratorWindow dlg;
        bool stillOpen = false;
        QString shown;
        const int result = runModal(dlg, [&] {
            // The row count is filled first, so a press yields a block that differs from an empty
            // result.
            enter(dlg, RowCountBox, u"10"_s);
            dlg.control(focusId)->setFocus();
            pressKey(Qt::Key(key));
            // Read inside the modal run, right after the key, before runModal can close the window
            // itself.
            stillOpen = dlg.isVisible();
            shown = resultShown(dlg);
        });

        if (endCode == 0) {
            QVERIFY(stillOpen);
            // The block for a row count of 10 with every other box empty.
            QCOMPARE(shown, expectedShown({{}, {}, {}, u"10"_s, {}}));
        } else {
            QVERIFY(!stillOpen);
            QCOMPARE(result, endCode);
            // Ending by OK or Cancel never presses the button, so the result box stays empty.
            QCOMPARE(shown, QString());
        }
    }

    void escClosesAnOpenListBeforeTheWindow_data()
    {
        QTest::addColumn<int>("listId");
        QTest::addColumn<bool>("byKey"); // Alt+Down, else a click on the arrow

        // Each of the three lists is opened both ways, which gives six rows.
        for (const auto& [name, id] :
             {std::pair{"channel", ChannelBox}, std::pair{"attribute", AttributeBox},
              std::pair{"order", OrderBox}}) {
            QTest::addRow("%s list opened with Alt+Down", name) << int(id) << true;
            QTest::addRow("%s list opened by its arrow", name) << int(id) << false;
        }
    }

    void escClosesAnOpenListBeforeTheWindow()
    {
        QFETCH(int, listId);
        QFETCH(bool, byKey);

        ArticleListGeneratorWindow dlg;
        bool listOpened = false;
        bool listClosed = false;
        bool openAfterFirstEsc = false;
        QString rowCountAfterFirstEsc;
        const int result = runModal(dlg, [&] {
            enter(dlg, RowCountBox, u"10"_s);
            QComboBox* list = comboBox(dlg, listId);
            list->setFocus();
            if (byKey) {
                pressKey(Qt::Key_Down, Qt::AltModifier);
            } else {
                // Clicks 4 pixels inside the right edge at mid height, where the drop-down arrow
                // is drawn.
                const QRect field = list->rect();
                QTest::mouseClick(list, Qt::LeftButton, {},
                                  QPoint(field.right() - 4, field.center().y()));
            }
            // The popup shows asynchronously, so its visibility is polled.
            listOpened = QTest::qWaitFor([&] { return list->view()->isVisible(); });
            // As the window system delivers it: to the window that has the keyboard.
            QWidget* popup = QApplication::activePopupWidget();
            // Sending the key to the window handle lets it travel the platform path. Without an
            // active popup, the list view's own window receives it.
            QTest::keyClick((popup ? popup : list->view()->window())->windowHandle(),
                            Qt::Key_Escape);
            // The first Esc must close only the list. The dialog stays visible and the row count
            // still reads 10, so nothing was reset.
            listClosed = QTest::qWaitFor([&] { return !list->view()->isVisible(); });
            openAfterFirstEsc = dlg.isVisible();
            rowCountAfterFirstEsc = qobject_cast<QLineEdit*>(dlg.control(RowCountBox))->text();
            // The second Esc reaches the dialog itself and cancels it.
            pressKey(Qt::Key_Escape);
        });

        QVERIFY(listOpened);
        QVERIFY(listClosed);
        QVERIFY(openAfterFirstEsc);
        QCOMPARE(rowCountAfterFirstEsc, u"10"_s);
        QCOMPARE(result, 2); // the second Esc cancels the window
    }

    void partialTextTakesTheFallbackThenShowsTheEntry_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shownAfter"); // the first entry beginning with it
        QTest::addColumn<QString>("attribute");
        QTest::addColumn<QString>("firstValue");
        QTest::addColumn<QString>("secondValue");

        // Typing 图 in the attribute box: the first press gives flag j, then the box shows 图片, and
        // the second press gives p.
        QTest::newRow("attribute 图")
            << int(AttributeBox) << u"图"_s << u"图片"_s << u"flag"_s << u"j"_s << u"p"_s;
        QTest::newRow("channel 图")
            << int(ChannelBox) << u"图"_s << u"图片采集"_s << u"channelid"_s << u"4"_s << u"2"_s;
        // The order box has no fallback for a partial text. The first press gives an empty
        // orderby, because the window has no earlier order key.
        QTest::newRow("order 点") << int(OrderBox) << u"点"_s << u"点击量"_s << u"orderby"_s
                                  << QString() << u"click"_s;
        // The prefix match ignores case, so 文档i finds 文档ID. The second value comes from
        // generateArclist, so the test does not fix that key itself.
        QTest::newRow("letter case ignored")
            << int(OrderBox) << u"文档i"_s << u"文档ID"_s << u"orderby"_s << QString()
            << generateArclist({.orderText = u"文档ID"_s}, {}).orderValue;
    }

    void partialTextTakesTheFallbackThenShowsTheEntry()
    {
        QFETCH(int, id);
        QFETCH(QString, typed);
        QFETCH(QString, shownAfter);
        QFETCH(QString, attribute);
        QFETCH(QString, firstValue);
        QFETCH(QString, secondValue);

        ArticleListGeneratorWindow dlg;
        QString first;
        QString second;
        QString boxAfter;
        // -2 differs from every index the combo can report, including -1 for none, so a value that
        // was never read stands out.
        int indexAfter = -2;
        runModal(dlg, [&] {
            enter(dlg, id, typed, true);
            press(dlg);
            first = resultShown(dlg);
            // Read between the two presses: after the first press the box must already show the
            // whole entry.
            boxAfter = comboBox(dlg, id)->currentText();
            indexAfter = comboBox(dlg, id)->currentIndex();
            press(dlg);
            second = resultShown(dlg);
        });

        QCOMPARE(attributeOf(first, attribute), firstValue);
        QCOMPARE(boxAfter, shownAfter);
        // The entry must be selected by index, not merely shown as matching text.
        QCOMPARE(indexAfter, comboBox(dlg, id)->findText(shownAfter));
        QCOMPARE(attributeOf(second, attribute), secondValue);
    }

    void columnCountChangesNothing()
    {
        ArticleListGeneratorWindow dlg;
        QStringList shown;
        QStringList columnBox;
        runModal(dlg, [&] {
            enterAll(dlg, softwareByClicks());
            // Empty, a small number, text with a quote and a brace, and a large number must all
            // give the same block.
            for (const QString& columns : {QString(), u"3"_s, u"abc'}"_s, u"30"_s}) {
                enter(dlg, ColumnCountBox, columns);
                press(dlg);
                shown.append(resultShown(dlg));
                columnBox.append(qobject_cast<QLineEdit*>(dlg.control(ColumnCountBox))->text());
            }
        });

        const QString expected = expectedShown(softwareByClicks());
        // Four presses, four identical blocks, each equal to the block made without any column
        // count.
        QCOMPARE(shown, QStringList(4, expected));
        // The box keeps what was typed; it is refreshed, not cleared.
        QCOMPARE(columnBox, (QStringList{QString(), u"3"_s, u"abc'}"_s, u"30"_s}));
    }

    void handEditIsReplacedByTheNextPress_data()
    {
        QTest::addColumn<bool>("clearFirst");
        QTest::newRow("text added") << false;
        QTest::newRow("box cleared and retyped") << true;
    }

    void handEditIsReplacedByTheNextPress()
    {
        QFETCH(bool, clearFirst);

        ArticleListGeneratorWindow dlg;
        QString edited;
        QString afterPress;
        runModal(dlg, [&] {
            enter(dlg, RowCountBox, u"10"_s);
            press(dlg);
            auto* result = qobject_cast<QPlainTextEdit*>(dlg.control(ResultBox));
            result->setFocus();
            // Either replace the whole block, or append at the very end after Ctrl+End.
            if (clearFirst) {
                typeInto(result, u"my own text"_s);
            } else {
                QTest::keyClick(result, Qt::Key_End, Qt::ControlModifier);
                QTest::keyClicks(result, u" edited"_s);
            }
            edited = result->toPlainText();
            press(dlg);
            afterPress = result->toPlainText();
        });

        const QString expected = expectedShown({{}, {}, {}, u"10"_s, {}});
        QVERIFY(edited != expected); // the edit really happened
        // The next press overwrites the result box whatever was edited in it.
        QCOMPARE(afterPress, expected);
    }

    void orderValueSurvivesWithinOneWindow_data()
    {
        QTest::addColumn<QStringList>("orderTexts"); // one press after each
        QTest::addColumn<QStringList>("orderBy");

        // A text that resolves to no key keeps the previous one: click, then xyz, gives click
        // twice.
        QTest::newRow("typed text keeps the last key")
            << QStringList{u"点击量"_s, u"xyz"_s} << QStringList{u"click"_s, u"click"_s};
        // An empty order text also keeps the previous key.
        QTest::newRow("empty text keeps the last key")
            << QStringList{u"发布时间"_s, QString()} << QStringList{u"pubdate"_s, u"pubdate"_s};
        // After 录入时间, xyz gives an empty orderby instead of falling back to the earlier click.
        QTest::newRow("录入时间 clears it for good")
            << QStringList{u"点击量"_s, u"录入时间"_s, u"xyz"_s}
            << QStringList{u"click"_s, QString(), QString()};
        QTest::newRow("a later key replaces it")
            << QStringList{u"点击量"_s, u"发布时间"_s, u"xyz"_s}
            << QStringList{u"click"_s, u"pubdate"_s, u"pubdate"_s};
        // In a new window, xyz has nothing to fall back to and gives an empty orderby.
        QTest::newRow("no earlier key") << QStringList{u"xyz"_s} << QStringList{QString()};
    }

    void orderValueSurvivesWithinOneWindow()
    {
        QFETCH(QStringList, orderTexts);
        QFETCH(QStringList, orderBy);

        ArticleListGeneratorWindow dlg;
        QStringList seen;
        runModal(dlg, [&] {
            for (const QString& text : orderTexts) {
                // enter picks matching entries and types everything else, such as xyz or the empty
                // text.
                enter(dlg, OrderBox, text);
                press(dlg);
                seen.append(attributeOf(resultShown(dlg), u"orderby"_s));
            }
        });
        QCOMPARE(seen, orderBy);
    }

    void aNewWindowStartsWithoutAnOrderValue()
    {
        QString firstWindow;
        {
            ArticleListGeneratorWindow dlg;
            runModal(dlg, [&] {
                enter(dlg, OrderBox, u"点击量"_s);
                press(dlg);
                firstWindow = resultShown(dlg);
            });
        }
        ArticleListGeneratorWindow dlg;
        QString secondWindow;
        // <unread> marks a value the modal callback never set.
        QString orderBoxAtOpening = u"<unread>"_s;
        runModal(dlg, [&] {
            orderBoxAtOpening = comboBox(dlg, OrderBox)->currentText();
            enter(dlg, OrderBox, u"xyz"_s);
            press(dlg);
            secondWindow = resultShown(dlg);
        });

        QCOMPARE(attributeOf(firstWindow, u"orderby"_s), u"click"_s);
        QCOMPARE(orderBoxAtOpening, QString());
        // xyz in a fresh window gives an empty orderby, whereas in the same window it would have
        // kept click.
        QCOMPARE(attributeOf(secondWindow, u"orderby"_s), QString());
    }

    void pastedLineBreaksEndTheText_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("before"); // typed first, the caret then at `caret`
        QTest::addColumn<int>("caret");
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("shown");

        // Pasting 10, a break and 20 leaves only 10; everything from the first line break on is
        // dropped.
        QTest::newRow("row count") << int(RowCountBox) << QString() << 0 << u"10\n20"_s << u"10"_s;
        QTest::newRow("row count, CRLF")
            << int(RowCountBox) << QString() << 0 << u"10\r\n20\r\n"_s << u"10"_s;
        // With 35 typed and the caret after the 3, pasting 0, a break and 9 inserts only the 0,
        // giving 305.
        QTest::newRow("title length, into its middle")
            << int(TitleLengthBox) << u"35"_s << 1 << u"0\n9"_s << u"305"_s;
        // A break at the start of the paste drops all of it, so 4 stays.
        QTest::newRow("column count, a break first")
            << int(ColumnCountBox) << u"4"_s << 1 << u"\n2"_s << u"4"_s;
        QTest::newRow("channel field")
            << int(ChannelBox) << QString() << 0 << u"软件\n商品"_s << u"软件"_s;
        QTest::newRow("attribute field")
            << int(AttributeBox) << QString() << 0 << u"头条\r\n"_s << u"头条"_s;
        QTest::newRow("order field")
            << int(OrderBox) << QString() << 0 << u"点击量\n"_s << u"点击量"_s;
    }

    void pastedLineBreaksEndTheText()
    {
        QFETCH(int, id);
        QFETCH(QString, before);
        QFETCH(int, caret);
        QFETCH(QString, pasted);
        QFETCH(QString, shown);

        ArticleListGeneratorWindow dlg;
        QString boxAfterPaste;
        QString block;
        ArclistInput input = softwareByClicks();
        runModal(dlg, [&] {
            // Fills every field first, so the block checks that only the pasted field differs from
            // softwareByClicks.
            enterAll(dlg, input);
            QWidget* box = dlg.control(id);
            auto* line = qobject_cast<QLineEdit*>(box);
            // Combo boxes are edited through their line edit; plain fields are line edits already.
            if (auto* combo = qobject_cast<QComboBox*>(box))
                line = combo->lineEdit();
            typeInto(line, before);
            line->setCursorPosition(caret);
            // Setting the clipboard and then pressing Ctrl+V pastes the way a user would.
            QGuiApplication::clipboard()->setText(pasted);
            QTest::keyClick(line, Qt::Key_V, Qt::ControlModifier);
            boxAfterPaste = line->text();
            press(dlg);
            block = resultShown(dlg);
        });
        QCOMPARE(boxAfterPaste, shown);
        // Only the edited field changes in the expected input. The column count is not part of the
        // input, because it does not change the block.
        if (id == RowCountBox)
            input.rowCount = shown;
        else if (id == TitleLengthBox)
            input.titleLength = shown;
        else if (id == ChannelBox)
            input.channelText = shown;
        else if (id == AttributeBox)
            input.attributeText = shown;
        else if (id == OrderBox)
            input.orderText = shown;
        // Still exactly two newlines, so no pasted break reached the block.
        QCOMPARE(block.count(u'\n'), 2);
        QCOMPARE(block, expectedShown(input));
    }

    void comboFieldsAreOneLineHighAndTheirListsFitTheTemplate_data()
    {
        QTest::addColumn<int>("id");
        QTest::newRow("channel") << int(ChannelBox);
        QTest::newRow("attribute") << int(AttributeBox);
        QTest::newRow("order") << int(OrderBox);
    }

    void comboFieldsAreOneLineHighAndTheirListsFitTheTemplate()
    {
        QFETCH(int, id);

        ArticleListGeneratorWindow dlg;
        // The template rect, in dialog units, is converted to pixels with the base units of the
        // template's font.
        const DialogTemplate& t = dlg.dialogTemplate();
        // The template's height is the field and its open list together.
        const QRect dropped =
            dialogUnitsToPixels(t.control(id)->rect, baseUnitsOf(templateFont(t)));
        QRect field;
        int oneLine = 0;
        int listHeight = -1;
        // Stays 0 unless the popup's first row has a positive height.
        int rowsShown = 0;
        runModal(dlg, [&] {
            QComboBox* combo = comboBox(dlg, id);
            field = combo->geometry();
            oneLine = combo->sizeHint().height();
            // Opens the list directly, then waits for its view to show, so the popup window can be
            // measured.
            combo->showPopup();
            QTRY_VERIFY(combo->view()->isVisible());
            listHeight = combo->view()->window()->height();
            const int rowHeight = combo->view()->sizeHintForRow(0);
            // Rows shown = viewport height / height of the first row; for example, a 100 px
            // viewport with 20 px rows gives 5. A zero row height gives 0, which fails the check
            // below.
            rowsShown = rowHeight > 0 ? combo->view()->viewport()->height() / rowHeight : 0;
            combo->hidePopup();
        });
        // The field keeps the template's x, y and width, but only the height of one line.
        QCOMPARE(field, QRect(dropped.x(), dropped.y(), dropped.width(), oneLine));
        QVERIFY(rowsShown >= 1);
        // The open list must fit in the template height left below the field. For example, a 120
        // px template with a 24 px field leaves 96 px.
        QVERIFY2(listHeight <= dropped.height() - oneLine,
                 qPrintable(u"list %1 px, field %2 px, template %3 px"_s.arg(listHeight)
                                .arg(oneLine)
                                .arg(dropped.height())));
    }

private:
    // One application setup object, shared by every test in this class.
    QuarnelApplication m_app;
};

QTEST_MAIN(TestGeneratorWindow)
#include "tst_GeneratorWindow.moc"
