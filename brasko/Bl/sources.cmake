# Sources of the interface object and its services.
list(APPEND brasko_sources
  ${CMAKE_CURRENT_LIST_DIR}/BLDll.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BLSettings.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BLUnits.cpp
)
