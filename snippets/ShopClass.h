#pragma once

#include "snippets/SnippetDialog.h"

// The list page tags window.
class CShopClass : public SnippetDialog
{
public:
    explicit CShopClass(QWidget* owner = nullptr) : SnippetDialog(shopClassData(), owner) {}
};
