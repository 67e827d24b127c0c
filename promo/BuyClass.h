#pragma once

#include "framework/Dialog.h"

// The tutorial offer window.
class CBuyClass : public Dialog
{
    Q_OBJECT

public:
    enum
    {
        IDD = 141
    };
    explicit CBuyClass(QWidget* owner = nullptr);
};
