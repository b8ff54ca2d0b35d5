# Helpers shared by every folder's CMakeLists.

# zov_add_plugin(<target> SOURCES ...): a Qt plug-in (*.so) built into bin/plugins/.
function(zov_add_plugin target)
  cmake_parse_arguments(ARG "" "" "SOURCES" ${ARGN})
  add_library(${target} MODULE ${ARG_SOURCES})
  set_target_properties(${target} PROPERTIES
    LIBRARY_OUTPUT_DIRECTORY ${ZOV_PLUGIN_DIR}
    PREFIX "lib"
    INSTALL_RPATH "$ORIGIN:$ORIGIN/..")
endfunction()

# zov_add_test(<target> SOURCES ... LIBS ... [GUI]): one GoogleTest executable under CTest.
# Every test finds the generated exploration test cases in ZOV_TESTCASE_DIR; one that
# reads them also needs add_dependencies(<target> zov_testcases).
# GUI tests run on Qt's xcb platform: on the X display that scripts/test provides (Xvfb)
# or, when ctest runs without one, on a virtual display that tests/support/run-on-display
# starts for each of them; either way each GUI test gets a settings folder of its own, so
# that no test touches the settings of whoever runs ctest. Leaks are checked in every
# test; tests/lsan.supp names the few that system libraries make on their own.
function(zov_add_test target)
  cmake_parse_arguments(ARG "GUI" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${target} ${ARG_SOURCES} ${CMAKE_SOURCE_DIR}/tests/support/LeakCheckAfterTests.cpp)
  target_link_libraries(${target} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main GTest::gmock Threads::Threads)
  set_target_properties(${target} PROPERTIES
    RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests/bin
    BUILD_WITH_INSTALL_RPATH OFF
    BUILD_RPATH "${ZOV_BIN_DIR}")
  if(ARG_GUI)
    add_test(NAME ${target} COMMAND ${CMAKE_SOURCE_DIR}/tests/support/run-on-display $<TARGET_FILE:${target}>
             WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
  else()
    add_test(NAME ${target} COMMAND ${target} WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
  endif()
  set(env "UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1"
          "LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/tests/lsan.supp"
          "ZOV_TEST_DATA=${CMAKE_SOURCE_DIR}/data"
          "ZOV_TESTCASE_DIR=${ZOV_TESTCASE_DIR}"
          "ZOV_BIN_DIR=${ZOV_BIN_DIR}"
          # No session bus: tests must not reach the desktop's, and D-Bus's
          # fallback of launching one through X loses a buffer.
          "DBUS_SESSION_BUS_ADDRESS=disabled:")
  if(ARG_GUI)
    list(APPEND env "QT_QPA_PLATFORM=xcb" "LIBGL_ALWAYS_SOFTWARE=1")
    set_tests_properties(${target} PROPERTIES LABELS gui)
  else()
    list(APPEND env "QT_QPA_PLATFORM=offscreen")
  endif()
  set_tests_properties(${target} PROPERTIES ENVIRONMENT "${env}" TIMEOUT 600)
endfunction()
