#pragma once

#include "framework/Dialog.h"

inline constexpr int kAboutCommand = 16;

// The about box, opened from the system menu.
class CAboutDlg : public Dialog
{
    Q_OBJECT

public:
    enum
    {
        IDD = 100
    };
    explicit CAboutDlg(QWidget* owner = nullptr) : Dialog(IDD, owner) {}
};
