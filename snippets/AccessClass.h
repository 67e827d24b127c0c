/*
 * Declares the dialog class that is built from the accessClassData table.
 */
#pragma once

#include "snippets/SnippetDialog.h"

// The database statements window.
class CAccessClass : public SnippetDialog
{
public:
    explicit CAccessClass(QWidget* owner = nullptr) : SnippetDialog(accessClassData(), owner) {}
};
