/*
 * A SnippetWindow filled with the list that databaseStatementsSnippets returns.
 */
#pragma once

#include "ui/snippets/SnippetWindow.h"

// The database statements window.
class DatabaseStatementsWindow : public SnippetWindow
{
public:
    explicit DatabaseStatementsWindow(QWidget* owner = nullptr)
        : SnippetWindow(databaseStatementsSnippets(), owner)
    {
    }
};
