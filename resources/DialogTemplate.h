#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

// A window template as data: geometry in dialog units, controls in template order.
// Template order is creation order, stacking order and Tab order.

enum class ControlKind
{
    PushButton,
    DefaultPushButton,
    AutoRadioButton,
    GroupBox,
    StaticText, // left-aligned, word-wrapped
    Icon,       // shows icon 128
    Edit,
    ComboBox, // drop-down with an editable field and a sorted list
    WebPane,
};

// Control style bits, named after what they change.
enum ControlStyle : unsigned
{
    NoStyle = 0,
    TabStop = 1u << 0,
    GroupStart = 1u << 1,
    MultiLine = 1u << 2,
    AutoHScroll = 1u << 4, // a multi-line edit's lines run on instead of wrapping
    VScrollBar = 1u << 6,
    Border = 1u << 7,
    Sunken = 1u << 8, // static or client edge
};

enum WindowStyle : unsigned
{
    NoWindowStyle = 0,
    MinimizeBox = 1u << 0,
    MaximizeBox = 1u << 1,
    ToolWindow = 1u << 2, // narrow caption, no taskbar button
    AppWindow = 1u << 3,  // own taskbar button
};

struct DluRect
{
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

inline constexpr int kNoControlId = -1;

struct ControlTemplate
{
    int id = kNoControlId;
    ControlKind kind = ControlKind::StaticText;
    QString text;
    DluRect rect;
    unsigned styles = NoStyle;
    QStringList comboEntries; // in the order they are added; the box shows them sorted
};

struct DialogTemplate
{
    int number = 0;
    QString caption;
    int width = 0; // dialog units
    int height = 0;
    QString fontFace;
    int pointSize = 9;
    unsigned windowStyles = NoWindowStyle;
    int menu = 0; // 0: no menu
    QVector<ControlTemplate> controls;

    const ControlTemplate* control(int id) const
    {
        for (const ControlTemplate& c : controls)
            if (c.id == id)
                return &c;
        return nullptr;
    }
};
