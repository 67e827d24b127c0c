/*
 * Shared static template that sets only its number; other fields keep their defaults.
 */
#include "resources/templates/Templates.h"

const DialogTemplate& template100()
{
    static const DialogTemplate t{.number = 100};
    return t;
}
