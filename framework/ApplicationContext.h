#pragma once

#include "dialogcore/CommandRouting.h"
#include "resources/MainMenu.h"

#include <QString>

class Dialog;

// The help command: the menu item and F1 send it; the application handles it.
inline constexpr int kHelpCommand = MainMenu::Help;

// What the windows know of the running application: its name, its main window and its
// message table, which receives the commands that windows pass on. The application base
// implements it; windows never need the application itself.
class ApplicationContext : public CommandTarget
{
public:
    ApplicationContext(const ApplicationContext&) = delete;
    ApplicationContext& operator=(const ApplicationContext&) = delete;

    // The running application, or nullptr when windows run without one.
    static ApplicationContext* current();

    virtual QString name() const = 0;
    virtual Dialog* mainWindow() const = 0;
    CommandTarget* commandOwner() const override { return nullptr; }

protected:
    ApplicationContext();
    ~ApplicationContext() override;
};

// The name that captions every message box; empty without a running application.
QString applicationName();
