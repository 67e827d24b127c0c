#pragma once

#include <QHash>
#include <QString>

class QWidget;
class WebPane;

// Data exchange between a window's members and its controls, in one direction: refreshing
// copies the members into the controls, collecting copies the controls into the members.
class DataExchange
{
public:
    enum class Direction
    {
        Refresh,
        Collect,
    };

    DataExchange(const QHash<int, QWidget*>& controlsById, Direction direction)
        : m_controls(controlsById), m_direction(direction)
    {
    }

    // An edit box. Refreshing replaces the box's text only when it differs. A multi-line
    // box holds CRLF line breaks in the member.
    void text(int controlId, QString& member);
    // A combo box with an editable field.
    void comboText(int controlId, QString& member);
    // Attaches a pane member to its control on the first exchange.
    void pane(int controlId, WebPane*& member);

private:
    const QHash<int, QWidget*>& m_controls;
    Direction m_direction;
};
