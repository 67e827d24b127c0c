#pragma once

#include "snippets/SnippetDialog.h"

// The hot tags window.
class CHotDlg : public SnippetDialog
{
public:
    explicit CHotDlg(QWidget* owner = nullptr) : SnippetDialog(hotDlgData(), owner) {}
};
