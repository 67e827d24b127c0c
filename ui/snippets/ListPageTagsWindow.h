#pragma once

#include "ui/snippets/SnippetWindow.h"

// The list page tags window.
class ListPageTagsWindow : public SnippetWindow
{
public:
    explicit ListPageTagsWindow(QWidget* owner = nullptr)
        : SnippetWindow(listPageTagsSnippets(), owner)
    {
    }
};
