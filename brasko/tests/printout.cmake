# Tests of the printout builder.
list(APPEND brasko_test_sources
  ${CMAKE_CURRENT_LIST_DIR}/printout_job_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/printout_text_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/printout_text_page_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/printout_technical_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/printout_technical_co2_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/printout_technical_summary_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/printout_end_to_end_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/printout_room_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/printout_device_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/printout_room_pdf_test.cpp
)
# The expected pictures of rendered printout pages.
set_source_files_properties(${CMAKE_CURRENT_LIST_DIR}/printout_text_page_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/printout_room_pdf_test.cpp PROPERTIES
  COMPILE_DEFINITIONS BRASKO_TEST_PICTURES="${CMAKE_CURRENT_LIST_DIR}/pictures")
