# Sources of the room model's calculations.
list(APPEND brasko_sources
  ${CMAKE_CURRENT_LIST_DIR}/Geometry.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Polyline.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SoundFilters.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DeviceCalc.cpp
)
