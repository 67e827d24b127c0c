#pragma once

#include "snippets/SnippetDialog.h"

// The content page tags window.
class CInClass : public SnippetDialog
{
public:
    explicit CInClass(QWidget* owner = nullptr) : SnippetDialog(inClassData(), owner) {}
};
