// Hostile texts in every generator box and every code box, through the real widgets: the
// windows neither crash nor hang, and what they show afterwards is what their rules say.

#include "dialogcore/ComboSelection.h"
#include "generator/ArclistGenerator.h"
#include "resources/templates/ArticleListGeneratorTemplate.h"
#include "tests/support/TestSupport.h"
#include "tests/support/WindowCycles.h"
#include "ui/QuarnelApplication.h"
#include "ui/generator/ArticleListGeneratorWindow.h"
#include "ui/snippets/ContentPageTagsWindow.h"
#include "ui/snippets/DatabaseStatementsWindow.h"
#include "ui/snippets/HomePageTagsWindow.h"
#include "ui/snippets/HotTagsWindow.h"
#include "ui/snippets/ListPageTagsWindow.h"

#include <QAbstractButton>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTest>

#include <functional>
#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {

struct BadText
{
    const char* name;
    QString text;
};

QString repeatedTo(const QString& piece, qsizetype length)
{
    return piece.repeated(length / piece.size() + 1).left(length);
}

QList<BadText> badTexts()
{
    QString controls;
    for (char16_t c = 1; c < 0x20; ++c)
        controls.append(QChar(c));
    controls += u"\u007f\u0085\u009b"_s;
    QString lines;
    for (int i = 0; i < 10000; ++i)
        lines += u"line "_s + QString::number(i) + u'\n';
    return {
        {"1 MB of text", repeatedTo(u"{dede:field.title/}标签 "_s, 1'000'000)},
        {"10,000 lines", lines},
        {"control characters", controls},
        {"NUL", u"\0before\0after\0"_s},
        {"lone surrogates", u"\xD800x\xDC00y\xDBFF"_s},
        {"right-to-left marks", u"\u200F\u202E软件\u202C\u200E\u2067rtl\u2069"_s},
        {"quotes", u"'\"`''\"\"``\\'"_s},
        {"dede syntax", u"{dede:arclist row='1'}[field:title/]{/dede:arclist}{dede:"_s},
        {"pasted CRLF", u"first\r\nsecond\r\n\r\nthird\r\n"_s},
    };
}

// What a multi-line box shows: every line break one "\n".
QString asShownInLines(QString text)
{
    return text.replace(u"\r\n"_s, u"\n"_s).replace(u'\r', u'\n');
}

// Puts a text into a box as a user would: a multi-line box gets it pasted; a single-line
// box gets it set as its text, since how much of a multi-line paste such a box keeps is
// the paste rule's own concern and tested with it.
void enterText(QWidget* box, const QString& text)
{
    if (auto* lines = qobject_cast<QPlainTextEdit*>(box)) {
        QGuiApplication::clipboard()->setText(text);
        lines->setFocus();
        lines->selectAll();
        lines->paste();
        return;
    }
    if (auto* combo = qobject_cast<QComboBox*>(box))
        box = combo->lineEdit();
    qobject_cast<QLineEdit*>(box)->setText(text);
}

// What a box holds of `text` given to it: a multi-line box shows every line break as one
// "\n"; a single-line box holds the text up to its first line break, and at most its length
// limit (32,767 characters, the limit a Windows edit box has by default too).
QString heldBy(const QWidget* box, const QString& text)
{
    if (qobject_cast<const QPlainTextEdit*>(box))
        return asShownInLines(text);
    if (auto* combo = qobject_cast<const QComboBox*>(box))
        box = combo->lineEdit();
    const qsizetype lineBreak = text.indexOf(QRegularExpression(u"[\r\n]"_s));
    return text.left(lineBreak < 0 ? text.size() : lineBreak)
        .left(qobject_cast<const QLineEdit*>(box)->maxLength());
}

QString shownIn(const QWidget* box)
{
    if (auto* lines = qobject_cast<const QPlainTextEdit*>(box))
        return lines->toPlainText();
    if (auto* combo = qobject_cast<const QComboBox*>(box))
        return combo->currentText();
    return qobject_cast<const QLineEdit*>(box)->text();
}

} // namespace

class TestBadInput : public QObject
{
    Q_OBJECT

public:
    static void initMain() { Application::prepareQt(); }

private slots:
    void initTestCase() { m_app.setUpFromStartPath(QCoreApplication::applicationFilePath()); }

