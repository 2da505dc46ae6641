# Tests of the room views and product diagrams.
list(APPEND brasko_test_sources
  ${CMAKE_CURRENT_LIST_DIR}/views_pens_test.cpp
)
