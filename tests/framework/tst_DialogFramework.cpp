/*
 * Tests the Dialog framework, which builds windows from DialogTemplate descriptions and binds
 * members to controls through doDataExchange. The fixtures are function-local static templates
 * plus ChoiceTexts tables. ChoiceWindow ties each radio's command to a text that refreshControls
 * puts into a code box, the same way the program's snippet windows work. Each test builds a window
 * and calls runModal with a lambda that acts and records while the window is open, then compares
 * after the run ends. placeInTemplate, describe and cutOff check the layout of the program's own
 * templates and turn problems into readable failure text.
 */
#include "dialogcore/MultiLineText.h"
#include "framework/Application.h"
#include "framework/Dialog.h"
#include "framework/TemplateBuilder.h"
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
#include "tests/support/TestSupport.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFontInfo>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

// Control ids that the fixture templates give their controls and that the tests use to look them
// up; only their match with the template entries matters.
enum FixtureId : int
{
    kFirstChoice = 1012, // multi-line snippet
    kSecondChoice = 1013,
    kThirdChoice = 1014, // after the label
    kCodeBox = 1023,
    kLineEdit = 1040,
    kButton = 1030, // no handler of its own
    kCombo = 1025,
};

// Radios split by a group-start label whose group wraps round the end of the template,
// each half in a group box of its own; a multi-line code box without want-return.
const DialogTemplate& snippetFixture()
{
    // In template order the two radios of the first group box come before the GroupStart label,
    // and the third radio follows it inside the second box. None of the radios has a tab stop, so
    // the code box is the first tab stop.
    static const DialogTemplate t{
        .number = 900,
        .caption = u"框架测试"_s,
        .width = 300,
        .height = 160,
        .fontFace = u"宋体"_s,
        .pointSize = 9,
        .windowStyles = ToolWindow,
        .controls = {
            {kNoControlId, ControlKind::GroupBox, u"甲组"_s, {7, 7, 140, 40}},
            {kFirstChoice, ControlKind::AutoRadioButton, u"网站名称"_s, {12, 20, 60, 10}},
            {kSecondChoice, ControlKind::AutoRadioButton, u"默认关键字"_s, {75, 20, 65, 10}},
            {kNoControlId, ControlKind::StaticText, u"代码生成："_s, {7, 52, 50, 8}, GroupStart},
            {kNoControlId, ControlKind::GroupBox, u"乙组"_s, {153, 7, 140, 40}},
            {kThirdChoice, ControlKind::AutoRadioButton, u"站点描述"_s, {158, 20, 60, 10}},
            {kCodeBox,
             ControlKind::Edit,
             {},
             {7, 62, 286, 40},
             MultiLine | AutoHScroll | VScrollBar | Border | TabStop},
            {kLineEdit, ControlKind::Edit, {}, {7, 108, 200, 12}, AutoHScroll | Border | TabStop},
            {kButton, ControlKind::PushButton, u"按钮"_s, {220, 108, 50, 14}, TabStop},
        }};
    return t;
}

const QString& multiLineSnippet()
{
    // Long enough that the box scrolls.
    static const QString text = snippetLines({
        u"{dede:arclist row='10'}",
        u"  <li>[field:title/]</li> ",
        u"",
        u"{/dede:arclist}",
        u"4",
        u"5",
        u"6",
        u"7",
        u"8",
        u"9",
        u"10",
        u"11",
    });
    return text;
}

// What each radio choice of a fixture window puts into its code box.
struct ChoiceTexts
{
    // Id of the edit control that receives the chosen text.
    int codeBoxId = 0;
    // Maps each radio's id to the text that choosing it puts in the box.
    QHash<int, QString> byChoice;
};

// A window whose radio choices fill its code box, the way the program's snippet windows use
// the framework.
class ChoiceWindow : public Dialog
{
public:
    // The code box id is stored before any handler can run, because doDataExchange reads it on
    // every refresh and collect.
    ChoiceWindow(const ChoiceTexts& texts, const DialogTemplate& dialogTemplate)
        : Dialog(dialogTemplate, nullptr), m_codeBoxId(texts.codeBoxId)
    {
        for (auto choice = texts.byChoice.cbegin(); choice != texts.byChoice.cend(); ++choice)
            onCommand(choice.key(), [this, text = choice.value()] {
                m_codeText = text;
                refreshControls();
            });
    }

    const QString& codeText() const { return m_codeText; }

protected:
    // A single binding serves both directions: refreshControls writes m_codeText into the box, and
    // collecting (on Enter, as endingKeys shows) reads the box back into it.
    void doDataExchange(DataExchange& dx) override { dx.text(m_codeBoxId, m_codeText); }

private:
    int m_codeBoxId = 0;
    QString m_codeText;
};

