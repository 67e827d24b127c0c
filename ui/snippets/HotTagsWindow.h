/*
 * A snippet window whose data comes from hotTagsSnippets().
 */
#pragma once

#include "ui/snippets/SnippetWindow.h"

// The hot tags window.
class HotTagsWindow : public SnippetWindow
{
public:
    explicit HotTagsWindow(QWidget* owner = nullptr) : SnippetWindow(hotTagsSnippets(), owner) {}
};
