#pragma once

#include "ui/snippets/SnippetWindow.h"

// The content page tags window.
class ContentPageTagsWindow : public SnippetWindow
{
public:
    explicit ContentPageTagsWindow(QWidget* owner = nullptr)
        : SnippetWindow(contentPageTagsSnippets(), owner)
    {
    }
};
