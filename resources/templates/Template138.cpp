#include "resources/templates/Templates.h"

const DialogTemplate& template138()
{
    static const DialogTemplate t{.number = 138};
    return t;
}
