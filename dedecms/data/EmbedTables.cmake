# Compiles the DedeCMS knowledge tables into the program: the executable reads no file at
# run time. Re-run when a table changes.
set(QUARNEL_DEDECMS_TABLES tags fields values attribute_values any_tag_attributes functions page_kinds
    value_effects)
set(embedded "// Generated from dedecms/data/*.tsv by dedecms/data/EmbedTables.cmake.\n")
string(APPEND embedded "#include \"dedecms/TemplateKnowledgeTables.h\"\n")
foreach(table ${QUARNEL_DEDECMS_TABLES})
    set(path ${CMAKE_SOURCE_DIR}/dedecms/data/${table}.tsv)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${path})
    file(READ ${path} content)
    string(APPEND embedded "QByteArrayView ${table}Table()\n{\n    return R\"tsv(${content})tsv\";\n}\n")
endforeach()
# Written only when it changes, so a new configure rebuilds nothing.
file(WRITE ${QUARNEL_GENERATED_DIR}/DedeCmsTables.cpp.new "${embedded}")
file(COPY_FILE ${QUARNEL_GENERATED_DIR}/DedeCmsTables.cpp.new
    ${QUARNEL_GENERATED_DIR}/DedeCmsTables.cpp ONLY_IF_DIFFERENT)
