# Every test carries two labels: the top folder of what it tests (host, addon, module, workbench),
# which tests/<top>/CMakeLists.txt sets for its whole folder, and its subsystem (db, dxf, ui,
# roadbase, records, frame, crossing, ...), so that `ctest -L module` and `ctest -L roadbase` each
# run their part alone.
include(GoogleTest)

# rdui_add_test(NAME name [LABEL subsystem] [COMMA_LOCALE_TOO] SOURCES ... LIBS ...)
# One GoogleTest executable, registered test by test with CTest. The subsystem label is the folder's
# name unless given. COMMA_LOCALE_TOO registers every test a second time, prefixed "comma_locale."
# and labelled "locale" in place of the subsystem, run with a process locale that writes numbers with
# a decimal comma.
function(rdui_add_test)
  cmake_parse_arguments(T "COMMA_LOCALE_TOO" "NAME;LABEL" "SOURCES;LIBS" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES} ${PROJECT_SOURCE_DIR}/tests/support/process_locale.cpp)
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock GTest::gtest_main rdui_warnings)
  if(NOT T_LABEL)
    get_filename_component(T_LABEL ${CMAKE_CURRENT_SOURCE_DIR} NAME)
  endif()
  gtest_discover_tests(${T_NAME}
    PROPERTIES LABELS ${T_LABEL}
    DISCOVERY_TIMEOUT 60)
  if(T_COMMA_LOCALE_TOO)
    gtest_discover_tests(${T_NAME}
      TEST_PREFIX comma_locale.
      PROPERTIES LABELS locale ENVIRONMENT RDUI_TEST_LOCALE=de_DE.UTF-8
      DISCOVERY_TIMEOUT 60)
  endif()
endfunction()

# rdui_find_ezdxf_python(<var> <what fails without it>)
# The interpreter that can import ezdxf, the independent DXF library the interoperability tests
# check against (Debian's python3-ezdxf). It need not be the first python3 on the PATH, so the
# system one is tried first.
function(rdui_find_ezdxf_python var what)
  find_package(Python3 COMPONENTS Interpreter QUIET)
  foreach(candidate /usr/bin/python3 ${Python3_EXECUTABLE})
    if(EXISTS "${candidate}")
      execute_process(COMMAND "${candidate}" -c "import ezdxf" RESULT_VARIABLE rc OUTPUT_QUIET ERROR_QUIET)
      if(rc EQUAL 0)
        set(${var} "${candidate}" PARENT_SCOPE)
        return()
      endif()
    endif()
  endforeach()
  message(WARNING "No python3 can import ezdxf (python3-ezdxf): ${what} will fail")
  set(${var} python3 PARENT_SCOPE)
endfunction()
