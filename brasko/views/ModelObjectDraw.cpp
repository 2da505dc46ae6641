// The drawing of the room's objects, one routine per kind: the room outline with its metre
// rulers, the temperature scale of a displacement room and the split lines (in a 3D view the floor
// and the two back walls); an obstacle as a hatched box; a supply device as its model shape with
// the arrows of its throw directions; a throw bubble as a filled outline kept within the room. All
// lengths are millimetres.
#include "views/internal/BLDrawList.h"

#include "Bl/internal/BLDll2.h"
#include "Classes/DBObstacle.h"
#include "Classes/DBRoom.h"
#include "Classes/DBSupDevice.h"
#include "PLib/NullValues.h"
#include "PTech/PTech.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>

namespace {

constexpr int kAttWithBubbles = 30005;  // 1 on a device drawn with its bubbles
constexpr double kHeightLine = 1800;    // mm: the line at head height in side views

// Pens and fonts of the model drawing.
enum { kPenSplit = 8, kPenHeightLine = 13, kPenBubble2 = 11, kPenBubble2Current = 12 };
enum { kFontRulerX = 102, kFontRulerY = 103, kFontTemperature = 104, kFontLowLabel = 105, kFontHighLabel = 106 };
enum { kFontRightOfLine = 107 };  // left-aligned on the base line

// Device model shapes and device kinds that have a symbol of their own.
enum { kShapeCylinder = 2, kShapeHalfCylinder = 3 };

// The plane of the view through the room's centre (x across, y up, z towards the viewer) and the
// room's size in it.
struct ViewPlane {
  Cgm_coordsystem cs;
  double W, H, D;
};

ViewPlane RoomPlane(PDraw& draw, const BL_DrawItem& room) {
  ViewPlane plane;
  double m[4][4];
  draw.DimGetDimensionLinesCoordinateSystem(m, DR_FACE_NONE, nullptr, 0);
  plane.cs = Cgm_coordsystem(m);
  plane.cs.SetOrigin(Cgm_point(0, 0, 0));
  const gm_vector size{room.size[0], room.size[1], room.size[2]};
  gm_vector s;
  gm_vector_trans_to_cs(&size, &plane.cs, &s);
  plane.W = std::fabs(s.x);
  plane.H = std::fabs(s.y);
  plane.D = std::fabs(s.z);
  plane.cs.SetOrigin(Cgm_point(room.size[0] / 2, room.size[1] / 2, room.size[2] / 2));
  return plane;
}

// A colour of class "clB" in the technical database, else the fallback.
COLORREF NamedColour(C_BLDll2& bl, const char* name, COLORREF fallback) {
  char cls[] = "clB";
  char key[32];
  snprintf(key, sizeof key, "%s", name);
  return static_cast<COLORREF>(Tech_GetFloatAtt(bl.TechDb, cls, key, 1403, fallback));
}

// A brush selected into the drawing's device context for the time of one object's drawing (GDI
// back end only); deleted with it.
class ScopedBrush {
public:
  ScopedBrush(PDraw& draw, HBRUSH brush, bool owned) : dc_(draw.drawMode == DR_HDC ? draw.hdc : nullptr) {
    if (!dc_) {
      if (owned && brush) DeleteObject(brush);
      return;
    }
    brush_ = owned ? brush : nullptr;
    previous_ = brush ? SelectObject(dc_, brush) : nullptr;
  }
  ~ScopedBrush() {
    if (previous_) SelectObject(dc_, previous_);
    if (brush_) DeleteObject(brush_);
  }
  ScopedBrush(const ScopedBrush&) = delete;
  ScopedBrush& operator=(const ScopedBrush&) = delete;

private:
  HDC dc_;
  HBRUSH brush_ = nullptr;
  HGDIOBJ previous_ = nullptr;
};

// Whether the drawing's brushes are made: only the GDI back end fills with them.
bool MakesBrushes(const PDraw& draw) { return draw.drawMode == DR_HDC && draw.hdc; }

// Whether solids are drawn face by face: the GDI back end would draw them flat in one plane,
// which in a 3D view is not where the part stands.
bool SolidsAsFaces(const PDraw& draw) { return draw.drawMode == DR_HDC && BL_ObliqueView(draw); }

void Line(PDraw& draw, double x1, double y1, double x2, double y2, double z = 0) {
  const double a[3] = {x1, y1, z}, b[3] = {x2, y2, z};
  draw.DrawLine(a, b);
}

void Text(PDraw& draw, double x, double y, const char* text) {
  const double p[3] = {x, y, 0};
  draw.DrawTextA(p, text);
}

// An arrow from start to end: the line and a filled triangle of size L at the end.
void BL_DrawArrow(PDraw& draw, const double start[3], const double end[3], double L) {
  draw.DrawLine(start, end);
  int c = static_cast<int>(0.4 * L);
  if (c % 2 != 0) ++c;
  const int h = c / 2;
  const int f = static_cast<int>(0.6 * L);
  const double x = end[0], y = end[1], z = end[2];
  double triangle[3][3] = {{x, y, z}, {0, 0, z}, {0, 0, z}};
  if (start[1] != end[1]) {
    const double base = start[1] < end[1] ? y - f : y + f;
    triangle[1][0] = x - h, triangle[1][1] = base;
    triangle[2][0] = x + h, triangle[2][1] = base;
  } else {
    const double base = end[0] > start[0] ? x - f : x + f;
    triangle[1][0] = base, triangle[1][1] = y + h;
    triangle[2][0] = base, triangle[2][1] = y - h;
  }
  draw.DrawPolygon(3, triangle);
}

void Arrow(PDraw& draw, double x1, double y1, double x2, double y2, double size) {
  const double a[3] = {x1, y1, 0}, b[3] = {x2, y2, 0};
  BL_DrawArrow(draw, a, b, size);
}

// The arrows of a device kind's throw directions (l and w the device's length and width, F the
// arrow size), a circle for the vertical kind, "?" for kinds without a symbol of their own.
void DirectionSymbol(PDraw& draw, int kind, double l, double w, double z, double F) {
  switch (kind) {
    case KIND_ONE_WAY: Arrow(draw, l / 2, 0, l / 2 + F, 0, F); break;
    case KIND_CORNER:
      Arrow(draw, l / 2, 0, l / 2 + F, 0, F);
      Arrow(draw, 0, -w / 2, 0, -w / 2 - F, F);
      break;
    case KIND_TWO_WAY:
      Arrow(draw, 0, -w / 2, 0, -w / 2 - F, F);
      Arrow(draw, 0, w / 2, 0, w / 2 + F, F);
      break;
    case KIND_THREE_WAY:
      Arrow(draw, 0, w / 2, 0, w / 2 + F, F);
      Arrow(draw, l / 2, 0, l / 2 + F, 0, F);
      Arrow(draw, 0, -w / 2, 0, -w / 2 - F, F);
      break;
    case KIND_FOUR_WAY:
      Arrow(draw, l / 2, 0, l / 2 + F, 0, F);
      Arrow(draw, 0, w / 2, 0, w / 2 + F, F);
      Arrow(draw, -l / 2, 0, -l / 2 - F, 0, F);
      Arrow(draw, 0, -w / 2, 0, -w / 2 - F, F);
      break;
    case KIND_FOUR_WAY_2:
    case KIND_FOUR_WAY_3:
      // Four arms, each turning a quarter at its end.
      Line(draw, l / 2, 0, l / 2 + F, 0);
      Arrow(draw, l / 2 + F, 0, l / 2 + F, F, F);
      Line(draw, 0, w / 2, 0, w / 2 + F);
      Arrow(draw, 0, w / 2 + F, -F, w / 2 + F, F);
      Line(draw, -l / 2, 0, -l / 2 - F, 0);
      Arrow(draw, -l / 2 - F, 0, -l / 2 - F, -F, F);
      Line(draw, 0, -w / 2, 0, -w / 2 - F);
      Arrow(draw, 0, -w / 2 - F, F, -w / 2 - F, F);
      break;
    case KIND_VERTICAL: {
      const double centre[3] = {0, 0, z / 2};
      draw.DrawCircle(centre, 30);
      break;
    }
    case 0:
    case 1800:
    case 3000:
    case 3100:
    case 3200:
    case 3300:
    case 3400:
    case 5000: Text(draw, 0, 0, "?"); break;
    default: break;
  }
}

// The labels of a ruler: whole metres, "m" after the last.
void RulerLabel(char* text, size_t size, double position, bool last) {
  snprintf(text, size, "%d%s", static_cast<int>(position / 1000), last ? "m" : "");
}

void Line3(PDraw& draw, double x1, double y1, double z1, double x2, double y2, double z2) {
  const double a[3] = {x1, y1, z1}, b[3] = {x2, y2, z2};
  draw.DrawLine(a, b);
}

void Text3(PDraw& draw, double x, double y, double z, const char* text) {
  const double p[3] = {x, y, z};
  draw.DrawTextA(p, text);
}

void Outline(PDraw& draw, const double (&corners)[4][3]) { draw.DrawPolyline(4, corners, true); }

// The room in a 3D view, in room coordinates (mm, the lower corner at the origin): the floor (the
// ceiling when seen from below) and the two walls behind the room's parts, rulers along the floor's
// two near edges and up the near edge of one back wall, the head-height line along the back walls
// and the split lines on the floor.
void RoomInSpace(PDraw& draw, const double size[3], DB_Room* room) {
  const double L = size[0], W = size[1], H = size[2];
  const Cgm_vector d = draw.view.viewDirection;
  // The back walls are those the view looks towards; the rulers run along the other sides.
  const double xBack = d.x < 0 ? 0 : L, xFront = L - xBack;
  const double yBack = d.y < 0 ? 0 : W, yFront = W - yBack;
  const double zf = d.z > 0 ? H : 0;
  const double inX = xFront == 0 ? 1 : -1, inY = yFront == 0 ? 1 : -1, inBackX = xBack == 0 ? 1 : -1;

  if (d.x != 0) Outline(draw, {{xBack, 0, 0}, {xBack, W, 0}, {xBack, W, H}, {xBack, 0, H}});
  if (d.y != 0) Outline(draw, {{0, yBack, 0}, {L, yBack, 0}, {L, yBack, H}, {0, yBack, H}});
  Outline(draw, {{0, 0, zf}, {L, 0, zf}, {L, W, zf}, {0, W, zf}});

  const double g = (L > 20000 || W > 20000 || H > 20000) ? 5000 : 1000;
  const double u = std::min({L, W, H}) / 30;
  char text[64];
  const int previousFont = draw.SetFont(kFontRulerX);
  for (double x = g; x <= L; x += g) {
    Line3(draw, x, yFront, zf, x, yFront + inY * u, zf);
    RulerLabel(text, sizeof text, x, x + g > L);
    Text3(draw, x, yFront - inY * u, zf, text);
  }
  Text3(draw, 0, yFront - inY * u, zf, "0");
  // A ruler up the axis (1 y, 2 z) from the base point, its ticks towards in along x and its labels
  // beside the line on the other side: right-aligned left of it, left-aligned right of it.
  const auto sideRuler = [&](const Cgm_point& base, int axis, double length, double in) {
    for (double t = g; t <= length; t += g) {
      Cgm_point at = base;
      at.data()[axis] = t;
      Line3(draw, at.x, at.y, at.z, at.x + in * u, at.y, at.z);
      const Cgm_point label(at.x - in * 0.8 * u, at.y, at.z - u / 1.5);
      const Cgm_point onScreen = draw.view.wcsToDcs.Apply(draw.TopCS().Apply(label));
      const Cgm_point lineOnScreen = draw.view.wcsToDcs.Apply(draw.TopCS().Apply(at));
      draw.SetFont(onScreen.x < lineOnScreen.x ? static_cast<int>(kFontRulerY) : static_cast<int>(kFontRightOfLine));
      RulerLabel(text, sizeof text, t, t + g > length);
      draw.DrawTextA(label.data(), text);
    }
  };
  sideRuler(Cgm_point(xFront, 0, zf), 1, W, inX);
  sideRuler(Cgm_point(xBack, yFront, 0), 2, H, inBackX);

  if (room && room->DimensionZ() > kHeightLine / 1000) {
    draw.SetPen(kPenHeightLine);
    if (d.x != 0) Line3(draw, xBack, 0, kHeightLine, xBack, W, kHeightLine);
    if (d.y != 0) Line3(draw, 0, yBack, kHeightLine, L, yBack, kHeightLine);
  }
  draw.SetPen(kPenSplit);
  const int n = room ? room->SplitX : 0, m = room ? room->SplitY : 0;
  for (int k = 1; n > 0 && k * L / (n + 1) < L - 0.01; ++k) Line3(draw, k * L / (n + 1), 0, zf, k * L / (n + 1), W, zf);
  for (int k = 1; m > 0 && k * W / (m + 1) < W - 0.01; ++k) Line3(draw, 0, k * W / (m + 1), zf, L, k * W / (m + 1), zf);
  if (previousFont != 0) draw.SetFont(previousFont);
}

}  // namespace

