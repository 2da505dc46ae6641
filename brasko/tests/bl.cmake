# Tests of the interface object and its services.
list(APPEND brasko_test_sources
  ${CMAKE_CURRENT_LIST_DIR}/bl_settings_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/bl_lifecycle_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/bl_units_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/bl_texts_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/bl_xml_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/bl_commands_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/bl_kandori_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/bl_pages_choices_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/bl_pages_room_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/bl_pages_ventilation_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/bl_pages_devices_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/bl_pages_selection_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/bl_pages_session_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/bl_selection_rooms_test.cpp
)
