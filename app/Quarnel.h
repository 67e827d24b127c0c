#pragma once

#include "framework/Application.h"

// The application: runs the main window modally and ends when it closes.
class CQuarnelApp : public Application
{
public:
    CQuarnelApp();

protected:
    bool initInstance() override;
};