HBRUSH BL_PatternBrush(int pattern, COLORREF colour) {
  switch (pattern) {
    case 1: return CreateHatchBrush(HS_HORIZONTAL, colour);
    case 2: return CreateHatchBrush(HS_VERTICAL, colour);
    case 3: return CreateHatchBrush(HS_FDIAGONAL, colour);
    case 4: return CreateHatchBrush(HS_BDIAGONAL, colour);
    case 5: return CreateSolidBrush(colour);
    default: return CreateSolidBrush(0xFFFFFF);
  }
}

int BL_DrawList::SelectObjectPen(BL_DrawItem* item) {
  const int pen = item ? draw.GetIntAtt(item->handle, DRATT_PEN) : 0;
  if (draw.drawMode == DR_OPENGL) {
    if (draw.glContext) glEnable(GL_LIGHTING);
    draw.SetEdgePen(pen);
    return draw.SetPen(0);
  }
  return draw.SetPen(pen);
}

int BL_DrawList::DrawRoom(BL_DrawItem* item) {
  if (!item) return -1;
  DB_Room* room = dynamic_cast<DB_Room*>(item->part);
  draw.PushCS();
  const int previousPen = SelectObjectPen(item);
  if (BL_ObliqueView(draw)) {
    draw.LoadCS(item->cs);
    const double corner[3] = {-item->size[0] / 2, -item->size[1] / 2, -item->size[2] / 2};
    draw.TranslateCS(corner);
    RoomInSpace(draw, item->size, room);
    draw.SetPen(previousPen);
    draw.PopCS();
    return 0;
  }
  const ViewPlane plane = RoomPlane(draw, *item);
  const double W = plane.W, H = plane.H, D = plane.D;
  draw.LoadCS(plane.cs.m);
  const double corner[3] = {-W / 2, -H / 2, 0};
  draw.TranslateCS(corner);

  const double lo[3] = {0, 0, 0}, hi[3] = {W, H, 0};
  draw.DrawRectangle(lo, hi);

  // Metre rulers along the bottom and the left side.
  const double g = (W > 20000 || H > 20000 || D > 20000) ? 5000 : 1000;
  const double u = std::min({W, H, D}) / 30;
  char text[64];
  const int previousFont = draw.SetFont(kFontRulerX);
  for (double x = g; x <= W; x += g) {
    Line(draw, x, 0, x, u);
    RulerLabel(text, sizeof text, x, x + g > W);
    Text(draw, x, -u / 1.5, text);
  }
  Text(draw, -u, -u / 1.5, "0");
  draw.SetFont(kFontRulerY);
  for (double y = g; y <= H; y += g) {
    Line(draw, u, y, 0, y);
    RulerLabel(text, sizeof text, y, y + g > H);
    Text(draw, -0.8 * u, y - u / 1.5, text);
  }

  const double* direction = draw.view.viewDirection.data();
  const bool sideView = direction[2] == 0;
  // The temperature scale of a displacement room seen from the side: the lower (floor) and upper
  // (exhaust) temperatures joined by the gradient line across a scale of whole degrees.
  if (room && room->Principle == PRINCIPLE_DISPLACEMENT && sideView && room->ExhaustTemp != NULLDOUBLE &&
      room->FloorTemp != NULLDOUBLE) {
    const int unit = bl.Settings.TemperatureUnit;
    const double T1 = bl.Units.ConvertTemperature(room->ExhaustTemp, BL_UNIT_DEGC, unit, 1);
    const double T0 = bl.Units.ConvertTemperature(room->FloorTemp, BL_UNIT_DEGC, unit, 1);
    int a = static_cast<int>(std::trunc(T0)) - 1;
    a = a / 2 * 2;  // even, toward zero
    int b = static_cast<int>(std::trunc(T1)) + 2;
    if (b % 2 != 0) b += b > 0 ? 1 : -1;  // even, away from zero
    // A scale needs a range; an upper temperature far below the lower one leaves none.
    if (b > a) {
      const int step = b - a <= 4 ? 1 : b - a < 20 ? 2 : 5;
      const char* unitText = bl.GetStrParam(unit, nullptr);
      if (!unitText) unitText = "";
      auto X = [&](double t) { return W * (t - a) / (b - a); };
      draw.SetFont(kFontTemperature);
      for (int t = a; t <= b; t += step) {
        snprintf(text, sizeof text, "%.0f%s", static_cast<double>(t), unitText);
        Text(draw, X(t), H, text);
        Line(draw, X(t), H, X(t), H - u);
      }
      Line(draw, X(T0), 0, X(T1), H);
      draw.SetFont(T0 < T1 ? kFontLowLabel : kFontHighLabel);
      snprintf(text, sizeof text, "%.1f%s", T0, unitText);
      Text(draw, X(T0), 0, text);
      draw.SetFont(T0 >= T1 ? kFontLowLabel : kFontHighLabel);
      snprintf(text, sizeof text, "%.1f%s", T1, unitText);
      Text(draw, X(T1), H, text);
    }
  }

  // Head height in every view that is not a plan.
  if (room && room->DimensionZ() > kHeightLine / 1000 && (direction[0] != 0 || direction[1] != 0)) {
    draw.SetPen(kPenHeightLine);
    Line(draw, 0, kHeightLine, W, kHeightLine);
  }

  // The split lines of the placement grid.
  draw.SetPen(kPenSplit);
  const int n = room ? room->SplitX : 0, m = room ? room->SplitY : 0;
  if (n > 0 && (direction[1] != 0 || direction[2] != 0))
    for (int k = 1; k * W / (n + 1) < W - 0.01; ++k) Line(draw, k * W / (n + 1), 0, k * W / (n + 1), H);
  if (m > 0 && direction[2] != 0)
    for (int k = 1; k * H / (m + 1) < H - 0.01; ++k) Line(draw, 0, k * H / (m + 1), W, k * H / (m + 1));
  if (m > 0 && direction[0] != 0)
    for (int k = 1; k * W / (m + 1) < W - 0.01; ++k) Line(draw, k * W / (m + 1), 0, k * W / (m + 1), H);

  if (previousFont != 0) draw.SetFont(previousFont);
  draw.SetPen(previousPen);
  draw.PopCS();
  return 0;
}

