#pragma once

#include "snippets/SnippetWindow.h"

// The content page tags window.
class ContentPageTagsWindow : public SnippetWindow
{
public:
    explicit ContentPageTagsWindow(QWidget* owner = nullptr)
        : SnippetWindow(contentPageTagsSnippets(), owner)
    {
    }
};
