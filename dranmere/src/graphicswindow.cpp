// The room graphics window: the plan of the current room on the device page, where parts are
// selected, moved and resized with the mouse, and the chosen view with its throw bubbles on the
// isovel page. It draws only through the business logic and changes the model only through it.
#include "graphicswindow.h"

#include "childclasses.h"
#include "deviceproperties.h"
#include "documents.h"
#include "pages.h"
#include "shell.h"

#include "Bl/BLDll.h"
#include "PDraw.h"
#include "PLib/gwgdi.h"
#include "views/BLDrawHooks.h"

#include <cstdlib>
#include <cstring>

GRAPHICS_STATE graphicsState = {nullptr, DRAG_NONE, nullptr, true, {0, 0}, {-1, -1, -1, -1}, {}, {}, {}, {}, 0, false};
DLG_DEVICE_POSITION devicePosition;

namespace {

// The identifier every drawing object of the system carries: "ZFW" packed into an integer.
constexpr int ZFW = ('Z' << 16) | ('F' << 8) | 'W';
// Half the width of the band about a box or an edge that the mouse hits.
constexpr int kHitMargin = 7;
// The view code of the plan.
constexpr int kPlanView = 5;

// The cursor kind set last.
int cursorKind = DRAG_NONE;

// Frees the state when the library is unloaded.
struct StateOwner {
  ~StateOwner() { graphicsStateFree(); }
} stateOwner;

// The client rectangle less the frame, as the paint draws into it.
RECT DrawingRect(HWND window) {
  RECT r;
  GetClientRect(window, &r);
  InflateRect(&r, -2, -2);
  return r;
}

struct SavedView {
  double eye[3], direction[3], up[3];
};
SavedView SaveView(const PDraw& draw) {
  const DR_VIEW& v = draw.view;
  return {{v.eyePoint.x, v.eyePoint.y, v.eyePoint.z},
          {v.viewDirection.x, v.viewDirection.y, v.viewDirection.z},
          {v.upVector.x, v.upVector.y, v.upVector.z}};
}
void RestoreView(PDraw& draw, const SavedView& s) { draw.SetViewpoint(s.eye, s.direction, s.up); }

// Paints the view of the room (the plan with its parts on the device page, the throw bubbles
// elsewhere) and keeps what the drawing found for the mouse.
int graphicsOnPaint(HWND window) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(window, &ps);
  RECT r;
  GetClientRect(window, &r);
  const int frame = DrawDiagramFrame(dc, r);
  InflateRect(&r, -(frame - 1), -(frame - 1));
  PDraw* draw = graphicsState.draw;
  if (draw && graphicsState.devicePending) {
    const double min[3] = {static_cast<double>(r.left), static_cast<double>(r.top), 0};
    const double max[3] = {static_cast<double>(r.right), static_cast<double>(r.bottom), 0};
    draw->SetDevice(min, max, 1.0);
    graphicsState.devicePending = false;
  }
  C_BLDll* bl = mainBusinessLogic;
  if (draw && bl && r.right > r.left && r.bottom > r.top) {
    if (GetDlgCtrlID(window) == GRAPHICS_PLAN_ID) {
      // The plan is drawn in a view of its own; the view chosen on the isovel page survives.
      const SavedView saved = SaveView(*draw);
      double eye[3] = {saved.eye[0], saved.eye[1], saved.eye[2]};
      bl->SetViewDirection(draw, kPlanView, eye);
      bl->DrawModel(draw, window, dc, nullptr, &r, -1, kPlanView, DR_HDC, DR_COLORS_STANDARD);
      bl->DevicePosition_ReadVar(&devicePosition, draw);
      graphicsState.planBoxes = true;
      RestoreView(*draw, saved);
    } else {
      bl->DrawModel(draw, window, dc, nullptr, &r, 0, kPlanView, DR_HDC, DR_COLORS_STANDARD);
    }
  }
  EndPaint(window, &ps);
  return 0;
}

// Before the plan answers the mouse: when the records do not hold the boxes of the plan's own
// latest drawing, or the plan waits to be drawn again, it is drawn now (which reads them).
void DrawStalePlan(HWND window) {
  if (GetDlgCtrlID(window) != GRAPHICS_PLAN_ID) return;
  if (!graphicsState.planBoxes) InvalidateRect(window, nullptr, TRUE);
  UpdateWindow(window);
}

bool Holds(double x, double y, double w, double h, int px, int py) {
  return x - kHitMargin <= px && px <= x + w + kHitMargin && y - h - kHitMargin <= py && py <= y + kHitMargin;
}