int BL_DrawList::DrawObstacle(BL_DrawItem* item) {
  if (!item) return -1;
  draw.PushCS();
  const int previousPen = SelectObjectPen(item);
  {
    HBRUSH hatch = nullptr;
    if (MakesBrushes(draw)) {
      const COLORREF colour = draw.penId == 4 ? NamedColour(bl, "PEN_OBSTACLE", 13026246)
                                              : NamedColour(bl, "PEN_SELECTED", 33535);
      hatch = CreateHatchBrush(HS_FDIAGONAL, colour);
    }
    ScopedBrush brush(draw, hatch, true);
    draw.LoadCS(item->cs);
    // Faces are what the hidden-line drawing hatches. In a 3D view the hatched faces hide what
    // stands behind them, the gaps between the hatch lines filled white.
    if (SolidsAsFaces(draw) && MakesBrushes(draw)) {
      const int mode = SetBkMode(draw.hdc, OPAQUE);
      const COLORREF background = SetBkColor(draw.hdc, 0xFFFFFF);
      BL_DrawBoxFaces(draw, item->size);
      SetBkColor(draw.hdc, background);
      SetBkMode(draw.hdc, mode);
    } else if (SolidsAsFaces(draw) || (draw.drawMode == DR_ACTIVE2D && hatched)) {
      BL_DrawBoxFaces(draw, item->size);
    } else {
      const double origin[3] = {0, 0, 0};
      draw.DrawCube(origin, item->size);
    }
  }
  draw.SetPen(previousPen);
  draw.PopCS();
  return 0;
}

