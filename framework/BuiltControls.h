#pragma once

#include <QHash>
#include <QVector>

class QWidget;

// The widgets made from one template.
struct BuiltControls
{
    QHash<int, QWidget*> byId;
    QVector<QWidget*> inTemplateOrder; // with a tab stop or not
    QVector<QWidget*> tabStops;        // the template's: the first focus is among them
    // What the Tab key walks, in template order: the tab stops and, at the place of its
    // first choice, each radio set.
    QVector<QWidget*> tabOrder;
};
