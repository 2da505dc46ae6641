# Sources of the interface object and its services.
list(APPEND brasko_sources
  ${CMAKE_CURRENT_LIST_DIR}/BLLibMain.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BLDll.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BLLifeCycle.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BLSettings.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BLUnits.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BLErrorList.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BLTexts.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BLDeviceModel.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BLMail.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BLCommands.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BLXml.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BLKandoriDoc.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BLKandori.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BLPageChoices.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BLProductLists.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BLPageProject.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BLPageVentilation.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BLPageDevices.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BLPageDeviceProperties.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BLPageIsovel.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BLPageSelection.cpp
)
