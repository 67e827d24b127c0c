/*
 * Shared static template that sets only its number; other fields keep their defaults.
 */
#include "resources/templates/Templates.h"

const DialogTemplate& template141()
{
    static const DialogTemplate t{.number = 141};
    return t;
}
