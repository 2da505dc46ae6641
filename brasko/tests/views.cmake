# Tests of the room views and product diagrams.
list(APPEND brasko_test_sources
  # the model drawing
  ${CMAKE_CURRENT_LIST_DIR}/views_model_convert_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/views_model_picture_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/views_model_room_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/views_model_view_test.cpp
  # diagrams
  ${CMAKE_CURRENT_LIST_DIR}/views_diagram_co2_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/views_diagram_pressure_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/views_diagram_throw_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/views_diagram_thread_test.cpp
  # pens, fonts and the model objects
  ${CMAKE_CURRENT_LIST_DIR}/views_pens_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/views_objects_model_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/views_objects_draw_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/views_objects_picture_test.cpp
)
# The expected pictures of the model drawing.
set_source_files_properties(${CMAKE_CURRENT_LIST_DIR}/views_model_picture_test.cpp
                            ${CMAKE_CURRENT_LIST_DIR}/views_model_room_test.cpp PROPERTIES
  COMPILE_DEFINITIONS BRASKO_TEST_PICTURES="${CMAKE_CURRENT_LIST_DIR}/pictures")
# The expected pictures of the diagram tests.
set_source_files_properties(
  ${CMAKE_CURRENT_LIST_DIR}/views_diagram_co2_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/views_diagram_pressure_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/views_diagram_throw_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/views_diagram_thread_test.cpp
  PROPERTIES COMPILE_DEFINITIONS BRASKO_TEST_PICTURES="${CMAKE_CURRENT_LIST_DIR}/pictures")
# The pictures of the room's objects are kept beside the other pictures of the module.
set_source_files_properties(${CMAKE_CURRENT_LIST_DIR}/views_objects_picture_test.cpp PROPERTIES
  COMPILE_DEFINITIONS BRASKO_TEST_PICTURES="${CMAKE_CURRENT_LIST_DIR}/pictures")
