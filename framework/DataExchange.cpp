/*
 * Copies values between a window's members and its controls, which it finds by id in the control
 * map it is given, in the one direction fixed when it is built. Each exchange method does nothing
 * when the id is unknown or the widget is of another kind. Refreshing writes a control only when
 * its text differs, so an unchanged box keeps its cursor.
 */
#include "framework/DataExchange.h"

#include "dialogcore/ComboSelection.h"
#include "dialogcore/MultiLineText.h"
#include "framework/WebPane.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>

using namespace Qt::Literals::StringLiterals;

// A plain-text box converts through memberFormOf and shownFormOf, one in each direction; a
// one-line box copies the text as it is.
void DataExchange::text(int controlId, QString& member)
{
    QWidget* widget = m_controls.value(controlId);
    if (auto* edit = qobject_cast<QPlainTextEdit*>(widget)) {
        if (m_direction == Direction::Collect) {
            member = memberFormOf(edit->toPlainText());
            return;
        }
        const QString shown = shownFormOf(member);
        if (edit->toPlainText() != shown)
            edit->setPlainText(shown);
    } else if (auto* line = qobject_cast<QLineEdit*>(widget)) {
        if (m_direction == Direction::Collect) {
            member = line->text();
        } else if (line->text() != member) {
            line->setText(member);
            line->setCursorPosition(0); // a long text shows its start
        }
    }
}

void DataExchange::comboText(int controlId, QString& member)
{
    auto* combo = qobject_cast<QComboBox*>(m_controls.value(controlId));
    if (!combo)
        return;
    if (m_direction == Direction::Collect) {
        member = combo->currentText();
        return;
    }
    // An empty member clears both the selection (index -1) and the edit field.
    if (member.isEmpty()) {
        combo->setCurrentIndex(-1);
        combo->setEditText(QString());
        return;
    }
    // The entry the rule picks, with its full text; else the text as it is.
    QStringList entries;
    for (int i = 0; i < combo->count(); ++i)
        entries.append(combo->itemText(i));
    // A negative index from firstEntryBeginningWith clears the selection, and the field then keeps
    // the member's own text.
    const int picked = int(firstEntryBeginningWith(entries, member));
    combo->setCurrentIndex(picked);
    combo->setEditText(picked < 0 ? member : entries[picked]);
}

// Binds the pointer only while it is null, so later exchanges in either direction leave it alone;
// it stays null when the control is not a WebPane.
void DataExchange::pane(int controlId, WebPane*& member)
{
    if (!member)
        member = qobject_cast<WebPane*>(m_controls.value(controlId));
}
