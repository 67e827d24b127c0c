# Debian's hardening flags for release builds, the build the package ships: fortified libc
# calls, a stack protector, full RELRO (relocations read-only and bound at start) and a
# position-independent executable. Kept apart from other instrumentation: a sanitizer build
# configures with -DQUARNEL_HARDENING=OFF or another build type.
option(QUARNEL_HARDENING "Build Release with Debian's hardening flags" ON)

include(CheckPIESupported)
check_pie_supported()
set(CMAKE_POSITION_INDEPENDENT_CODE ON)

if(QUARNEL_HARDENING)
    add_compile_definitions($<$<CONFIG:Release>:_FORTIFY_SOURCE=2>)
    add_compile_options($<$<CONFIG:Release>:-fstack-protector-strong>)
    add_link_options($<$<CONFIG:Release>:LINKER:-z,relro,-z,now>)
endif()
