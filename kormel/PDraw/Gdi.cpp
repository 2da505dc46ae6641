// The GDI back end: every primitive goes straight onto the device context, projected through the
// current coordinate system and the view's world-to-device transform. Solids are drawn as the
// flat outline the viewer sees in the face plane that faces the eye. The back end draws with the
// pen and brush the pen hooks selected; it selects only the fonts of its texts.
#include <cmath>

#include "PDraw.h"
#include "PDraw/Draw-private.h"
#include "PLib/MemoryTrack.h"

namespace {

constexpr int kLocalPoints = 128;
constexpr int kErrNoBuffer = -23172;
constexpr double kDegreesPerRadian = 57.29577951308238;

// A point of the current coordinate system on the device, cut to whole device units.
POINT Project(PDraw& d, const double p[3]) {
  const Cgm_point device = d.view.wcsToDcs.Apply(d.TopCS().Apply(Cgm_point(p)));
  return POINT{static_cast<LONG>(device.x), static_cast<LONG>(device.y)};
}

// The device points of a polygon or polyline (closed: the first again at the end) drawn by draw;
// a local buffer serves up to 128 points.
template <typename Draw>
int DrawPoints(PDraw& d, int count, const double (*points)[3], bool closed, Draw draw) {
  if (count < 1) return 0;
  const int n = count + (closed ? 1 : 0);
  POINT local[kLocalPoints];
  POINT* device = local;
  if (n > kLocalPoints) {
    device = static_cast<POINT*>(MT_Alloc(static_cast<DWORD>(sizeof(POINT) * n), PDRAW_SRC_HDC, __LINE__));
    if (!device) return kErrNoBuffer;
  }
  for (int k = 0; k < count; ++k) device[k] = Project(d, points[k]);
  if (closed) device[count] = device[0];
  draw(device, n);
  if (device != local) MT_Free(device, PDRAW_SRC_HDC, __LINE__);
  return 0;
}

// The face plane that faces the viewer, its origin at the current origin; the vector v of the
// current axes expressed in that plane.
Cgm_coordsystem ViewerPlane(PDraw& d) {
  double m[4][4];
  d.DimGetDimensionLinesCoordinateSystem(m, DR_FACE_NONE, nullptr, 0.0);
  Cgm_coordsystem plane(m);
  plane.SetOrigin(d.TopCS().Origin());
  return plane;
}

// The axes of the current coordinate system without its origin.
Cgm_coordsystem CurrentAxes(PDraw& d) {
  Cgm_coordsystem axes = d.TopCS();
  axes.SetOrigin(Cgm_point());
  return axes;
}

// A world vector in the axes of a plane (the plane's origin plays no part).
Cgm_vector InPlane(const Cgm_coordsystem& plane, const gm_vector& v) {
  Cgm_vector out;
  gm_vector_trans_to_cs(&v, &plane, &out);
  return out;
}

int dcPolygon(PDraw& d, int n, const double (*points)[3]) {
  return DrawPoints(d, n, points, false, [&](const POINT* p, int count) { ::Polygon(d.hdc, p, count); });
}

int dcPolyline(PDraw& d, int n, const double (*points)[3], bool closed) {
  return DrawPoints(d, n, points, closed, [&](const POINT* p, int count) { ::Polyline(d.hdc, p, count); });
}

int dcCube(PDraw& d, const double* c, const double* size) {
  d.PushCS();
  d.TranslateCS(c);
  const Cgm_vector w = Cgm_vector(size).TransformedBy(CurrentAxes(d));
  const Cgm_coordsystem plane = ViewerPlane(d);
  Cgm_vector s = InPlane(plane, w);
  s = Cgm_vector(std::fabs(s.x), std::fabs(s.y), std::fabs(s.z));
  d.LoadCS(plane.m);
  const double corners[4][3] = {
      {-s.x / 2, -s.y / 2, 0}, {s.x / 2, -s.y / 2, 0}, {s.x / 2, s.y / 2, 0}, {-s.x / 2, s.y / 2, 0}};
  d.DrawPolygon(4, corners);
  d.PopCS();
  return 0;
}

// A duct section from p along v (half: cut along its axis); args: length, the two radii across
// the duct, start and end angle of its end's arc.
int TubeSection(PDraw& d, bool half, const double* p, const double* v, const double* args) {
  const double length = args[0], r1 = args[1], r2 = args[2], start = args[3], end = args[4];
  d.PushCS();
  d.TranslateCS(p);
  const Cgm_coordsystem axes = CurrentAxes(d);
  const Cgm_vector a = Cgm_vector(v).TransformedBy(axes);
  Cgm_vector box;
  if (v[0] != 0) box = Cgm_vector(length, 2 * r2, 2 * r1);
  else if (v[1] != 0) box = Cgm_vector(2 * r1, length, 2 * r2);
  else box = Cgm_vector(2 * r1, 2 * r2, length);
  const Cgm_coordsystem plane = ViewerPlane(d);
  Cgm_vector s = InPlane(plane, box.TransformedBy(axes));
  s = Cgm_vector(std::fabs(s.x), std::fabs(s.y), std::fabs(s.z));
  const Cgm_vector inPlane = InPlane(plane, a);
  d.LoadCS(plane.m);
  if (inPlane.z == 0) {
    // The axis lies in the picture plane: a rectangle from the start along the axis.
    const double centre[3] = {inPlane.x * length / 2, inPlane.y * length / 2, 0};
    d.DrawCube(centre, s.data());
  } else if (!half) {
    const double centre[3] = {0, 0, 0};
    d.DrawFilledArc(centre, s.x / 2, s.y / 2, start, end);
  } else {
    // The half section's arc is centred on the middle of one side of its outline.
    const Cgm_vector u = InPlane(axes, Cgm_vector(1, 0, 0));
    const Cgm_vector b = InPlane(plane, u);
    const double centre[3] = {-b.x * s.x / 2, b.y * s.y / 2, 0};
    d.DrawFilledArc(centre, b.x != 0 ? s.x : s.x / 2, b.y != 0 ? s.y : s.y / 2, start, end);
  }
  d.PopCS();
  return 0;
}

int dcTubeArc(PDraw& d, const double* p, const double* v, const double* args) {
  return TubeSection(d, false, p, v, args);
}

int dcHalfTubeArc(PDraw& d, const double* p, const double* v, const double* args) {
  return TubeSection(d, true, p, v, args);
}

int dcTube(PDraw& d, const double* p, const double* axis, double length, double radius) {
  const double args[5] = {length, radius, radius, 0, 360};
  return dcTubeArc(d, p, axis, args);
}

// The GDI back end: each primitive drawn at once into the device context.
class GdiBackend : public PDrawBackend {
 public:
  int Polygon(PDraw& d, int n, const double (*points)[3]) override { return dcPolygon(d, n, points); }
  int Polyline(PDraw& d, int n, const double (*points)[3], bool closed) override {
    return dcPolyline(d, n, points, closed);
  }
  void Text(PDraw& d, const double world[3], const char* text) override { dcText(d, world, text); }
  int Cube(PDraw& d, const double* c, const double* size) override { return dcCube(d, c, size); }
  int Tube(PDraw& d, const double* p, const double* axis, double length, double radius, bool) override {
    return dcTube(d, p, axis, length, radius);
  }
  int TubeArc(PDraw& d, bool half, const double* p, const double* v, const double* args, bool) override {
    return half ? dcHalfTubeArc(d, p, v, args) : dcTubeArc(d, p, v, args);
  }
};

}  // namespace