// The last of the count parts whose rectangle holds the point, or null.
template <class Part>
Part* LastHolding(Part* parts, int count, int px, int py) {
  Part* hit = nullptr;
  for (int i = 0; parts && i < count; ++i)
    if (Holds(parts[i].x, parts[i].y, parts[i].sizeX, parts[i].sizeY, px, py)) hit = &parts[i];
  return hit;
}

LPCSTR CursorOf(int kind) {
  switch (kind) {
  case DRAG_MOVE: return IDC_SIZEALL;
  case DRAG_LEFT:
  case DRAG_RIGHT: return IDC_SIZEWE;
  case DRAG_TOP:
  case DRAG_BOTTOM: return IDC_SIZENS;
  default: return IDC_ARROW;
  }
}

// The drag mode a press at the point would start, with its cursor set.
int graphicsUpdateCursor(int px, int py) {
  int kind = DRAG_NONE;
  if (const DLG_OBSTACLE_RECORD* o = graphicsHitObstacle(px, py)) {
    if (std::abs(px - o->x) < kHitMargin) kind = DRAG_LEFT;
    else if (std::abs(o->x + o->sizeX - px) < kHitMargin) kind = DRAG_RIGHT;
    else if (std::abs(o->y - o->sizeY - py) < kHitMargin) kind = DRAG_TOP;
    else if (std::abs(py - o->y) < kHitMargin) kind = DRAG_BOTTOM;
    else kind = DRAG_MOVE;
  } else if (graphicsHitDevice(px, py)) {
    // Supply devices placed by the CAD product stay where the CAD product put them.
    kind = mainBusinessLogic && mainBusinessLogic->PlugInMode ? DRAG_NONE : DRAG_MOVE;
  }
  if (kind != cursorKind) {
    SetCursor(LoadCursorA(nullptr, CursorOf(kind)));
    cursorKind = kind;
  }
  return kind;
}

void SetParentText(HWND window, int control, const char* text) {
  HWND parent = GetParent(window);
  if (parent) SetDlgItemTextA(parent, control, text);
}

// The position under the point in metres into the page, and with sound the sound level there.
void graphicsSoundLevelTip(HWND window, double x, double y, bool withSound) {
  const DLG_DEVICE_POSITION& p = devicePosition;
  C_BLDll* bl = mainBusinessLogic;
  const bool inside = p.roomCorner[0] < x && x < p.roomCorner[0] + p.roomSize[0] &&
                      p.roomCorner[1] - p.roomSize[1] < y && y < p.roomCorner[1];
  double mm[3] = {x, y, p.roomCorner[2] + p.roomSize[2] / 2};
  if (inside && bl &&
      bl->TranslateDCStoMM(graphicsState.draw, static_cast<int>(x), static_cast<int>(y), mm, DrawingRect(window),
                           POINT3D(p.viewpoint[0], p.viewpoint[1], p.viewpoint[2]), p.scale, kPlanView) == 0) {
    if (withSound) {
      char sound[128] = "";
      bl->CalculateSoundLevelStringAtPoint(mm[0], mm[1], 1800.0, sound, sizeof sound);
      SetParentText(window, GRAPHICS_TEXT_SOUND, sound);
    }
    const char* position = bl->GetStrParam(81055, "%.2f%.2f", mm[0] / 1000, mm[1] / 1000);
    SetParentText(window, GRAPHICS_TEXT_POSITION, position ? position : "");
    return;
  }
  if (withSound) SetParentText(window, GRAPHICS_TEXT_SOUND, "");
  SetParentText(window, GRAPHICS_TEXT_POSITION, "");
}

// The name and airflow of the device under the mouse in the parent page, or empty fields.
void graphicsShowHoverDevice(HWND window, const DLG_DEVICE_RECORD* device) {
  SetParentText(window, GRAPHICS_TEXT_NAME, device ? device->productName : "");
  SetParentText(window, GRAPHICS_TEXT_AIRFLOW, device ? device->pressureText : "");
}

// Draws the band with the XOR pen; drawn twice it is gone.
void DrawBand(HWND window, const RECT& band) {
  HDC dc = GetDC(window);
  HPEN pen = CreatePen(PS_DOT, 0, static_cast<COLORREF>(devicePosition.selectionColour));
  HGDIOBJ oldPen = SelectObject(dc, pen);
  HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(HOLLOW_BRUSH));
  const int oldRop = SetROP2(dc, R2_XORPEN);
  Rectangle(dc, band.left, band.top, band.right, band.bottom);
  SetROP2(dc, oldRop);
  SelectObject(dc, oldBrush);
  SelectObject(dc, oldPen);
  DeleteObject(pen);
  ReleaseDC(window, dc);
}

