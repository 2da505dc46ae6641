// The drawing object's life cycle, modes, window, device context and the caller's context pointer.
#include "PDraw.h"

#include "PDraw/Draw-private.h"
#include "PProj/PProj.h"

PDraw::PDraw(int objectId, DR_MODE mode, DR_MODE colours) : id(objectId), drawMode(mode), colorMode(colours) {
  csStack.emplace_back();
}

PDraw::~PDraw() {
  // The pen hook's id 0 releases the pen it made.
  if (penHandle && createPenHook) createPenHook(*this, 0);
  DeleteObjSys();
  if (projectHandle >= 1) Proj_ReleaseDb(projectHandle);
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
