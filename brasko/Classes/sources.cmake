# Sources of the room model's objects.
list(APPEND brasko_sources
  ${CMAKE_CURRENT_LIST_DIR}/TrackedAlloc.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DBObj.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ObjFactory.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DBPart.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Project.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Room.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RoomDefaults.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RoomTables.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SupDevice.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ExhDevice.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Obstacle.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BLLimits.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RoomSelection.cpp
)
