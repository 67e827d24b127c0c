#include "snippets/SnippetWindowSpec.h"

const SnippetWindowSpec& accessClassSpec()
{
    static const SnippetWindowSpec spec{.templateNumber = 140, .codeBoxId = 1027};
    return spec;
}
