#pragma once

#include "framework/Dialog.h"

// The tutorial offer window.
class TutorialOfferWindow : public Dialog
{
    Q_OBJECT

public:
    explicit TutorialOfferWindow(QWidget* owner = nullptr);
};
