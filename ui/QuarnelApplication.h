#pragma once

#include "framework/Application.h"

// The application: runs the main window modally and ends when it closes.
class QuarnelApplication : public Application
{
public:
    QuarnelApplication();

protected:
    bool initInstance() override;
};