const ChoiceTexts& fixtureData()
{
    // The first choice uses the same string as multiLineSnippet(), so tests can compare against
    // either.
    static const ChoiceTexts texts{
        .codeBoxId = kCodeBox,
        .byChoice = {{kFirstChoice, multiLineSnippet()},
                     {kSecondChoice, u"{dede:global.cfg_webname/}"_s},
                     {kThirdChoice, u"{dede:global.cfg_description/}"_s}},
    };
    return texts;
}

const DialogTemplate& comboFixture()
{
    // The 56-unit height covers the open list, which placeInTemplate allows for. The entries
    // include a duplicate and a mixed-case Latin entry, and the comboRefresh rows depend on both.
    static const DialogTemplate t{
        .number = 901,
        .caption = u"下拉框"_s,
        .width = 120,
        .height = 80,
        .fontFace = u"宋体"_s,
        .pointSize = 9,
        .controls = {{kCombo,
                      ControlKind::ComboBox,
                      {},
                      {7, 7, 60, 56},
                      VScrollBar | TabStop,
                      {u"图片"_s, u"头条"_s, u"推荐"_s, u"推荐"_s, u"Abc"_s}}},
    };
    return t;
}

enum KeyboardFixtureId : int
{
    kFirstEdit = 1041,
    kChoiceA = 1042,
    // A stands right of B on screen but comes first in template order, so the arrow-key rows can
    // tell template order from screen order.
    kChoiceB = 1043,     // left of A on screen, after it in template order
    kPlainButton = 1044, // no tab stop
    kKeyCodeBox = 1045,
    kChoiceC = 1046, // after the code box in template order
    kLastButton = 1047,
};

// One radio set whose choices stand on either side of a tab stop and of a control without
// one; tab stops before and after it.
const DialogTemplate& keyboardFixture()
{
    // Template order: a tab-stop edit, the GroupStart label, choices A and B, a button with no tab
    // stop, the tab-stop code box, choice C and a tab-stop button. The arrow-key rows treat A, B
    // and C as one set even though a tab stop stands between B and C.
    static const DialogTemplate t{
        .number = 902,
        .caption = u"键盘"_s,
        .width = 300,
        .height = 110,
        .fontFace = u"宋体"_s,
        .pointSize = 9,
        .windowStyles = ToolWindow,
        .controls = {
            {kFirstEdit, ControlKind::Edit, {}, {7, 7, 120, 12}, AutoHScroll | Border | TabStop},
            {kNoControlId, ControlKind::StaticText, u"选择："_s, {7, 24, 30, 8}, GroupStart},
            {kChoiceA, ControlKind::AutoRadioButton, u"甲"_s, {70, 36, 40, 10}},
            {kChoiceB, ControlKind::AutoRadioButton, u"乙"_s, {7, 36, 40, 10}},
            {kPlainButton, ControlKind::PushButton, u"无"_s, {120, 34, 40, 14}},
            {kKeyCodeBox,
             ControlKind::Edit,
             {},
             {7, 54, 286, 30},
             MultiLine | AutoHScroll | VScrollBar | Border | TabStop},
            {kChoiceC, ControlKind::AutoRadioButton, u"丙"_s, {7, 90, 40, 10}},
            {kLastButton, ControlKind::PushButton, u"末"_s, {240, 88, 50, 14}, TabStop},
        }};
    return t;
}

const ChoiceTexts& keyboardData()
{
    static const ChoiceTexts texts{
        .codeBoxId = kKeyCodeBox,
        .byChoice = {{kChoiceA, snippetLines({u"{dede:arclist}", u"{/dede:arclist}"})},
                     {kChoiceB, u"{dede:global.cfg_webname/}"_s},
                     {kChoiceC, u"{dede:global.cfg_description/}"_s}},
    };
    return texts;
}

// Every window of the program, by template number.
void addTemplateRows()
{
    // Each row is named with the number and caption, so a failure names the window.
    // findDialogTemplate must find every listed number, because the row name dereferences its
    // result.
    QTest::addColumn<int>("number");
    for (int number :
         {AboutBoxTemplate::Number, MainWindowTemplate::Number, HotTagsTemplate::Number,
          ArticleListGeneratorTemplate::Number, HomePageTagsTemplate::Number,
          ListPageTagsTemplate::Number, ContentPageTagsTemplate::Number,
          DatabaseStatementsTemplate::Number, TutorialOfferTemplate::Number})
        QTest::addRow("%d %s", number, qPrintable(findDialogTemplate(number)->caption)) << number;
}