PDrawBackend& GdiDrawBackend() {
  static GdiBackend backend;
  return backend;
}

int dcText(PDraw& d, const double world[3], const char* text) {
  Cgm_vector dir = d.TopCS().X().TransformedBy(d.view.wcsToDcs);
  dir.z = 0;
  dir.Normalize();
  const Cgm_point position = d.view.wcsToDcs.Apply(Cgm_point(world));
  const double h = d.fontHeight * d.view.scale * 1.5;
  const int angle = static_cast<int>(std::atan2(-dir.y, dir.x) * kDegreesPerRadian * 10);
  HFONT font = ::CreateFontA(static_cast<int>(-h), 0, angle, angle, 0, FALSE, FALSE, FALSE, DEFAULT_CHARSET, 0, 0, 0,
                             0, d.fontFace ? d.fontFace : "Arial");
  if (!font) {
    DrawReport(PDRAW_SRC_HDC, __LINE__, "PDraw: Can not create font.");
    return -1;
  }
  HGDIOBJ previous = SelectObject(d.hdc, font);
  SetTextColor(d.hdc, 0);
  SetBkMode(d.hdc, TRANSPARENT);
  SetTextAlign(d.hdc, static_cast<UINT>(d.textAlign));
  const BOOL written = TextOutA(d.hdc, static_cast<int>(position.x), static_cast<int>(position.y), text,
                                static_cast<int>(strlen(text)));
  SelectObject(d.hdc, previous);
  DeleteObject(font);
  if (!written) {
    DrawReport(PDRAW_SRC_HDC, __LINE__, "PDraw: Can not print text.");
    return -1;
  }
  return 0;
}
