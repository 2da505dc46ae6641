# Tests of the room model's calculations.
list(APPEND brasko_test_sources
  ${CMAKE_CURRENT_LIST_DIR}/calc_polyline_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/calc_sound_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/calc_device_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/calc_throw_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/calc_climate_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/calc_sound_room_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/calc_bubbles_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/calc_pictures_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/calc_end_to_end_test.cpp
)
# The expected plan pictures of the calculation tests.
set_source_files_properties(${CMAKE_CURRENT_LIST_DIR}/calc_pictures_test.cpp PROPERTIES
  COMPILE_DEFINITIONS BRASKO_TEST_PICTURES="${CMAKE_CURRENT_LIST_DIR}/pictures")