int BL_DrawList::DrawSupplyDevice(BL_DrawItem* item) {
  if (!item) return -1;
  DB_SupDevice* device = dynamic_cast<DB_SupDevice*>(item->part);
  if (!device) return -1;
  draw.PushCS();
  const int previousPen = SelectObjectPen(item);
  const double x = item->size[0], y = item->size[1], z = item->size[2];
  {
    ScopedBrush brush(draw, MakesBrushes(draw) ? static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)) : nullptr, false);
    draw.LoadCS(item->cs);
    const bool turned = device->ModelShape1 != 0;
    const int shape = device->ModelShape2;
    const double A = device->PlanAngle;
    const bool faces = SolidsAsFaces(draw);
    if (shape == kShapeCylinder && faces) {
      if (!turned)
        BL_DrawRoundFaces(draw, 2, z, x / 2, x / 2);
      else if (y == z)
        BL_DrawRoundFaces(draw, 0, x, z / 2, z / 2);
      else if (z == x)
        BL_DrawRoundFaces(draw, 1, y, x / 2, x / 2);
    } else if (shape == kShapeCylinder) {
      if (turned) {
        // A lying cylinder needs a round section across its axis; unequal sizes give no shape.
        if (y == z) {
          const double p[3] = {-x / 2, 0, 0}, v[3] = {1, 0, 0};
          draw.DrawTube(p, v, x, z / 2, true);
        } else if (z == x) {
          const double p[3] = {0, -y / 2, 0}, v[3] = {0, 1, 0};
          draw.DrawTube(p, v, y, x / 2, true);
        }
      } else {
        const double p[3] = {0, 0, -z / 2}, v[3] = {0, 0, 1};
        draw.DrawTube(p, v, z, x / 2, true);
      }
    } else if (shape == kShapeHalfCylinder) {
      if (turned) {
        const double p[3] = {-x / 2, 0, 0}, v[3] = {1, 0, 0};
        draw.DrawHalfTubeArc(p, v, x, z / 2, y / 2, true, -A - 90, 90 - A);
      } else {
        const double p[3] = {0, 0, -z / 2}, v[3] = {0, 0, 1};
        draw.DrawHalfTubeArc(p, v, z, x / 2, y / 2, true, -A - 90, 90 - A);
      }
    } else if (faces) {
      BL_DrawBoxFaces(draw, item->size);
    } else {
      const double origin[3] = {0, 0, 0};
      draw.DrawCube(origin, item->size);
    }
  }
  // Without its bubbles a device shows where it throws.
  if (draw.GetIntAtt(item->handle, kAttWithBubbles) != 1) {
    double F = 60;
    if (const BL_DrawItem* room = RoomItem()) F = 0.05 * std::max({room->size[0], room->size[1], room->size[2]});
    DirectionSymbol(draw, device->Kind, x, y, z, F);
  }
  draw.SetPen(previousPen);
  draw.PopCS();
  return 0;
}

