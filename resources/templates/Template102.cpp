#include "resources/templates/Templates.h"

const DialogTemplate& template102()
{
    static const DialogTemplate t{.number = 102};
    return t;
}
