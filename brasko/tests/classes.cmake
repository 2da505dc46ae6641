# Tests of the room model's objects.
list(APPEND brasko_test_sources
  ${CMAKE_CURRENT_LIST_DIR}/classes_host.cpp
  ${CMAKE_CURRENT_LIST_DIR}/classes_core_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/classes_project_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/classes_device_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/classes_storage_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/classes_selection_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/classes_catalogue_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/classes_catalogue_rules_test.cpp
)
# The catalogue selections keep their plan pictures beside the calculations' ones.
set_source_files_properties(${CMAKE_CURRENT_LIST_DIR}/classes_catalogue_test.cpp PROPERTIES
  COMPILE_DEFINITIONS BRASKO_TEST_PICTURES="${CMAKE_CURRENT_LIST_DIR}/pictures")
