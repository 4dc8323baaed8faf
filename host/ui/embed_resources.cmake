# rdui_embed_resources(TARGET <target> SYMBOL <name> BASE_DIR <dir> FILES <relative paths>...)
# Compiles files (a resource script, its ids header, its bitmaps) into <target> as an array of
# host::ui::EmbeddedFile named by their paths relative to BASE_DIR, reachable through
#   std::span<const host::ui::EmbeddedFile> <name>();
# so that host::ModuleInstance::load(name, "module.rc", host::ui::embeddedSource(<name>())) reads
# them as the script names them. The array is regenerated when a file changes.
set(RDUI_EMBED_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/embed_write.cmake CACHE INTERNAL "")

function(rdui_embed_resources)
  cmake_parse_arguments(E "" "TARGET;SYMBOL;BASE_DIR" "FILES" ${ARGN})
  set(out ${CMAKE_CURRENT_BINARY_DIR}/${E_SYMBOL}_embedded.cpp)
  set(deps)
  foreach(f ${E_FILES})
    list(APPEND deps ${E_BASE_DIR}/${f})
  endforeach()
  string(REPLACE ";" "|" files_arg "${E_FILES}")
  add_custom_command(OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -DOUT=${out} -DSYMBOL=${E_SYMBOL} -DBASE_DIR=${E_BASE_DIR} "-DFILES=${files_arg}"
            -P ${RDUI_EMBED_SCRIPT}
    DEPENDS ${deps} ${RDUI_EMBED_SCRIPT}
    COMMENT "Embedding resources ${E_SYMBOL}"
    VERBATIM)
  target_sources(${E_TARGET} PRIVATE ${out})
endfunction()