// Where the template itself puts a control, in pixels. A combo box's template height
// includes its open list; closed, only its field stands there.
QRect placeInTemplate(const ControlTemplate& control, const QWidget* widget, BaseUnits units)
{
    // For a combo box the height from the template is replaced by the widget's size hint. For
    // example, the combo fixture's 56-unit height, which includes the list, must not make the
    // closed field seem to overlap the controls below it.
    QRect place = dialogUnitsToPixels(control.rect, units);
    if (control.kind == ControlKind::ComboBox)
        place.setHeight(widget->sizeHint().height());
    return place;
}

// Gives the control id, at most eight characters of its text and its actual pixel geometry, so an
// overlap failure can be traced to both controls.
QString describe(const ControlTemplate& control, const QWidget* widget)
{
    const QRect r = widget->geometry();
    return u"%1 \"%2\" at %3,%4 %5x%6"_s.arg(control.id)
        .arg(control.text.left(8))
        .arg(r.x())
        .arg(r.y())
        .arg(r.width())
        .arg(r.height());
}

// Why `label` does not show its whole text inside its window; empty when it does.
QString cutOff(const QLabel* label)
{
    // The text is measured with the label's own font. A wrapping label is measured in a box as
    // wide as its contents and 100000 pixels tall, so only the height it needs can grow. Otherwise
    // one line's advance and the font height are used.
    const QFontMetrics metrics(label->font());
    const QRect room = label->contentsRect();
    const QString& text = label->text();
    const QSize needed =
        label->wordWrap()
            ? metrics.boundingRect(QRect(0, 0, room.width(), 100000), Qt::TextWordWrap, text).size()
            : QSize(metrics.horizontalAdvance(text), metrics.height());
    if (needed.width() > room.width() || needed.height() > room.height())
        return u"\"%1\" needs %2x%3 px, has %4x%5"_s.arg(text.left(8))
            .arg(needed.width())
            .arg(needed.height())
            .arg(room.width())
            .arg(room.height());
    // A label can have enough room inside itself and still be cut by its window, so its geometry
    // is also checked against the parent's rectangle.
    if (!label->parentWidget()->rect().contains(label->geometry()))
        return u"\"%1\" reaches out of the window"_s.arg(text.left(8));
    return {};
}

// One combo box bound to one text, as a window's data exchange binds it.
class ComboDialog : public Dialog
{
public:
    ComboDialog() : Dialog(comboFixture(), nullptr) {}
    QString value;

protected:
    void doDataExchange(DataExchange& dx) override { dx.comboText(kCombo, value); }
};

QPlainTextEdit* codeBox(const Dialog& dlg)
{
    // qobject_cast returns null if the code box is not built as a QPlainTextEdit, and the callers
    // dereference the result without checking.
    return qobject_cast<QPlainTextEdit*>(dlg.control(kCodeBox));
}

} // namespace

class TestDialogFramework : public QObject
{
    Q_OBJECT

public:
    static void initMain() { Application::prepareQt(); }

private slots:
    void choicesAcrossGroupBoxesAndLabelAreExclusive()
    {
        ChoiceWindow dlg(fixtureData(), snippetFixture());
        // The sentinels (-1 and "-") make the comparisons fail if the lambda never runs.
        QList<int> markedAtOpen{-1};
        QString boxAtOpen = u"-"_s;
        QList<QList<int>> marked;
        QStringList codeTexts;
        runModal(dlg, [&] {
            markedAtOpen = markedChoices(dlg);
            boxAtOpen = codeBox(dlg)->toPlainText();
            // The clicks go back and forth across the group boxes and the GroupStart label. After
            // each click only the clicked choice may be marked, which shows that the three radios
            // form one exclusive set.
            for (int id : {kFirstChoice, kThirdChoice, kSecondChoice, kThirdChoice, kFirstChoice}) {
                clickChoice(dlg, id);
                marked.append(markedChoices(dlg));
                codeTexts.append(dlg.codeText());
            }
        });
        // At open nothing is marked and the box is empty, because no choice has run its handler
        // yet.
        QCOMPARE(markedAtOpen, QList<int>());
        QCOMPARE(boxAtOpen, QString());
        const QList<QList<int>> expectedMarks{
            {kFirstChoice}, {kThirdChoice}, {kSecondChoice}, {kThirdChoice}, {kFirstChoice}};
        QCOMPARE(marked, expectedMarks);
        const auto snippet = [](int id) { return fixtureData().byChoice.value(id); };
        QCOMPARE(codeTexts,
                 (QStringList{snippet(kFirstChoice), snippet(kThirdChoice), snippet(kSecondChoice),
                              snippet(kThirdChoice), snippet(kFirstChoice)}));
    }

