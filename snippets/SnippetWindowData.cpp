#include "snippets/SnippetWindowData.h"

const QString* SnippetWindowData::snippetFor(int choiceId) const
{
    for (const SnippetChoice& choice : choices)
        if (choice.id == choiceId)
            return &choice.snippet;
    return nullptr;
}

QString snippetLines(std::initializer_list<QStringView> lines)
{
    QString joined;
    bool first = true;
    for (QStringView line : lines) {
        if (!first)
            joined += u"\r\n";
        joined += line;
        first = false;
    }
    return joined;
}
