# Quarnel is built in layers, each a static library on a folder of its own (see
# ARCHITECTURE.md). A layer shows the layers above it its own folder and nothing else: its
# include directory is a folder of the build holding one link, to its source folder, so a
# file compiles only against its own layer and the layers its library links. An include of
# a layer above, or beside, fails with "No such file or directory".

# quarnel_layer(<target> FOLDER <folder> SOURCES <files...> [LINKS <libraries...>])
function(quarnel_layer target)
    cmake_parse_arguments(ARG "" "FOLDER" "SOURCES;LINKS" ${ARGN})
    add_library(${target} STATIC ${ARG_SOURCES})
    quarnel_show_folder(${target} PUBLIC ${ARG_FOLDER})
    target_link_libraries(${target} PUBLIC ${ARG_LINKS})
endfunction()

# Puts `folder` (relative to the source root) on the include path of `target`, alone.
function(quarnel_show_folder target scope folder)
    set(view ${CMAKE_BINARY_DIR}/layers/${target})
    file(MAKE_DIRECTORY ${view})
    file(CREATE_LINK ${CMAKE_SOURCE_DIR}/${folder} ${view}/${folder} SYMBOLIC)
    target_include_directories(${target} ${scope} ${view})
endfunction()
