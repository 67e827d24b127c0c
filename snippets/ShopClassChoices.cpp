#include "snippets/SnippetWindowSpec.h"

const SnippetWindowSpec& shopClassSpec()
{
    static const SnippetWindowSpec spec{.templateNumber = 136, .codeBoxId = 1040};
    return spec;
}
