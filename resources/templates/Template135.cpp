#include "resources/templates/Templates.h"

const DialogTemplate& template135()
{
    static const DialogTemplate t{.number = 135};
    return t;
}
