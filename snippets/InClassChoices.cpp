#include "snippets/SnippetWindowSpec.h"

const SnippetWindowSpec& inClassSpec()
{
    static const SnippetWindowSpec spec{.templateNumber = 138, .codeBoxId = 1040};
    return spec;
}
