/*
 * Holds template number 131 and code box 1023, built once.
 */
#include "snippets/SnippetWindowSpec.h"

const SnippetWindowSpec& hotDlgSpec()
{
    static const SnippetWindowSpec spec{.templateNumber = 131, .codeBoxId = 1023};
    return spec;
}