bool BandShown() { return graphicsState.lastBand.left != -1 || graphicsState.lastBand.top != -1; }

void EraseBand(HWND window) {
  if (!BandShown()) return;
  DrawBand(window, graphicsState.lastBand);
  graphicsState.lastBand = {-1, -1, -1, -1};
}

int Trunc(double v) { return static_cast<int>(v); }

// The working box for the mouse at (x, y), clamped to the room, drawn as the rubber band.
void graphicsTrackDrag(HWND window, int x, int y) {
  GRAPHICS_STATE& s = graphicsState;
  EraseBand(window);
  const double RX = devicePosition.roomCorner[0], RY = devicePosition.roomCorner[1];
  const double RW = devicePosition.roomSize[0], RH = devicePosition.roomSize[1];
  const double x0 = s.startCorner[0], y0 = s.startCorner[1], w0 = s.startSize[0], h0 = s.startSize[1];
  int dx = static_cast<short>(x - s.press.x);
  int dy = static_cast<short>(y - s.press.y);
  switch (s.dragMode) {
  case DRAG_MOVE:
    if (x0 + dx < RX) dx = Trunc(RX - x0 - 1);
    if (x0 + dx + w0 - 1 > RX + RW) dx = Trunc(RX + RW - x0 - w0 + 1);
    if (y0 + dy - h0 < RY - RH) dy = Trunc(RY - RH + h0 - y0 - 1);
    if (y0 + dy > RY) dy = Trunc(RY - y0 + 1);
    s.corner[0] = x0 + dx;
    s.corner[1] = y0 + dy;
    break;
  case DRAG_LEFT:
    if (x0 + dx <= RX) dx = Trunc(RX - x0 - 1);
    if (w0 - dx < 2) dx = Trunc(w0 - 2);
    s.corner[0] = x0 + dx;
    s.size[0] = w0 - dx;
    break;
  case DRAG_RIGHT:
    if (x0 + dx + w0 - 1 > RX + RW) dx = Trunc(RX + RW - x0 - w0 + 1);
    if (w0 + dx < 2) dx = Trunc(2 - w0);
    s.size[0] = w0 + dx;
    break;
  case DRAG_TOP:
    if (y0 - h0 + dy + 1 < RY - RH) dy = Trunc(RY - RH - y0 - 1 + h0);
    if (h0 - dy < 2) dy = Trunc(h0 - 2);
    s.size[1] = h0 - dy;
    break;
  case DRAG_BOTTOM:
    if (y0 + dy - 1 > RY) dy = Trunc(RY - y0 + 1);
    if (h0 + dy < 2) dy = Trunc(2 - h0);
    s.size[1] = h0 + dy;
    s.corner[1] = y0 + dy;
    break;
  default: return;
  }
  // The band spans the box's lines inclusive; stored with top above bottom for the rectangle.
  const int top = Trunc(s.corner[1] + 1), bottom = Trunc(s.corner[1] - s.size[1]);
  const RECT band = {Trunc(s.corner[0]), bottom < top ? bottom : top, Trunc(s.corner[0] + s.size[0] + 1),
                     bottom < top ? top : bottom};
  DrawBand(window, band);
  s.lastBand = band;
}

// A press on the plan chooses the part under it and starts a drag where the cursor says one can start.
void graphicsOnLButtonDown(HWND window, LPARAM lParam) {
  if (GetDlgCtrlID(window) != GRAPHICS_PLAN_ID) return;
  DrawStalePlan(window);
  GRAPHICS_STATE& s = graphicsState;
  const int px = LOWORD(lParam), py = HIWORD(lParam);
  const DLG_OBSTACLE_RECORD* obstacle = graphicsHitObstacle(px, py);
  const DLG_DEVICE_RECORD* device = graphicsHitDevice(px, py);
  // The records are packed: their boxes are copied field by field.
  int id = 0;
  double corner[3] = {}, size[3] = {};
  if (obstacle && s.draggedPart == 0) {
    id = obstacle->id;
    corner[0] = obstacle->x, corner[1] = obstacle->y, corner[2] = obstacle->z;
    size[0] = obstacle->sizeX, size[1] = obstacle->sizeY, size[2] = obstacle->sizeZ;
  } else if (device) {
    id = device->id;
    corner[0] = device->x, corner[1] = device->y, corner[2] = device->z;
    size[0] = device->sizeX, size[1] = device->sizeY, size[2] = device->sizeZ;
  }
  if (id != 0) {
    if (id != devicePosition.currentPart && mainBusinessLogic) {
      mainBusinessLogic->SetCurrentPart(id);
      devicePageShowPart(GetParent(window));
      InvalidateRect(window, nullptr, TRUE);
    }
    s.draggedPart = id;
    std::memcpy(s.size, size, sizeof s.size);
    std::memcpy(s.corner, corner, sizeof s.corner);
  }
  std::memcpy(s.startSize, s.size, sizeof s.size);
  std::memcpy(s.startCorner, s.corner, sizeof s.corner);
  s.dragMode = graphicsUpdateCursor(px, py);
  if (s.dragMode != DRAG_NONE) {
    SetCapture(window);
    s.press = {px, py};
    s.lastBand = {-1, -1, -1, -1};
  }
}

