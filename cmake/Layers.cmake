# The layers, bottom up: host <- addon <- module <- workbench. A target sees the headers of its own
# layer and of the layers it links, never those above it: each layer has an include root of its own
# in the build tree, holding one link to its top folder, and a library exports only its layer's
# root. A host file that includes a module header does not compile, and, with --no-undefined, a
# shared library that calls up a layer does not link.

set(RDUI_LAYERS host addon module workbench)
set(RDUI_LAYER_ROOT ${CMAKE_BINARY_DIR}/layers)

foreach(layer ${RDUI_LAYERS})
  file(MAKE_DIRECTORY ${RDUI_LAYER_ROOT}/${layer})
  file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${layer} ${RDUI_LAYER_ROOT}/${layer}/${layer} SYMBOLIC)
endforeach()

# rdui_layer(<target> <layer>): the target's headers are found as "<layer>/..." by itself and by
# whatever links it.
function(rdui_layer target layer)
  if(NOT layer IN_LIST RDUI_LAYERS)
    message(FATAL_ERROR "rdui_layer: ${layer} is not one of ${RDUI_LAYERS}")
  endif()
  target_include_directories(${target} PUBLIC ${RDUI_LAYER_ROOT}/${layer})
endfunction()

# A shared library names every symbol it uses: what it needs from a layer above is an error.
string(APPEND CMAKE_SHARED_LINKER_FLAGS " -Wl,--no-undefined")

# The check of the check: with the include roots a layer sees, a header of the layer itself compiles
# and a header of any layer above it does not. Each probe includes a header without includes of its own.
set(rdui_layer_probe_headers
  host "host/db/result_codes.h"
  addon "addon/records/dictionaries.h"
  module "module/resources/resource.h"
  workbench "workbench/app/commands.h")

function(rdui_probe_include result roots header)
  string(MAKE_C_IDENTIFIER "${header}-${roots}" name)
  set(dir ${CMAKE_BINARY_DIR}/layer-probes/${name})
  file(WRITE ${dir}/probe.cpp "#include \"${header}\"\nint rdui_layer_probe = 0;\n")
  set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)
  try_compile(compiled ${dir}/build SOURCES ${dir}/probe.cpp
    CMAKE_FLAGS "-DINCLUDE_DIRECTORIES=${roots}"
    CXX_STANDARD 20)
  set(${result} ${compiled} PARENT_SCOPE)
endfunction()

set(rdui_seen_roots "")
foreach(layer ${RDUI_LAYERS})
  list(APPEND rdui_seen_roots ${RDUI_LAYER_ROOT}/${layer})
  set(above FALSE)
  foreach(other ${RDUI_LAYERS})
    list(FIND rdui_layer_probe_headers ${other} at)
    math(EXPR at "${at} + 1")
    list(GET rdui_layer_probe_headers ${at} header)
    rdui_probe_include(reached "${rdui_seen_roots}" "${header}")
    if(above AND reached)
      message(FATAL_ERROR "Layer check: ${layer} code can include ${header}; the include roots no longer keep the layers apart")
    elseif(NOT above AND NOT reached)
      message(FATAL_ERROR "Layer check: ${layer} code cannot include ${header} of its own or a lower layer; the probe is broken")
    endif()
    if(other STREQUAL layer)
      set(above TRUE)
    endif()
  endforeach()
endforeach()

# rdui_check_layer_targets(): called once every target is defined. No target links a target of a
# layer above its own, and none puts the whole source tree or a higher layer's root on its include path.
function(rdui_layer_of dir out)
  file(RELATIVE_PATH relative ${PROJECT_SOURCE_DIR} ${dir})
  string(REGEX MATCH "^[^/]+" top "${relative}")
  list(FIND RDUI_LAYERS "${top}" index)
  set(${out} ${index} PARENT_SCOPE)
endfunction()

function(rdui_check_layer_targets_in dir)
  rdui_layer_of(${dir} layer)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target ${targets})
    get_target_property(links ${target} LINK_LIBRARIES)
    get_target_property(includes ${target} INCLUDE_DIRECTORIES)
    foreach(linked ${links})
      if(TARGET ${linked})
        get_target_property(linked_dir ${linked} SOURCE_DIR)
        rdui_layer_of(${linked_dir} linked_layer)
        if(linked_layer GREATER layer)
          message(FATAL_ERROR "Layer check: ${target} (${dir}) links ${linked}, a layer above it")
        endif()
      endif()
    endforeach()
    foreach(include ${includes})
      foreach(upper ${RDUI_LAYERS})
        list(FIND RDUI_LAYERS ${upper} upper_index)
        if(include STREQUAL PROJECT_SOURCE_DIR OR (upper_index GREATER layer AND include STREQUAL "${RDUI_LAYER_ROOT}/${upper}"))
          message(FATAL_ERROR "Layer check: ${target} (${dir}) includes from ${include}, beyond its layer")
        endif()
      endforeach()
    endforeach()
  endforeach()
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub ${subdirs})
    rdui_check_layer_targets_in(${sub})
  endforeach()
endfunction()

function(rdui_check_layer_targets)
  foreach(layer host addon module)
    rdui_check_layer_targets_in(${PROJECT_SOURCE_DIR}/${layer})
  endforeach()
endfunction()