    void refreshLeavesAnEqualTextAlone()
    {
        ChoiceWindow dlg(fixtureData(), snippetFixture());
        QString shown;
        QString held;
        int anchorAfter = -1;
        int positionAfter = -1;
        int scrollBefore = -1;
        int scrollAfter = -1;
        QString restored;
        runModal(dlg, [&] {
            QPlainTextEdit* box = codeBox(dlg);
            clickChoice(dlg, kFirstChoice);
            shown = box->toPlainText();
            held = dlg.codeText();

            // Selects characters 3 to 9 and scrolls to the bottom, so the test can check that a
            // refresh with an equal text keeps the anchor at 3, the position at 9 and the scroll
            // value.
            QTextCursor selection = box->textCursor();
            selection.setPosition(3);
            selection.setPosition(9, QTextCursor::KeepAnchor);
            box->setTextCursor(selection);
            box->verticalScrollBar()->setValue(box->verticalScrollBar()->maximum());
            scrollBefore = box->verticalScrollBar()->value();

            clickChoice(dlg, kFirstChoice);
            anchorAfter = box->textCursor().anchor();
            positionAfter = box->textCursor().position();
            scrollAfter = box->verticalScrollBar()->value();

            // A hand edit, then the marked choice again: the snippet comes back.
            box->setFocus();
            box->moveCursor(QTextCursor::End);
            QTest::keyClicks(box, u"abc"_s);
            QVERIFY(box->toPlainText() != shown);
            clickChoice(dlg, kFirstChoice);
            restored = box->toPlainText();
        });

        // The member holds the snippet with CRLF line breaks, while the box shows only LF.
        // shownForm gives the form the box is expected to show.
        QCOMPARE(held, multiLineSnippet());
        QVERIFY(held.contains(u"\r\n"_s));
        QVERIFY(shown.contains(u'\n'));
        QVERIFY(!shown.contains(u'\r'));
        QCOMPARE(shown, shownForm(codeBox(dlg), multiLineSnippet()));

        QCOMPARE(anchorAfter, 3);
        QCOMPARE(positionAfter, 9);
        // A scroll value above zero shows the snippet really scrolls; otherwise the
        // unchanged-scroll check would pass trivially.
        QVERIFY(scrollBefore > 0);
        QCOMPARE(scrollAfter, scrollBefore);
        QCOMPARE(restored, shown);
    }

    void songTiNinePointHasBaseUnitsSixByTwelve()
    {
        // The layouts were drawn with these units. They hold for the face that 宋体 maps to
        // first, which scripts/setup.sh installs (fonts-arphic-uming); with another face
        // the units differ and this says why.
        const QFont font = templateFont(*findDialogTemplate(MainWindowTemplate::Number));
        QCOMPARE(QFontInfo(font).family(), u"AR PL UMing CN"_s);
        const BaseUnits units = baseUnitsOf(font);
        QCOMPARE(units.x, 6);
        QCOMPARE(units.y, 12);
    }

    void firstFocusIsTheFirstTabStop()
    {
        ChoiceWindow dlg(fixtureData(), snippetFixture());
        QWidget* focused = nullptr;
        // Focus is read inside the running window, once it is shown and the first focus has been
        // given.
        runModal(dlg, [&] { focused = dlg.focusWidget(); });
        // The radios come first in template order but carry no tab stop.
        QCOMPARE(focused, dlg.control(kCodeBox));
    }