// Without a drag: the device under the mouse and the position shown; in a drag: the rubber band.
void graphicsOnMouseMove(HWND window, LPARAM lParam) {
  if (GetDlgCtrlID(window) != GRAPHICS_PLAN_ID) return;
  if (graphicsState.dragMode == DRAG_NONE) {
    DrawStalePlan(window);
    const int px = LOWORD(lParam), py = HIWORD(lParam);
    graphicsShowHoverDevice(window, graphicsHitDevice(px, py));
    graphicsSoundLevelTip(window, px, py, false);
    graphicsUpdateCursor(px, py);
    return;
  }
  // The point is read signed: the captured mouse can be left of or above the window. The
  // position follows the mouse during the drag too, so the person sees where the part goes.
  const int x = static_cast<short>(LOWORD(lParam)), y = static_cast<short>(HIWORD(lParam));
  graphicsTrackDrag(window, x, y);
  graphicsSoundLevelTip(window, x, y, false);
}

// The end of a drag: the part moved or resized as the rubber band shows.
void graphicsOnLButtonUp(HWND window, LPARAM lParam) {
  if (GetDlgCtrlID(window) != GRAPHICS_PLAN_ID) return;
  GRAPHICS_STATE& s = graphicsState;
  // Only a real drag commits: a plain click that selects a part leaves it where it is, so that a
  // rotation or position set elsewhere is not undone by fitting the part to its drawn box.
  if (s.dragMode != DRAG_NONE && BandShown() && devicePosition.scale != 0 && s.draw && mainBusinessLogic) {
    const SavedView saved = SaveView(*s.draw);
    const DLG_DEVICE_POSITION& p = devicePosition;
    mainBusinessLogic->SetPartPosDimDCS(s.draw, s.draggedPart,
                                        POINT3D(s.corner[0] + s.size[0] / 2, s.corner[1] - s.size[1] / 2, -1),
                                        POINT3D(s.size[0], s.size[1], s.size[2]), DrawingRect(window),
                                        POINT3D(p.viewpoint[0], p.viewpoint[1], p.viewpoint[2]), p.scale, kPlanView);
    RestoreView(*s.draw, saved);
    InvalidateRect(window, nullptr, TRUE);
  }
  s.draggedPart = 0;
  s.dragMode = DRAG_NONE;
  s.lastBand = {-1, -1, -1, -1};
  ReleaseCapture();
  graphicsSoundLevelTip(window, LOWORD(lParam), HIWORD(lParam), true);
}

// A double click on a device opens its properties.
LRESULT graphicsOnLButtonDblClk(HWND window, LPARAM lParam) {
  if (graphicsState.dragMode != DRAG_NONE) return 1;
  DrawStalePlan(window);
  const DLG_DEVICE_RECORD* device = graphicsHitDevice(LOWORD(lParam), HIWORD(lParam));
  C_BLDll* bl = mainBusinessLogic;
  if (!device || !bl) return 0;
  if (device->id != devicePosition.currentPart) bl->SetCurrentPart(device->id);
  char product[128] = "";
  if (devicePropertiesDoModal(window, 0, product, true, 0) == 1) bl->UpdateDevice(product, false);
  if (!IsWindow(window)) return 0;  // the page went while the dialog was open
  devicePageShowPart(GetParent(window));
  InvalidateRect(window, nullptr, TRUE);
  return 0;
}

// A new window sets the drawing object's device rectangle at its first paint, and ends any
// drag left over once its creation is done.
LRESULT graphicsOnCreate(HWND window) {
  graphicsState.devicePending = true;
  PostMessageA(window, WM_COMMAND, IDC_END_DRAG, 0);
  return 0;
}

void OnViewCommand(HWND window, int code) {
  graphicsEndDrag();
  PDraw* draw = graphicsState.draw;
  if (draw && mainBusinessLogic) {
    double eye[3] = {draw->view.eyePoint.x, draw->view.eyePoint.y, draw->view.eyePoint.z};
    mainBusinessLogic->SetViewDirection(draw, code, eye);
  }
  InvalidateRect(window, nullptr, TRUE);
}

}  // namespace

