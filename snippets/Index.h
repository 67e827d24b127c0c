#pragma once

#include "snippets/SnippetDialog.h"

// The home page tags window.
class CIndex : public SnippetDialog
{
public:
    explicit CIndex(QWidget* owner = nullptr) : SnippetDialog(indexData(), owner) {}
};
