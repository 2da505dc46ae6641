# Tests of the room views and product diagrams.
list(APPEND brasko_test_sources
  # the model drawing
  ${CMAKE_CURRENT_LIST_DIR}/views_model_view_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/views_pens_test.cpp
)
