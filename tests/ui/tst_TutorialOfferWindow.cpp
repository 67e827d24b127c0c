/*
 * Tests TutorialOfferWindow by opening a fresh window in each test and running a lambda through
 * runModal while it is shown; the lambda only records what it sees, and the checks run after
 * runModal returns. The QuarnelApplication member is prepared once in initTestCase, and its name
 * is what message box captions are compared with. BrowserRecorder and captureMessageBox gather the
 * pages the window asks to open and the boxes it shows.
 */
#include "dialogcore/PageAddress.h"
#include "resources/Resources.h"
#include "resources/templates/TutorialOfferTemplate.h"
#include "tests/support/TestSupport.h"
#include "ui/QuarnelApplication.h"
#include "ui/promo/TutorialOfferWindow.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

using namespace TutorialOfferTemplate;

// Yields null when the control with this id is not a QAbstractButton, since qobject_cast returns
// null for a failed cast.
QAbstractButton* button(const TutorialOfferWindow& dlg, int id)
{
    return qobject_cast<QAbstractButton*>(dlg.control(id));
}

} // namespace

class TestTutorialOfferWindow : public QObject
{
    Q_OBJECT

public:
    static void initMain() { Application::prepareQt(); }

private slots:
    void initTestCase() { m_app.setUpFromStartPath(QCoreApplication::applicationFilePath()); }

    void opensWithFocusOnTheTaobaoButton()
    {
        TutorialOfferWindow dlg;
        QString caption;
        QWidget* focused = nullptr;
        runModal(dlg, [&] {
            caption = dlg.windowTitle();
            focused = QApplication::focusWidget();
        });
        QCOMPARE(caption, u"仿站教程介绍"_s);
        QCOMPARE(focused, dlg.control(TaobaoButton));
        QCOMPARE(button(dlg, TaobaoButton)->text(), u"淘宝购买"_s);
    }

    // Adds one row for each StaticText control of the window's template, tagged with its first 12
    // characters; a missing template fails here before any row is added.
    void everyTextIsShownWhole_data()
    {
        QTest::addColumn<QString>("text");
        const DialogTemplate* window = findDialogTemplate(TutorialOfferTemplate::Number);
        QVERIFY(window);
        for (const ControlTemplate& control : window->controls)
            if (control.kind == ControlKind::StaticText)
                QTest::newRow(qPrintable(control.text.left(12))) << control.text;
    }

    void everyTextIsShownWhole()
    {
        QFETCH(QString, text);

        TutorialOfferWindow dlg;
        // Keeps the not-found message unless some label has exactly this text; each matching label
        // clears it and checks again, so with several matches the last one decides.
        QString problem = u"label not found"_s;
        runModal(dlg, [&] {
            for (QLabel* label : dlg.findChildren<QLabel*>()) {
                if (label->text() != text)
                    continue;
                const QFontMetrics metrics(label->font());
                const QRect room = label->contentsRect();
                problem.clear();
                if (label->wordWrap()) {
                    // The height limit of 100000 leaves the box free to grow, so its height is
                    // what the wrapped text needs at the label's content width.
                    const int needed =
                        metrics
                            .boundingRect(QRect(0, 0, room.width(), 100000), Qt::TextWordWrap, text)
                            .height();
                    if (needed > room.height())
                        problem = u"needs %1 px of height, has %2 px (width %3 px)"_s.arg(needed)
                                      .arg(room.height())
                                      .arg(room.width());
                } else {
                    // Without wrapping the whole single line must fit: an advance of 150 px in a
                    // 120 px content width gives "needs 150 px of width, has 120 px".
                    const int needed = metrics.horizontalAdvance(text);
                    if (needed > room.width())
                        problem =
                            u"needs %1 px of width, has %2 px"_s.arg(needed).arg(room.width());
                }
                // A label reaching past the window's edge is cut off there.
                const QRect inWindow = label->geometry();
                // geometry() is in the parent's coordinates and rect() starts at the parent's
                // origin, so contains() holds only when the label lies wholly inside the window.
                const QRect client = label->parentWidget()->rect();
                if (problem.isEmpty() && !client.contains(inWindow))
                    problem = u"spans %1..%2 px, the window is %3 px wide"_s.arg(inWindow.left())
                                  .arg(inWindow.right())
                                  .arg(client.width());
            }
        });
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
    }

    void taobaoOpensThePurchasePageEachTime()
    {
        BrowserRecorder browser;
        TutorialOfferWindow dlg;
        QWidget* focusedAtOpening = nullptr;
        bool stillOpen = false;
        runModal(dlg, [&] {
            focusedAtOpening = QApplication::focusWidget();
            // Focus starts on the button, so Return activates it once from the keyboard and the
            // click activates it again; the window stays open after both.
            pressKey(Qt::Key_Return);
            QTest::mouseClick(button(dlg, TaobaoButton), Qt::LeftButton);
            stillOpen = dlg.isVisible();
        });
        QCOMPARE(focusedAtOpening, dlg.control(TaobaoButton));
        const QUrl page(pageAddress(u"/guding/zizhuan.html"));
        QCOMPARE(browser.opened, (QList<QUrl>{page, page}));
        QVERIFY(stillOpen);
    }

    void ownSiteShowsTheWaitingMessageEachTime()
    {
        BrowserRecorder browser;
        TutorialOfferWindow dlg;
        QList<std::optional<MessageBoxSeen>> boxes;
        bool stillOpen = false;
        runModal(dlg, [&] {
            for (int i = 0; i < 2; ++i)
                boxes.append(captureMessageBox(
                    [&] { QTest::mouseClick(button(dlg, OfficialSiteButton), Qt::LeftButton); }));
            stillOpen = dlg.isVisible();
        });

        QCOMPARE(boxes.size(), 2);
        for (const std::optional<MessageBoxSeen>& box : std::as_const(boxes)) {
            QVERIFY(box.has_value());
            QCOMPARE(box->text, u"请等待观望更新"_s);
            QCOMPARE(box->caption, m_app.name());
            QCOMPARE(box->icon, QMessageBox::NoIcon);
            QCOMPARE(box->buttons.size(), 1);
            QCOMPARE(box->owner, &dlg);
        }
        // Without this the caption comparison would pass even if both the caption and the name
        // were empty.
        QVERIFY(!m_app.name().isEmpty());
        QVERIFY(stillOpen);
        QCOMPARE(browser.opened, QList<QUrl>());
    }

    void escapeEndsTheWindow()
    {
        TutorialOfferWindow dlg;
        bool stillOpen = true;
        const int result = runModal(dlg, [&] {
            pressKey(Qt::Key_Escape);
            stillOpen = dlg.isVisible();
        });
        QVERIFY(!stillOpen);
        QCOMPARE(result, 2);
    }

private:
    QuarnelApplication m_app;
};

QTEST_MAIN(TestTutorialOfferWindow)
#include "tst_TutorialOfferWindow.moc"
