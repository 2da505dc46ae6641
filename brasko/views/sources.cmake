# Sources of the room views and product diagrams: the model drawing with its pens, materials, fonts
# and model objects, the CO2 build-up diagram, and a device's pressure-drop and throw-length diagrams.
list(APPEND brasko_sources
  # the model drawing: view, depth order, hatching, pictures
  ${CMAKE_CURRENT_LIST_DIR}/ModelDraw.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ModelDrawList.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ModelDrawTarget.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ModelHatch.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ModelIsovelSample.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ModelView.cpp
  # diagrams
  ${CMAKE_CURRENT_LIST_DIR}/DiagramPicture.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CO2Diagram.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PressureDropDiagram.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SoundMarks.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ThrowLengthDiagram.cpp
  # pens, materials, fonts and the model objects
  ${CMAKE_CURRENT_LIST_DIR}/PenHooks.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MaterialHook.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FontHooks.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ModelObjects.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ModelObjectDraw.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ModelSolids.cpp
)
