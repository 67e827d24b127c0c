# The application id names the desktop entry, the metainfo and the icons, and the program
# gives it to the desktop as its desktop file name: one id, kept here.
set(QUARNEL_APP_ID "io.github.quarnel.Quarnel")

# Compiled-in settings, one table: cache variable, default, the form it must have.
set(QUARNEL_PROMO_SITE "http://www.example.com" CACHE STRING
    "Promotional site address: scheme and host only, no trailing slash")
set(QUARNEL_AUTHOR_CONTACT "10000001" CACHE STRING
    "Author contact number (decimal digits)")
set(QUARNEL_CONTACT_EMAIL "quarnel@example.com" CACHE STRING
    "Contact e-mail address shown in the hot tags window")

# The values are written into C++ string literals: anything outside these forms is refused
# here rather than compiled.
if(NOT QUARNEL_PROMO_SITE MATCHES "^https?://[A-Za-z0-9.-]+(:[0-9]+)?$")
    message(FATAL_ERROR "QUARNEL_PROMO_SITE must be a scheme and host with no path or trailing slash")
endif()
if(NOT QUARNEL_AUTHOR_CONTACT MATCHES "^[0-9]+$")
    message(FATAL_ERROR "QUARNEL_AUTHOR_CONTACT must be decimal digits")
endif()
if(NOT QUARNEL_CONTACT_EMAIL MATCHES "^[A-Za-z0-9._%+-]+@[A-Za-z0-9.-]+$")
    message(FATAL_ERROR "QUARNEL_CONTACT_EMAIL must be a plain e-mail address")
endif()

set(QUARNEL_GENERATED_DIR ${CMAKE_BINARY_DIR}/generated)
configure_file(${CMAKE_SOURCE_DIR}/resources/QuarnelSettings.h.in
    ${QUARNEL_GENERATED_DIR}/QuarnelSettings.h @ONLY)
