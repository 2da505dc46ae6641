# Helpers shared by every module's CMakeLists: the module's one test program and its benchmarks.

# zef_module_tests(<module> [SOURCES <files...>] LIBS <targets...> [DEPENDS <targets...>])
# Builds every tests/*.cpp of the calling folder (or the SOURCES given, for a module whose test
# groups keep their own lists) into <module>_tests and registers it with CTest; DEPENDS names
# what must be built before the tests run (zef_test_databases for the built dictionaries and
# databases).
function(zef_module_tests module)
  if(NOT ZEF_TESTS)
    return()
  endif()
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;DEPENDS" ${ARGN})
  if(ARG_SOURCES)
    set(test_sources ${ARG_SOURCES})
  else()
    file(GLOB_RECURSE test_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/*.cpp)
  endif()
  if(NOT test_sources)
    return()
  endif()
  add_executable(${module}_tests ${test_sources})
  # The shared main gives each run its own sandbox, the test data and the leak suppressions.
  target_link_libraries(${module}_tests PRIVATE ${ARG_LIBS} zef_testsupport GTest::gtest GTest::gmock)
  target_include_directories(${module}_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/tests)
  # The headers nearly every test file includes are compiled once per test program.
  target_precompile_headers(${module}_tests PRIVATE <gtest/gtest.h> <windows.h> <string> <vector>)
  set_target_properties(${module}_tests PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${ZEF_BIN_DIR}/tests)
  if(ARG_DEPENDS)
    add_dependencies(${module}_tests ${ARG_DEPENDS})
  endif()
  # A hung test fails after ten minutes instead of holding up the whole run.
  add_test(NAME ${module} COMMAND ${module}_tests --gtest_brief=1
           WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
  set_tests_properties(${module} PROPERTIES TIMEOUT 600)
endfunction()

# zef_module_bench(<module> LIBS <targets...>)
# Builds every bench/*.cpp of the calling folder into <module>_bench (Google Benchmark).
function(zef_module_bench module)
  if(NOT ZEF_BENCH)
    return()
  endif()
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  file(GLOB bench_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/bench/*.cpp)
  if(NOT bench_sources)
    return()
  endif()
  add_executable(${module}_bench ${bench_sources})
  target_link_libraries(${module}_bench PRIVATE ${ARG_LIBS} benchmark::benchmark)
  set_target_properties(${module}_bench PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
endfunction()
