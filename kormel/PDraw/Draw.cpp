// The drawing object's life cycle, modes, window, device context and the caller's context pointer.
#include "PDraw.h"

#include <cstring>

#include "PDraw/Draw-private.h"
#include "PProj/PProj.h"

PDraw::PDraw(int objectId, DR_MODE mode, DR_MODE colours) : id(objectId), drawMode(mode), colorMode(colours) {
  csStack.emplace_back();
  // The dimensioning defaults: sides and modes, the group-20 part type, then every switch on.
  memset(&dimSettings, 0, sizeof dimSettings);
  dimSettings.horizontalLocation = 2;
  dimSettings.horizontalLocationMode = 1;
  dimSettings.verticalLocation = 3;
  dimSettings.verticalLocationMode = 1;
  dimSettings.group20PartType = 181;
  CDimensionsSettings& ds = dimSettings;
  ds.totalDimensions = ds.group20Enabled = ds.group10Enabled = 1;
  ds.spareFlags[0] = ds.spareFlags[1] = ds.spareFlags[2] = 1;
  ds.group20Length = ds.group20Width = ds.group20Height = 1;
  ds.group10Length = ds.group10Width = ds.group10Height = 1;
  memset(dimLevels, 0, sizeof dimLevels);
  memset(dimensions, 0, sizeof dimensions);
}

PDraw::~PDraw() {
  // The pen hook's id 0 releases the pen it made.
  if (penHandle && createPenHook) createPenHook(*this, 0);
  // The font hook's id 0 releases the font it made.
  if (fontHandle && createFontHook) createFontHook(*this, 0);
  DeleteObjSys();
  if (projectHandle >= 1) Proj_ReleaseDb(projectHandle);
  // The OpenGL palette outlives GlCloseOpenGL; it goes with the drawing (the caller closes the
  // context itself).
  if (glPalette) DeleteObject(glPalette);
}

int PDraw::SetDrawMode(DR_MODE mode, DR_MODE colours) {
  drawMode = mode;
  colorMode = colours;
  return 0;
}

int PDraw::SetHWND(HWND wnd) {
  hwnd = wnd;
  return 0;
}

int PDraw::SetHDC(HDC dc) {
  hdc = dc;
  if (drawMode == DR_OPENGL && hdc && glContext) DrawBackend(*this).ApplyGLProjection(*this, true);
  return 0;
}

int PDraw::SetObjID(int newId) {
  int previous = objId;
  objId = newId;
  if (drawMode == DR_OPENGL) DrawBackend(*this).LoadGLName(*this, newId);
  return previous;
}

void* PDraw::SetCustomPointer(void* pointer) {
  customPointer = pointer;
  return customPointer;
}

int Dr_AddSnapPoint() { return 0; }
