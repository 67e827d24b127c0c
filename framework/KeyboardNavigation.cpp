/*
 * Moves the focus by keyboard over a dialog's built controls: the arrow keys within a radio set,
 * and Tab and Shift+Tab across the tab stops. Both walk a list with wrapping indices and skip
 * widgets that are disabled or not visible in the window.
 */
#include "framework/KeyboardNavigation.h"

#include "framework/BuiltControls.h"

#include <QButtonGroup>
#include <QKeyEvent>

namespace {

int arrowStep(int key)
{
    switch (key) {
    case Qt::Key_Down:
    case Qt::Key_Right:
        return 1;
    case Qt::Key_Up:
    case Qt::Key_Left:
        return -1;
    default:
        return 0;
    }
}

QButtonGroup* radioSetOf(const QWidget* widget)
{
    const auto* button = qobject_cast<const QAbstractButton*>(widget);
    return button ? button->group() : nullptr;
}

} // namespace

void Choice::keyPressEvent(QKeyEvent* event)
{
    const int step = arrowStep(event->key());
    const QList<QAbstractButton*> set = group() ? group()->buttons() : QList<QAbstractButton*>();
    if (step == 0 || set.isEmpty()) {
        QRadioButton::keyPressEvent(event);
        return;
    }
    const qsizetype count = set.size();
    const qsizetype at = set.indexOf(this);
    for (qsizetype k = 1; k <= count; ++k) {
        // The double modulo keeps negative steps in range: at 0, step -1 and count 3 give
        // ((-1)%3+3)%3 = 2, the last button. At k = count the index comes back to this button, so
        // it is clicked itself when no other qualifies.
        QAbstractButton* next = set[((at + step * k) % count + count) % count];
        if (next->isEnabled() && next->isVisibleTo(window())) {
            next->setFocus(Qt::OtherFocusReason);
            next->click();
            return;
        }
    }
}

bool moveFocusToNextTabStop(QWidget* window, const BuiltControls& controls, bool next)
{
    const QVector<QWidget*>& order = controls.tabOrder;
    const QVector<QWidget*>& all = controls.inTemplateOrder;
    const qsizetype count = order.size();
    const QWidget* focused = window->focusWidget();
    qsizetype here = -1;
    // The last match in template order is kept; here stays -1 when nothing has focus or the focus
    // lies outside the controls.
    for (qsizetype i = 0; i < all.size() && focused; ++i)
        if (all[i] == focused || all[i]->isAncestorOf(focused))
            here = i;
    const QButtonGroup* currentSet = here < 0 ? nullptr : radioSetOf(all[here]);

    // The nearest stop after the focus; for Shift+Tab the nearest before it.
    qsizetype nearest = 0;
    // Stops at positions 2, 5 and 8 with the focus at 5 give nearest 1; Tab then steps past 5 to
    // index 2 (position 8), and Shift+Tab goes to index 0 (position 2). With the focus at 6
    // nearest is 2: Tab takes 8, and Shift+Tab takes index 1 (position 5).
    while (nearest < count && all.indexOf(order[nearest]) < here)
        ++nearest;
    if (next && nearest < count && all.indexOf(order[nearest]) == here)
        ++nearest;
    if (!next)
        --nearest;
    for (qsizetype step = 0; step < count; ++step) {
        const qsizetype at = ((nearest + (next ? step : -step)) % count + count) % count;
        QWidget* candidate = order[at];
        const QButtonGroup* set = radioSetOf(candidate);
        // Stops in the set being left are skipped; a set with a checked button is entered on that
        // button, otherwise on the stop itself.
        if (set && set == currentSet)
            continue;
        if (set && set->checkedButton())
            candidate = set->checkedButton();
        if (candidate->isEnabled() && candidate->isVisibleTo(window)) {
            candidate->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return true;
        }
    }
    // An empty tab order falls straight through to false.
    return false;
}
