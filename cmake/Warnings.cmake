# The warnings all of the project's code is built with. CI builds make them errors
# (scripts/setup.sh turns QUARNEL_WERROR on when CI=true), so a warning never lands.
option(QUARNEL_WERROR "Treat compiler warnings as errors" OFF)
add_compile_options(-Wall -Wextra -Wno-missing-field-initializers)
if(QUARNEL_WERROR)
    add_compile_options(-Werror)
endif()
