// Shared pieces of the model objects' tests: a room of a real interface object set up as a test
// needs it, and a drawing recorded into an enhanced metafile and read back as polylines and
// polygons (with the pen in force) and texts, so that what a routine drew can be checked exactly.
#pragma once

#include "bl_test_support.h"

#include "Classes/DBObstacle.h"
#include "Classes/DBProject.h"
#include "Classes/DBRoom.h"
#include "Classes/DBSupDevice.h"
#include "views/BLDrawHooks.h"
#include "views/internal/BLDrawList.h"

#include <windows.h>
#include <zeftest/metafile.h>

#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace objectstest {

struct Shape {
  std::vector<POINT> points;
  UINT penStyle;  // of the pen in force; PS_NULL for the null pen
  COLORREF penColour;
};
struct Text {
  int x, y;
  std::string text;
  UINT align;
};
struct Recording {
  std::vector<Shape> polylines;
  std::vector<Shape> polygons;
  std::vector<Text> texts;
  int shapes = 0;  // records that draw: lines, polygons, ellipses, arcs, rectangles
  std::vector<std::string> Strings() const {
    std::vector<std::string> out;
    for (const Text& t : texts) out.push_back(t.text);
    return out;
  }
  // The polylines drawn with a pen of the style and colour.
  std::vector<Shape> LinesOf(UINT style, COLORREF colour) const {
    std::vector<Shape> out;
    for (const Shape& s : polylines)
      if (s.penStyle == style && s.penColour == colour) out.push_back(s);
    return out;
  }
};

namespace detail {

struct Reader {
  Recording out;
  UINT align = 0;
  std::map<DWORD, LOGPEN> pens;  // object slot -> pen
  LOGPEN pen{PS_SOLID, {0, 0}, 0};
};

inline int32_t I32(const BYTE* p, size_t at) {
  int32_t v;
  memcpy(&v, p + at, 4);
  return v;
}

inline Shape Poly16(const BYTE* p, const Reader& r) {
  Shape s{{}, r.pen.lopnStyle, r.pen.lopnColor};
  const int n = I32(p, 24);
  for (int k = 0; k < n; ++k) {
    int16_t xy[2];
    memcpy(xy, p + 28 + 4 * k, 4);
    s.points.push_back(POINT{xy[0], xy[1]});
  }
  return s;
}

// Takes one record of the recording into what the reader has seen.
inline void Read(Reader& r, uint32_t type, const BYTE* p) {
  switch (type) {
    case EMR_SETTEXTALIGN: r.align = static_cast<UINT>(I32(p, 8)); break;
    case EMR_CREATEPEN:
      r.pens[static_cast<DWORD>(I32(p, 8))] =
          LOGPEN{static_cast<UINT>(I32(p, 12)), {I32(p, 16), 0}, static_cast<COLORREF>(I32(p, 24))};
      break;
    case EMR_SELECTOBJECT: {
      const DWORD slot = static_cast<DWORD>(I32(p, 8));
      const auto pen = r.pens.find(slot);
      if (pen != r.pens.end()) r.pen = pen->second;
      else if (slot == (0x80000000u | NULL_PEN)) r.pen = LOGPEN{PS_NULL, {0, 0}, 0};
      else if (slot == (0x80000000u | BLACK_PEN)) r.pen = LOGPEN{PS_SOLID, {0, 0}, 0};
      break;
    }
    case EMR_POLYLINE16:
      r.out.polylines.push_back(Poly16(p, r));
      ++r.out.shapes;
      break;
    case EMR_POLYGON16:
      r.out.polygons.push_back(Poly16(p, r));
      ++r.out.shapes;
      break;
    case EMR_LINETO:
    case EMR_ELLIPSE:
    case EMR_RECTANGLE:
    case EMR_ARC:
    case EMR_CHORD:
    case EMR_PIE:
    case EMR_POLYPOLYGON16:
    case EMR_POLYBEZIER: ++r.out.shapes; break;
    case EMR_EXTTEXTOUTA:
      r.out.texts.push_back({I32(p, 36), I32(p, 40),
                             std::string(reinterpret_cast<const char*>(p) + I32(p, 48), I32(p, 44)), r.align});
      break;
    default: break;
  }
}

}  // namespace detail

// Runs draw on an enhanced-metafile context and reads back what it drew.
inline Recording Record(const std::function<void(HDC)>& draw) {
  detail::Reader reader;
  zeftest::VisitRecords(draw, [&](uint32_t type, const BYTE* record) { detail::Read(reader, type, record); });
  return reader.out;
}

// An interface object whose current room is emptied and sized (metres) for the test.
class RoomScene {
public:
  RoomScene(double length, double width, double height) {
    room_ = bl_->Project->GetCurrentRoom();
    room_->SupDevices.DisposeAll();
    room_->Obstacles.DisposeAll();
    room_->SetCurrentPart(nullptr);
    room_->SplitX = room_->SplitY = 0;
    Size(length, width, height);
  }
  void Size(double length, double width, double height) {
    room_->Size[0] = length * 1000;
    room_->Size[1] = width * 1000;
    room_->Size[2] = height * 1000;
  }
  // A supply device of the product at (x, y, z) mm; its kind and model can be set afterwards.
  DB_SupDevice* Device(const char* code, double x, double y, double z) {
    auto* d = dynamic_cast<DB_SupDevice*>(room_->CreatePart(TYPEID_SUPDEVICE, 0, code));
    if (d) d->Cs.SetOrigin(POINT3D(x, y, z));
    return d;
  }
  DB_Obstacle* Obstacle(double x, double y, double z, double sx, double sy, double sz) {
    auto* o = dynamic_cast<DB_Obstacle*>(room_->CreatePart(TYPEID_OBSTACLE, 0, "obstacle"));
    if (!o) return nullptr;
    o->Cs.SetOrigin(POINT3D(x, y, z));
    o->Size[0] = sx, o->Size[1] = sy, o->Size[2] = sz;
    return o;
  }
  C_BLDll2* bl() const { return bl_.get(); }
  DB_Room* room() const { return room_; }

private:
  bltest::Instance bl_;
  DB_Room* room_ = nullptr;
};

// A drawing object of the business logic's kind in the back end, with the hooks and the
// interface object as its custom pointer, looking along direction (up: the default normal, or
// (0, 1, 0) for a plan) at a device rectangle of width x height pixels.
class Drawing {
public:
  Drawing(C_BLDll2* bl, DR_MODE mode, const double direction[3], int width, int height)
      : draw_(ZFW, mode, DR_COLORS_STANDARD) {
    draw_.SetCustomPointer(static_cast<C_BLDll*>(bl));
    BL_SetDrawHooks(draw_);
    draw_.SetClipping(false, nullptr, nullptr);
    draw_.SetOrthoView();
    const double eye[3] = {0, 0, 0}, plan[3] = {0, 1, 0};
    draw_.SetViewpoint(eye, direction, direction[2] != 0 ? plan : nullptr);
    const double lo[3] = {0, 0, 0}, hi[3] = {static_cast<double>(width), static_cast<double>(height), 0};
    draw_.SetDevice(lo, hi, 1);
    draw_.SetScale(1);
  }
  PDraw& operator*() { return draw_; }
  PDraw* operator->() { return &draw_; }

private:
  PDraw draw_;
};

}  // namespace objectstest
