#pragma once

#include "framework/DialogUnits.h"
#include "resources/DialogTemplate.h"

#include <QFont>
#include <QHash>
#include <QIcon>
#include <QString>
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

// The template font, with the template face names mapped to installed faces. Sizes are
// set in pixels at 96 dpi so that layouts do not depend on the screen.
QFont templateFont(const DialogTemplate& dialogTemplate);
BaseUnits baseUnitsOf(const QFont& font);

// Creates the controls of `dialogTemplate` as children of `client`, in template order.
// Returns false, with `error` set, when a control (a web pane) cannot be created.
bool buildControls(const DialogTemplate& dialogTemplate, QWidget* client, BuiltControls& built,
                   QString& error);

// Icon 128, for the window icon and the icon controls.
QIcon programIcon();

// The pixel size of the template's client area.
QSize clientSizeOf(const DialogTemplate& dialogTemplate);