void graphicsStateInit() {
  if (graphicsState.draw) return;
  graphicsState.draw = new PDraw(ZFW, DR_HDC, DR_COLORS_STANDARD);
}

void graphicsStateFree() {
  if (!graphicsState.draw) return;
  graphicsState.draw->DeleteObjSys();
  delete graphicsState.draw;
  graphicsState.draw = nullptr;
}

int graphicsSetup(PDraw* draw) {
  draw->SetHDC(nullptr);
  draw->SetHWND(nullptr);
  draw->SetClipping(false, nullptr, nullptr);
  draw->SetOrthoView();
  const double min[3] = {0, 0, 0}, max[3] = {100, 100, 0};
  draw->SetDevice(min, max, 1.0);
  Cgm_vector direction(0, 1, 0);
  direction.Normalize();
  const Cgm_vector up = direction.DefaultNormal();
  const double eye[3] = {0, 0, 0};
  const double dir[3] = {direction.x, direction.y, direction.z};
  const double upv[3] = {up.x, up.y, up.z};
  draw->SetViewpoint(eye, dir, upv);
  draw->SetScale(0.2);
  draw->SetFunction_CreatePen(BL_CreatePen);
  draw->SetFunction_CreateGLPen(BL_CreateGLPen);
  draw->SetFunction_SetFont(BL_SetFont);
  draw->SetFunction_CreateFont(BL_CreateFont);
  return 0;
}

DLG_DEVICE_RECORD* graphicsHitDevice(int px, int py) {
  return LastHolding(devicePosition.devices, devicePosition.deviceCount, px, py);
}

DLG_OBSTACLE_RECORD* graphicsHitObstacle(int px, int py) {
  return LastHolding(devicePosition.obstacles, devicePosition.obstacleCount, px, py);
}

void graphicsEndDrag() {
  GRAPHICS_STATE& s = graphicsState;
  if (s.dragMode == DRAG_NONE) return;
  s.dragMode = DRAG_NONE;
  s.draggedPart = 0;
  if (s.window) EraseBand(s.window);
  ReleaseCapture();
}

LRESULT CALLBACK graphicsWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  graphicsState.window = window;
  switch (message) {
  case WM_CREATE: return graphicsOnCreate(window);
  case WM_DESTROY: ReleaseCapture(); return 0;
  case WM_PAINT: return graphicsOnPaint(window);
  case WM_COMMAND:
    switch (LOWORD(wParam)) {
    case IDC_VIEW_FRONT: OnViewCommand(window, 4); break;
    case IDC_VIEW_REAR: OnViewCommand(window, 3); break;
    case IDC_VIEW_RIGHT: OnViewCommand(window, 1); break;
    case IDC_VIEW_LEFT: OnViewCommand(window, 2); break;
    case IDC_VIEW_TOP: OnViewCommand(window, 5); break;
    case IDC_END_DRAG: graphicsEndDrag(); break;
    default: break;
    }
    return 0;
  // Losing the capture in the middle of a drag (another window took it) ends the drag without a
  // commit; the rubber band goes with it.
  case WM_CAPTURECHANGED:
    if (reinterpret_cast<HWND>(lParam) != window) graphicsEndDrag();
    return 0;
  case WM_MOUSEMOVE: graphicsOnMouseMove(window, lParam); return 0;
  case WM_LBUTTONDOWN: graphicsOnLButtonDown(window, lParam); return 0;
  case WM_LBUTTONUP: graphicsOnLButtonUp(window, lParam); return 0;
  case WM_LBUTTONDBLCLK: return graphicsOnLButtonDblClk(window, lParam);
  case WM_HELP: helpOpenContext(window, HELP_ISOVEL_PAGE); return 0;
  case WM_SIZE:
  case WM_ENABLE:
  case WM_ERASEBKGND:
  case WM_RBUTTONDOWN:
  case WM_HSCROLL:
  case WM_VSCROLL: return 0;
  default: return DefWindowProcA(window, message, wParam, lParam);
  }
}

int graphicsRegisterClass(HINSTANCE instance) {
  WNDCLASSA wc = {};
  wc.style = CS_BYTEALIGNWINDOW | CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
  wc.lpfnWndProc = graphicsWndProc;
  wc.hInstance = instance;
  wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
  wc.lpszClassName = "Zefora Graphics Window";
  if (!RegisterClassA(&wc)) return -1;
  graphicsStateInit();
  return graphicsSetup(graphicsState.draw);
}
