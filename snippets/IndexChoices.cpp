#include "snippets/SnippetWindowSpec.h"

const SnippetWindowSpec& indexSpec()
{
    static const SnippetWindowSpec spec{.templateNumber = 135, .codeBoxId = 1027};
    return spec;
}
