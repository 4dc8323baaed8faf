# rdui_add_test(NAME name LABEL label SOURCES ... LIBS ...)
# One GoogleTest executable, registered test by test with CTest, labelled by its subsystem so that
# `ctest -L dxf` runs one subsystem alone.
include(GoogleTest)

function(rdui_add_test)
  cmake_parse_arguments(T "" "NAME;LABEL" "SOURCES;LIBS" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock GTest::gtest_main rdui_warnings)
  gtest_discover_tests(${T_NAME}
    PROPERTIES LABELS "${T_LABEL}"
    DISCOVERY_TIMEOUT 60)
endfunction()