    void generatorTakesAnyTextInEveryBox_data()
    {
        using namespace ArticleListGeneratorTemplate;
        QTest::addColumn<int>("boxId");
        QTest::addColumn<QString>("text");

        const std::pair<const char*, int> boxes[] = {
            {"channel", ChannelBox},
            {"attribute", AttributeBox},
            {"order", OrderBox},
            {"row count", RowCountBox},
            {"column count", ColumnCountBox},
            {"title length", TitleLengthBox},
            {"result", ResultBox},
        };
        for (const auto& [boxName, id] : boxes)
            for (const BadText& bad : badTexts())
                QTest::addRow("%s: %s", boxName, bad.name) << id << bad.text;
    }

    // The press places the row count and title length as they are, takes the fallback of
    // a list for a text that is none of its entries, ignores the column count and replaces
    // the result box; the refresh after it shows each list's entry beginning with its text.
    void generatorTakesAnyTextInEveryBox()
    {
        using namespace ArticleListGeneratorTemplate;
        QFETCH(int, boxId);
        QFETCH(QString, text);

        ArticleListGeneratorWindow dlg;
        QString result;
        QString held;
        QString boxAfter;
        QStringList entries;
        runModal(dlg, [&] {
            QWidget* box = dlg.control(boxId);
            enterText(box, text);
            held = heldBy(box, text);
            if (auto* combo = qobject_cast<QComboBox*>(box))
                for (int i = 0; i < combo->count(); ++i)
                    entries.append(combo->itemText(i));
            QTest::mouseClick(qobject_cast<QAbstractButton*>(dlg.control(GenerateButton)),
                              Qt::LeftButton);
            result = shownIn(dlg.control(ResultBox));
            boxAfter = shownIn(box);
        });

        ArclistInput input;
        if (boxId == ChannelBox)
            input.channelText = held;
        else if (boxId == AttributeBox)
            input.attributeText = held;
        else if (boxId == OrderBox)
            input.orderText = held;
        else if (boxId == RowCountBox)
            input.rowCount = held;
        else if (boxId == TitleLengthBox)
            input.titleLength = held;
        QCOMPARE(result, asShownInLines(generateArclist(input, QString()).block));

        if (!entries.isEmpty()) {
            const qsizetype picked = firstEntryBeginningWith(entries, held);
            QCOMPARE(boxAfter, picked < 0 ? held : entries[picked]);
        } else if (boxId != ResultBox) {
            QCOMPARE(boxAfter, held);
        }
    }

    void codeBoxesTakeAnyTextAndAChoicePutsItsSnippetBack_data()
    {
        QTest::addColumn<SnippetWindowFactory>("make");
        QTest::addColumn<QString>("text");

        const std::pair<const char*, SnippetWindowFactory> windows[] = {
            {"hot tags", factoryOf<HotTagsWindow>()},
            {"home page", factoryOf<HomePageTagsWindow>()},
            {"list page", factoryOf<ListPageTagsWindow>()},
            {"content page", factoryOf<ContentPageTagsWindow>()},
            {"database", factoryOf<DatabaseStatementsWindow>()},
        };
        for (const auto& [windowName, make] : windows)
            for (const BadText& bad : badTexts())
                QTest::addRow("%s: %s", windowName, bad.name) << make << bad.text;
    }

    // The code box is editable and holds what it is given; a choice replaces it with the
    // choice's snippet.
    void codeBoxesTakeAnyTextAndAChoicePutsItsSnippetBack()
    {
        QFETCH(SnippetWindowFactory, make);
        QFETCH(QString, text);

        const std::unique_ptr<SnippetWindow> dlg = make();
        const SnippetChoice& choice = dlg->snippetData().choices.first();
        QString expectedHeld;
        QString held;
        QString afterChoice;
        bool multiLine = false;
        runModal(*dlg, [&] {
            QWidget* box = dlg->control(dlg->snippetData().codeBoxId);
            multiLine = qobject_cast<QPlainTextEdit*>(box) != nullptr;
            enterText(box, text);
            expectedHeld = heldBy(box, text);
            held = shownIn(box);
            QTest::mouseClick(dlg->control(choice.id), Qt::LeftButton);
            afterChoice = shownIn(box);
        });

        QCOMPARE(held, expectedHeld);
        QCOMPARE(afterChoice, multiLine ? asShownInLines(choice.snippet) : choice.snippet);
    }

private:
    QuarnelApplication m_app;
};

QTEST_MAIN(TestBadInput)
#include "tst_BadInput.moc"
