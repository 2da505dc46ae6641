# Sources of the printout builder: the printout job, its text and table operations, the room,
# device, technical, CO2 and summary pages.
list(APPEND brasko_sources
  ${CMAKE_CURRENT_LIST_DIR}/PrintoutJob.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PrintoutJobPage.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PrintoutText.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PrintoutTextTables.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PrintoutTechnical.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PrintoutTechnicalValues.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PrintoutCO2.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PrintoutSummary.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PrintoutRoom.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PrintoutDeviceDiagrams.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PrintoutDeviceBlocks.cpp
)
