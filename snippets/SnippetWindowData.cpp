/*
 * Finds a choice by id in list order: first match wins, nullptr if none.
 */
#include "snippets/SnippetWindowData.h"

const QString* SnippetWindowData::snippetFor(int choiceId) const
{
    for (const SnippetChoice& choice : choices)
        if (choice.id == choiceId)
            return &choice.snippet;
    return nullptr;
}
