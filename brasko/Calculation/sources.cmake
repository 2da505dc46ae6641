# Sources of the room model's calculations.
list(APPEND brasko_sources
  ${CMAKE_CURRENT_LIST_DIR}/Geometry.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Polyline.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SoundFilters.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DeviceCalc.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SupDeviceThrow.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SupDeviceJetPath.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SupDeviceDisplacement.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SupDeviceMixing.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SupDeviceBubbles.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RoomClimate.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RoomSound.cpp
)
