#pragma once

#include "dialogcore/DialogUnits.h"
#include "framework/BuiltControls.h"
#include "resources/DialogTemplate.h"

#include <QFont>
#include <QIcon>
#include <QString>

class QWidget;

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
