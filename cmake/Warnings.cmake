# Every target of the project gets the same warning set through rdui_warnings.
add_library(rdui_warnings INTERFACE)
target_compile_options(rdui_warnings INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow=local -Wnon-virtual-dtor -Wimplicit-fallthrough
  $<$<BOOL:${RDUI_WERROR}>:-Werror>)
