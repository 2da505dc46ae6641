// Pens of the drawing object: the pen state, the replaceable pen hooks and their defaults.
// Callers name pens by ids of their own; the hooks turn an id into a GDI pen and brush or an
// OpenGL colour. A hook that is not installed is replaced by the default on its first use.
#include "PDraw.h"
#include "PDraw/Draw-private.h"

namespace {

// The default GDI pen of an id (style, colour), or null for the stock black pen.
HPEN MakeDefaultPen(int id) {
  switch (id) {
    case 3: return CreatePen(PS_SOLID, 1, 0x0000CC);
    case 4: return CreatePen(PS_DOT, 1, 0x0000CC);
    case 5: return CreatePen(PS_SOLID, 1, 0xC00000);
    case 6: return CreatePen(PS_DOT, 1, 0xC00000);
    case 7: return CreatePen(PS_SOLID, 1, 0x404040);
    default: return static_cast<HPEN>(GetStockObject(BLACK_PEN));
  }
}

// Deletes a pen unless it is a stock one (those are never deleted).
void ReleasePen(HPEN pen) {
  if (pen && pen != GetStockObject(BLACK_PEN)) DeleteObject(pen);
}

}  // namespace

int PDraw::DefaultSetPen(PDraw& d, int id) {
  d.previousPenId = d.penId;
  // In GDI mode penId still names the pen of penHandle while the CreatePen hook runs: the hook
  // hands the current pen back for an unchanged id, so it must not see the new id beforehand.
  if (d.drawMode != DR_HDC) d.penId = id;
  if (d.drawMode == DR_OPENGL) {
    d.CreateGLPen(id);
  } else if (d.drawMode == DR_ACTIVE2D) {
    if (!d.createPenHook) d.createPenHook = DefaultCreatePen;
  } else if (d.drawMode == DR_HDC) {
    if (!d.createPenHook) d.createPenHook = DefaultCreatePen;
    if (!d.createBrushHook) d.createBrushHook = DefaultCreateBrush;
    if (id == 0) {
      if (d.hdc) {
        SelectObject(d.hdc, GetStockObject(NULL_PEN));
        SelectObject(d.hdc, GetStockObject(NULL_BRUSH));
      }
      d.createPenHook(d, 0);
      d.createBrushHook(d, 0);
    } else {
      if (id != d.previousPenId) {
        d.penHandle = d.createPenHook(d, id);
        d.brushHandle = d.createBrushHook(d, id);
      }
      if (d.hdc) {
        SelectObject(d.hdc, d.penHandle);
        SelectObject(d.hdc, d.brushHandle);
      }
    }
    d.penId = id;
  }
  return d.previousPenId;
}

HPEN PDraw::DefaultCreatePen(PDraw& d, int id) {
  if (id == d.penId && id > 0 && d.penHandle) return d.penHandle;
  if (d.penHandle) {
    // Released also without a device context, so that changing pens never leaks one.
    if (d.hdc) SelectObject(d.hdc, GetStockObject(NULL_PEN));
    ReleasePen(d.penHandle);
    d.penHandle = nullptr;
    d.penId = 0;
  }
  if (id == 0) return nullptr;
  d.penHandle = MakeDefaultPen(id);
  d.penId = id;
  return d.penHandle;
}

HBRUSH PDraw::DefaultCreateBrush(PDraw&, int id) {
  // The default GDI output draws outlines only: every pen's brush is hollow.
  return id == 0 ? nullptr : static_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
}

int PDraw::DefaultCreateGLPen(PDraw& d, int id) {
  DrawBackend(d).ApplyGLPen(d, id);
  return 0;
}

int PDraw::SetPen(int id) {
  if (!setPenHook) setPenHook = DefaultSetPen;
  return setPenHook(*this, id);
}

int PDraw::SetEdgePen(int id) {
  int previous = edgePenId;
  edgePenId = id;
  return previous;
}

HPEN PDraw::CreatePen(int id) {
  if (!createPenHook) createPenHook = DefaultCreatePen;
  if (drawMode != DR_ACTIVE2D) return createPenHook(*this, id);
  if (id == 0 || (id != penId && hdc)) {
    if (hdc) SelectObject(hdc, GetStockObject(NULL_PEN));
    ReleasePen(penHandle);
    penHandle = nullptr;
    createPenHook(*this, 0);
  }
  if (id == 0) return nullptr;
  HPEN pen = createPenHook(*this, id);
  penId = id;
  penHandle = pen;
  return pen;
}

HBRUSH PDraw::CreateBrush(int id) {
  if (!createBrushHook) createBrushHook = DefaultCreateBrush;
  return createBrushHook(*this, id);
}

int PDraw::CreateGLPen(int id) {
  if (!createGLPenHook) createGLPenHook = DefaultCreateGLPen;
  return createGLPenHook(*this, id);
}

void PDraw::SetFunction_SetPen(DR_SETPEN_HOOK hook) { setPenHook = hook; }
void PDraw::SetFunction_CreatePen(DR_CREATEPEN_HOOK hook) { createPenHook = hook; }
void PDraw::SetFunction_CreateBrush(DR_CREATEBRUSH_HOOK hook) { createBrushHook = hook; }
void PDraw::SetFunction_CreateGLPen(DR_CREATEGLPEN_HOOK hook) { createGLPenHook = hook; }
