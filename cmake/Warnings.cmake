# Every target of the project gets the same warning set through rdui_warnings.
add_library(rdui_warnings INTERFACE)
target_compile_options(rdui_warnings INTERFACE
  -Wall -Wextra -Wpedantic -Wnon-virtual-dtor -Wimplicit-fallthrough
  $<$<CXX_COMPILER_ID:GNU>:-Wshadow=local>
  # GCC 12 reports std::string concatenations as overlapping copies once they are inlined at -O2 and
  # above (a known false positive of that release); the check is kept for other compilers.
  $<$<AND:$<CXX_COMPILER_ID:GNU>,$<VERSION_LESS:$<CXX_COMPILER_VERSION>,13>>:-Wno-restrict>
  $<$<BOOL:${RDUI_WERROR}>:-Werror>)
