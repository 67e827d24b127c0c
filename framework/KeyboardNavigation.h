#pragma once

#include <QRadioButton>

struct BuiltControls;

// A radio choice. Its radio set, in template order, is its button group: the arrow keys
// move through the set, wrapping, and choose as a click does.
class Choice : public QRadioButton
{
public:
    using QRadioButton::QRadioButton;

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

// Tab walks the tab stops in template order, wrapping, like the platform's dialog manager,
// from wherever the focus is, a control without a tab stop included. A radio set is one
// stop, entered on its marked choice, and Tab leaves the set it is in. Moves the focus in
// `window` one stop forwards (`next`) or backwards; returns false when no stop can take it.
bool moveFocusToNextTabStop(QWidget* window, const BuiltControls& controls, bool next);
