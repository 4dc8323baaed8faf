# Every target of the project gets the same warning set through rdui_warnings.
add_library(rdui_warnings INTERFACE)
target_compile_options(rdui_warnings INTERFACE
  -Wall -Wextra -Wpedantic -Wnon-virtual-dtor -Wimplicit-fallthrough
  $<$<CXX_COMPILER_ID:GNU>:-Wshadow=local>
  # GCC 12 reports std::string concatenations as overlapping copies once they are inlined at -O2 and
  # above, and the destruction of a variant holding a heap box as freeing its stack storage (known
  # false positives of that release); the checks are kept for other compilers, and the address
  # sanitizer catches a bad free at run time.
  $<$<AND:$<CXX_COMPILER_ID:GNU>,$<VERSION_LESS:$<CXX_COMPILER_VERSION>,13>>:-Wno-restrict -Wno-free-nonheap-object>
  $<$<BOOL:${RDUI_WERROR}>:-Werror>)
