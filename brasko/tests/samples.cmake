# Tests of the data the system ships: its pictures and the sample project.
list(APPEND brasko_test_sources
  ${CMAKE_CURRENT_LIST_DIR}/samples_pictures_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/samples_project_test.cpp
)
set_source_files_properties(${CMAKE_CURRENT_LIST_DIR}/samples_pictures_test.cpp PROPERTIES
  COMPILE_DEFINITIONS BRASKO_TEST_PICTURES="${CMAKE_CURRENT_LIST_DIR}/pictures")