    void endingKeys_data()
    {
        // Results are 1 for an accepted end and 2 for Esc or the close box. Accepting collects the
        // box and turns its LF breaks into CRLF; the other ways leave the member as the last
        // choice set it.
        QTest::addColumn<int>("choice");       // clicked first; 0 for none
        QTest::addColumn<QString>("pasted");   // into the code box, at its end
        QTest::addColumn<int>("focus");        // control holding the focus
        QTest::addColumn<QString>("how");      // "Enter", "keypad Enter", "Esc" or "close"
        QTest::addColumn<int>("result");       // what doModal() returns
        QTest::addColumn<QString>("codeText"); // the member when the run has ended

        const QString single = fixtureData().byChoice.value(kSecondChoice);
        QTest::newRow("Enter in the multi-line box collects it with CRLF")
            << 0 << u"one\ntwo"_s << int(kCodeBox) << u"Enter"_s << 1 << u"one\r\ntwo"_s;
        // The keypad Enter row appends "\nmore" to the second choice's single line, so the
        // collected text is that line, then CRLF, then "more".
        QTest::newRow("keypad Enter in the multi-line box")
            << int(kSecondChoice) << u"\nmore"_s << int(kCodeBox) << u"keypad Enter"_s << 1
            << single + u"\r\nmore"_s;
        QTest::newRow("Enter on a radio collects the edited box")
            << int(kFirstChoice) << u"\nadded"_s << int(kFirstChoice) << u"Enter"_s << 1
            << multiLineSnippet() + u"\r\nadded"_s;
        QTest::newRow("Enter in a single-line edit")
            << int(kSecondChoice) << QString() << int(kLineEdit) << u"Enter"_s << 1 << single;
        QTest::newRow("Esc in the multi-line box does not collect")
            << int(kSecondChoice) << u"\nlost"_s << int(kCodeBox) << u"Esc"_s << 2 << single;
        QTest::newRow("Esc on a radio") << int(kFirstChoice) << QString() << int(kFirstChoice)
                                        << u"Esc"_s << 2 << multiLineSnippet();
        QTest::newRow("close box")
            << int(kSecondChoice) << u"\nlost"_s << int(kCodeBox) << u"close"_s << 2 << single;
    }

    void endingKeys()
    {
        QFETCH(int, choice);
        QFETCH(QString, pasted);
        QFETCH(int, focus);
        QFETCH(QString, how);
        QFETCH(int, result);
        QFETCH(QString, codeText);

        ChoiceWindow dlg(fixtureData(), snippetFixture());
        bool endedByIt = false;
        // endedByIt is recorded inside the lambda, so it shows that the key itself closed the
        // window, not anything runModal does afterwards.
        const int ended = runModal(dlg, [&] {
            if (choice)
                clickChoice(dlg, choice);
            if (!pasted.isEmpty()) {
                // Several lines reach the box the way a user brings them: pasted.
                QPlainTextEdit* box = codeBox(dlg);
                box->setFocus();
                box->moveCursor(QTextCursor::End);
                QGuiApplication::clipboard()->setText(pasted);
                pressKey(Qt::Key_V, Qt::ControlModifier);
            }
            // Focus is moved after any paste, so the ending key acts on the row's focus control
            // and not on the box the paste used.
            dlg.control(focus)->setFocus();
            if (how == u"Enter")
                pressKey(Qt::Key_Return);
            else if (how == u"keypad Enter")
                pressKey(Qt::Key_Enter, Qt::KeypadModifier);
            else if (how == u"Esc")
                pressKey(Qt::Key_Escape);
            else
                dlg.close();
            endedByIt = !dlg.isVisible();
        });
        QVERIFY(endedByIt);
        QCOMPARE(ended, result);
        QCOMPARE(dlg.codeText(), codeText);
    }

    void enterPressesTheFocusedButton()
    {
        // kButton has no command handler of its own. Enter must click it exactly once and leave
        // the window open instead of accepting it.
        ChoiceWindow dlg(fixtureData(), snippetFixture());
        int clicks = 0;
        bool stillOpen = false;
        runModal(dlg, [&] {
            auto* button = qobject_cast<QPushButton*>(dlg.control(kButton));
            connect(button, &QPushButton::clicked, this, [&clicks] { ++clicks; });
            button->setFocus();
            pressKey(Qt::Key_Return);
            stillOpen = dlg.isVisible();
        });
        QCOMPARE(clicks, 1);
        QVERIFY(stillOpen);
    }

    void comboRefresh_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("shown");    // the field's text
        QTest::addColumn<QString>("selected"); // the selected entry; empty for none

