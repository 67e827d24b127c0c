#pragma once

#include "framework/Dialog.h"
#include "resources/templates/AboutBoxTemplate.h"

inline constexpr int kAboutCommand = 16;

// The about box, opened from the system menu.
class AboutBox : public Dialog
{
public:
    explicit AboutBox(QWidget* owner = nullptr) : Dialog(AboutBoxTemplate::Number, owner) {}
};
