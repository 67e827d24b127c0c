# Reliability builds, each in a build folder of its own; both off in a normal build.
#
# QUARNEL_SANITIZE: AddressSanitizer, UndefinedBehaviorSanitizer and LeakSanitizer on
# everything we compile (the program, the tests, the soak). Qt and the web engine stay as
# Debian built them; QtWebEngineProcess is Debian's executable and runs uninstrumented.
# QUARNEL_FUZZ: libFuzzer targets on the pure rules, built with clang (fuzz/).
option(QUARNEL_SANITIZE "Build with AddressSanitizer, UBSan and LeakSanitizer" OFF)
option(QUARNEL_FUZZ "Build the libFuzzer targets (needs clang)" OFF)

if(QUARNEL_SANITIZE OR QUARNEL_FUZZ)
    set(quarnel_sanitizers address,undefined)
    if(QUARNEL_FUZZ)
        if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
            message(FATAL_ERROR "QUARNEL_FUZZ needs clang: -DCMAKE_CXX_COMPILER=clang++")
        endif()
        # The libraries get coverage hooks; only the fuzz targets link libFuzzer's main.
        string(APPEND quarnel_sanitizers ",fuzzer-no-link")
    endif()
    # Any undefined behaviour ends the run instead of printing and going on.
    add_compile_options(-fsanitize=${quarnel_sanitizers} -fno-sanitize-recover=all
        -fno-omit-frame-pointer -g)
    add_link_options(-fsanitize=address,undefined)
endif()

# Linked into our executables: in the sanitizer build they keep every library loaded until
# they exit, so that every frame of a leak's stack names its library
# (tests/sanitizer/KeepLibrariesLoaded.cpp). Empty in other builds.
add_library(quarnel_keep_libraries_loaded INTERFACE)
if(QUARNEL_SANITIZE)
    target_sources(quarnel_keep_libraries_loaded INTERFACE
        ${CMAKE_SOURCE_DIR}/tests/sanitizer/KeepLibrariesLoaded.cpp)
    # Libraries find the executable's dlclose before libc's only if the executable exports it.
    target_link_options(quarnel_keep_libraries_loaded INTERFACE
        -Wl,--export-dynamic-symbol=dlclose)
endif()