        // A refresh selects the first entry whose text begins with the value, ignoring letter
        // case. A value with no such entry is shown as typed, with no entry selected; a value
        // longer than every entry, such as 图片库, matches none.
        QTest::newRow("first entry beginning with it") << u"图"_s << u"图片"_s << u"图片"_s;
        QTest::newRow("letter case ignored") << u"abc"_s << u"Abc"_s << u"Abc"_s;
        QTest::newRow("duplicate entries") << u"推"_s << u"推荐"_s << u"推荐"_s;
        QTest::newRow("no match: shown as is") << u"新闻"_s << u"新闻"_s << QString();
        QTest::newRow("longer than an entry: no match") << u"图片库"_s << u"图片库"_s << QString();
        QTest::newRow("empty selects nothing") << QString() << QString() << QString();
    }

    void comboRefresh()
    {
        QFETCH(QString, value);
        QFETCH(QString, shown);
        QFETCH(QString, selected);

        ComboDialog dlg;
        QString fieldText;
        int index = -2;
        int firstOfSelected = -1;
        QString collected;
        runModal(dlg, [&] {
            auto* combo = qobject_cast<QComboBox*>(dlg.control(kCombo));
            // Something else is selected before, so a refresh has to undo it.
            dlg.value = u"头"_s;
            dlg.refreshControls();
            QCOMPARE(combo->currentText(), u"头条"_s);

            dlg.value = value;
            dlg.refreshControls();
            fieldText = combo->currentText();
            index = combo->currentIndex();
            // findText returns the first matching index, so the duplicate row expects index 2, the
            // first of the two 推荐 entries at 2 and 3.
            firstOfSelected = selected.isEmpty() ? -1 : combo->findText(selected);
            dlg.collectControls();
            collected = dlg.value;
        });
        QCOMPARE(fieldText, shown);
        QCOMPARE(index, firstOfSelected);
        // Collecting reads the field text, so the value that comes back is what the field shows,
        // even when no entry is selected.
        QCOMPARE(collected, shown);
    }

    void comboListAndTypedText()
    {
        ComboDialog dlg;
        QStringList entries;
        QString collected;
        runModal(dlg, [&] {
            auto* combo = qobject_cast<QComboBox*>(dlg.control(kCombo));
            // The entries are listed as they appear in the widget: all five, with the duplicate
            // kept.
            for (int i = 0; i < combo->count(); ++i)
                entries.append(combo->itemText(i));
            combo->setFocus();
            // Typing into the combo's line edit and then collecting shows that free text which
            // matches no entry still comes back as the value.
            QTest::keyClicks(combo->lineEdit(), u"sortrank"_s);
            dlg.collectControls();
            collected = dlg.value;
        });
        QCOMPARE(entries.size(), 5);
        QCOMPARE(entries.count(u"推荐"_s), 2);
        QCOMPARE(collected, u"sortrank"_s);
    }

    void iconIsCompiledIn()
    {
        const QIcon icon = programIcon();
        QVERIFY(!icon.isNull());
        QVERIFY(!icon.pixmap(32, 32).isNull());

        // The about box draws it through its icon control.
        Dialog about(AboutBoxTemplate::Number);
        bool drawn = false;
        runModal(about, [&] {
            // The about box counts as drawing the icon if any of its labels holds a pixmap.
            for (const QLabel* label : about.findChildren<QLabel*>())
                drawn = drawn || !label->pixmap().isNull();
        });
        QVERIFY(drawn);
    }

    void choicesAreAnnouncedAsRadioButtons()
    {
        ChoiceWindow dlg(fixtureData(), snippetFixture());
        QList<int> notRadio;
        QList<int> checkedBefore{-1};
        QList<int> checkedAfter;
        runModal(dlg, [&] {
            const QList<int> choices{kFirstChoice, kSecondChoice, kThirdChoice};
            // A choice that has no accessible interface, reports another role, or is not checkable
            // goes into notRadio. The others that report checked go into the returned list.
            const auto announcedChecked = [&] {
                QList<int> checked;
                for (int id : choices) {
                    QAccessibleInterface* choice =
                        QAccessible::queryAccessibleInterface(dlg.control(id));
                    if (!choice || choice->role() != QAccessible::RadioButton ||
                        !choice->state().checkable)
                        notRadio.append(id);
                    else if (choice->state().checked)
                        checked.append(id);
                }
                return checked;
            };
            checkedBefore = announcedChecked();
            clickChoice(dlg, kThirdChoice);
            // After two clicks only the last one may be reported checked, which shows that
            // assistive tools see the exclusivity too.
            clickChoice(dlg, kSecondChoice);
            checkedAfter = announcedChecked();
        });
        QCOMPARE(notRadio, QList<int>());
        QCOMPARE(checkedBefore, QList<int>());
        QCOMPARE(checkedAfter, QList<int>{kSecondChoice});
    }

    void noTwoControlsOverlap_data() { addTemplateRows(); }

    void noTwoControlsOverlap()
    {
        QFETCH(int, number);
        Dialog dlg(number);
        // The sentinel fails the test if the lambda never runs; it is cleared first thing inside
        // the lambda.
        QStringList overlaps{u"not built"_s};
        runModal(dlg, [&] {
            overlaps.clear();
            const QVector<ControlTemplate>& controls = dlg.dialogTemplate().controls;
            const QVector<QWidget*>& widgets = dlg.controlsInTemplateOrder();
            // The i-th widget is matched to the i-th template entry, so the two counts must agree
            // before the index pairs mean anything.
            QCOMPARE(widgets.size(), controls.size());
            const BaseUnits units = baseUnitsOf(templateFont(dlg.dialogTemplate()));
            // Where the template overlaps two controls (a group box round its members,
            // neighbours drawn a unit into each other), they may overlap; nowhere else.
            const auto meantToOverlap = [&](qsizetype i, qsizetype j) {
                return placeInTemplate(controls[i], widgets[i], units)
                    .intersects(placeInTemplate(controls[j], widgets[j], units));
            };
            // Every pair is checked once. A pair fails only when the widgets overlap on screen
            // while their places from the template do not.
            for (qsizetype i = 0; i < widgets.size(); ++i)
                for (qsizetype j = i + 1; j < widgets.size(); ++j)
                    if (widgets[i]->geometry().intersects(widgets[j]->geometry()) &&
                        !meantToOverlap(i, j))
                        overlaps.append(describe(controls[i], widgets[i]) + u" and "_s +
                                        describe(controls[j], widgets[j]));
        });
        QVERIFY2(overlaps.isEmpty(), qPrintable(overlaps.join(u"; "_s)));
    }

    void everyLabelShowsItsWholeText_data() { addTemplateRows(); }

    void everyLabelShowsItsWholeText()
    {
        QFETCH(int, number);
        Dialog dlg(number);
        QStringList problems{u"not built"_s};
        QSize client;
        QSize designed;
        runModal(dlg, [&] {
            problems.clear();
            // Labels with a pixmap are skipped, since they show an image rather than text.
            for (const QLabel* label : dlg.findChildren<QLabel*>())
                if (label->pixmap().isNull())
                    if (const QString problem = cutOff(label); !problem.isEmpty())
                        problems.append(problem);
            // The parent of the first control is the client area. Its size must equal the size the
            // template gives for the client, so the layout measured here is the one the template
            // designed.
            client = dlg.controlsInTemplateOrder().first()->parentWidget()->size();
            designed = clientSizeOf(dlg.dialogTemplate());
        });
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u"; "_s)));
        QCOMPARE(client, designed);
    }

    void tabWalksTheStopsAndEntersRadioSets_data()
    {
        QTest::addColumn<int>("marked"); // clicked first; 0 for none
        QTest::addColumn<int>("from");
        QTest::addColumn<bool>("backwards");
        QTest::addColumn<int>("to");

        // Tab order follows the template's tab stops. A radio set is entered on its marked choice,
        // or on its first choice when none is marked. Leaving a choice continues from that
        // choice's own place, and the order wraps at both ends.
        QTest::newRow("Tab enters the set on its first choice")
            << 0 << int(kFirstEdit) << false << int(kChoiceA);
        QTest::newRow("Tab enters the set on its marked choice")
            << int(kChoiceC) << int(kFirstEdit) << false << int(kChoiceC);
        QTest::newRow("Shift+Tab enters the set on its marked choice")
            << int(kChoiceB) << int(kKeyCodeBox) << true << int(kChoiceB);
        QTest::newRow("Tab leaves the set") << 0 << int(kChoiceA) << false << int(kKeyCodeBox);
        QTest::newRow("Shift+Tab leaves the set") << 0 << int(kChoiceA) << true << int(kFirstEdit);
        QTest::newRow("Tab from a choice goes on from its own place")
            << int(kChoiceC) << int(kChoiceC) << false << int(kLastButton);
        QTest::newRow("Shift+Tab from a choice goes back from its own place")
            << int(kChoiceC) << int(kChoiceC) << true << int(kKeyCodeBox);
        QTest::newRow("Tab from a control without a tab stop")
            << 0 << int(kPlainButton) << false << int(kKeyCodeBox);
        QTest::newRow("Shift+Tab from a control without a tab stop")
            << int(kChoiceB) << int(kPlainButton) << true << int(kChoiceB);
        QTest::newRow("Tab wraps round") << 0 << int(kLastButton) << false << int(kFirstEdit);
        QTest::newRow("Shift+Tab wraps round") << 0 << int(kFirstEdit) << true << int(kLastButton);
    }

    void tabWalksTheStopsAndEntersRadioSets()
    {
        QFETCH(int, marked);
        QFETCH(int, from);
        QFETCH(bool, backwards);
        QFETCH(int, to);

        ChoiceWindow dlg(keyboardData(), keyboardFixture());
        int reached = 0;
        QList<int> markedAfter{-1};
        runModal(dlg, [&] {
            // The mark is set with a mouse click, and the start focus is given with a mouse
            // reason, so only the key under test moves the focus through the tab order.
            if (marked)
                QTest::mouseClick(dlg.control(marked), Qt::LeftButton);
            dlg.control(from)->setFocus(Qt::MouseFocusReason);
            pressKey(backwards ? Qt::Key_Backtab : Qt::Key_Tab,
                     backwards ? Qt::ShiftModifier : Qt::NoModifier);
            reached = controlIdHolding(dlg, dlg.focusWidget());
            markedAfter = markedChoices(dlg);
        });
        QCOMPARE(reached, to);
        // Tab only moves the focus; it chooses nothing.
        QCOMPARE(markedAfter, marked ? QList<int>{marked} : QList<int>());
    }

    void arrowKeysChooseInTemplateOrder_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("to");

        QTest::newRow("Down: the next, though it stands to the left")
            << int(kChoiceA) << int(Qt::Key_Down) << int(kChoiceB);
        QTest::newRow("Right: the next, past other controls")
            << int(kChoiceB) << int(Qt::Key_Right) << int(kChoiceC);
        QTest::newRow("Down from the last wraps to the first")
            << int(kChoiceC) << int(Qt::Key_Down) << int(kChoiceA);
        QTest::newRow("Up from the first wraps to the last")
            << int(kChoiceA) << int(Qt::Key_Up) << int(kChoiceC);
        QTest::newRow("Left: the previous") << int(kChoiceC) << int(Qt::Key_Left) << int(kChoiceB);
    }

    void arrowKeysChooseInTemplateOrder()
    {
        QFETCH(int, from);
        QFETCH(int, key);
        QFETCH(int, to);

        ChoiceWindow dlg(keyboardData(), keyboardFixture());
        int reached = 0;
        QList<int> marked;
        QString shown;
        runModal(dlg, [&] {
            // Each arrow moves both the focus and the mark to the neighbour in template order,
            // wrapping at the ends. The handler of the new choice then puts its text into the code
            // box, which the last two comparisons check.
            dlg.control(from)->setFocus(Qt::TabFocusReason);
            pressKey(Qt::Key(key));
            reached = controlIdHolding(dlg, dlg.focusWidget());
            marked = markedChoices(dlg);
            shown = qobject_cast<QPlainTextEdit*>(dlg.control(kKeyCodeBox))->toPlainText();
        });
        QCOMPARE(reached, to);
        QCOMPARE(marked, QList<int>{to});
        QCOMPARE(dlg.codeText(), keyboardData().byChoice.value(to));
        QCOMPARE(shown, shownForm(dlg.control(kKeyCodeBox), dlg.codeText()));
    }

    void tabIntoAnEditBoxSelectsItsText_data()
    {
        QTest::addColumn<int>("box");
        QTest::addColumn<bool>("backwards"); // from choice A

        QTest::newRow("multi-line code box, by Tab") << int(kKeyCodeBox) << false;
        QTest::newRow("single-line box, by Shift+Tab") << int(kFirstEdit) << true;
    }

    void tabIntoAnEditBoxSelectsItsText()
    {
        QFETCH(int, box);
        QFETCH(bool, backwards);

        ChoiceWindow dlg(keyboardData(), keyboardFixture());
        QString shown;
        QString copied;
        int reached = 0;
        runModal(dlg, [&] {
            // Typing "abc" gives the single-line box text to select. Clicking A puts the focus on
            // A, and from there Tab reaches the code box and Shift+Tab reaches the first edit.
            QTest::keyClicks(dlg.control(kFirstEdit), u"abc"_s);
            QTest::mouseClick(dlg.control(kChoiceA), Qt::LeftButton);
            // The clipboard is primed with other text, so if Ctrl+C copies nothing the comparison
            // fails instead of matching leftover content.
            QGuiApplication::clipboard()->setText(u"before"_s);
            pressKey(backwards ? Qt::Key_Backtab : Qt::Key_Tab,
                     backwards ? Qt::ShiftModifier : Qt::NoModifier);
            reached = controlIdHolding(dlg, dlg.focusWidget());
            pressKey(Qt::Key_C, Qt::ControlModifier);
            copied = QGuiApplication::clipboard()->text();
            QWidget* target = dlg.control(box);
            if (auto* edit = qobject_cast<QPlainTextEdit*>(target))
                shown = edit->toPlainText();
            else
                shown = qobject_cast<QLineEdit*>(target)->text();
        });
        QCOMPARE(reached, box);
        QVERIFY(!shown.isEmpty());
        // The copy equals the box's whole text only if entering the box by Tab selected all of it.
        QCOMPARE(copied, shown);
    }
};

QTEST_MAIN(TestDialogFramework)
#include "tst_DialogFramework.moc"