int BL_DrawList::DrawBubble(BL_DrawItem* item) {
  const BL_DrawItem* room = RoomItem();
  if (!item || !room) return -1;
  int length = 0;
  const auto* outline = static_cast<const double*>(draw.GetAtt(item->handle, DRATT_GEOMETRY, &length));
  const int count = outline ? length / static_cast<int>(2 * sizeof(double)) : 0;
  if (count < 1) return 0;
  auto* points = new (std::nothrow) double[static_cast<size_t>(count)][3];
  if (!points) return 0;
  draw.PushCS();
  const int previousPen = SelectObjectPen(item);
  const bool level = BL_ObliqueView(draw);
  const ViewPlane plane = RoomPlane(draw, *room);
  const gm_point origin{item->cs[0][3], item->cs[1][3], item->cs[2][3]};
  gm_point inPlane;
  gm_point_trans_to_cs(&origin, &plane.cs, &inPlane);
  // The outline in the view plane at the device's depth, kept within the room; in a 3D view the
  // plan outline, level with the device, or on the floor where displacement air spreads.
  const double across = level ? room->size[0] : plane.W, up = level ? room->size[1] : plane.H;
  const auto* device = dynamic_cast<const DB_SupDevice*>(item->part);
  const double height = device && device->Principle == PRINCIPLE_DISPLACEMENT ? 0 : origin.z;
  for (int k = 0; k < count; ++k) {
    double xy[2];
    memcpy(xy, outline + 2 * k, sizeof xy);
    points[k][0] = std::clamp(xy[0], 0.0, across);
    points[k][1] = std::clamp(xy[1], 0.0, up);
    points[k][2] = level ? height : 0;
  }
  {
    HBRUSH fill = nullptr;
    if (MakesBrushes(draw)) {
      const int pen = draw.GetIntAtt(item->handle, DRATT_PEN);
      const bool second = pen == kPenBubble2 || pen == kPenBubble2Current;
      fill = BL_PatternBrush(second ? bl.Settings.BubblePattern2 : bl.Settings.BubblePattern1,
                          static_cast<COLORREF>(second ? bl.Settings.BubbleColor2 : bl.Settings.BubbleColor1));
    }
    ScopedBrush brush(draw, fill, true);
    if (level) {
      draw.LoadCS(room->cs);
      const double corner[3] = {-room->size[0] / 2, -room->size[1] / 2, -room->size[2] / 2};
      draw.TranslateCS(corner);
    } else {
      draw.LoadCS(plane.cs.m);
      const double corner[3] = {-plane.W / 2, -plane.H / 2, inPlane.z};
      draw.TranslateCS(corner);
    }
    draw.DrawPolygon(count, points);
  }
  delete[] points;
  draw.SetPen(previousPen);
  draw.PopCS();
  return 0;
}
