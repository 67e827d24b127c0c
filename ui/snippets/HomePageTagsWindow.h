#pragma once

#include "ui/snippets/SnippetWindow.h"

// The home page tags window.
class HomePageTagsWindow : public SnippetWindow
{
public:
    explicit HomePageTagsWindow(QWidget* owner = nullptr)
        : SnippetWindow(homePageTagsSnippets(), owner)
    {
    }
};
