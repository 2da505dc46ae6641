// Hit testing: whether a drawing object shows at a device point or inside a device rectangle, by
// its device extents first and then by its projected geometry (boxes face by face, ducts by
// their silhouette or a ray through the point, flat objects as device polygons). A point test
// can record where the ray meets the object, in face, object, world, viewport and device
// coordinates.
#include <cmath>
#include <cstring>
#include <vector>

#include "PDraw.h"
#include "PDraw/Draw-private.h"

namespace {

// Below this, a device length, the ray's slope along a duct or the leading term of its quadratic
// counts as zero, so no slope or root comes from dividing by almost nothing.
constexpr double kTiny = 1e-6;
constexpr double kRadiansPerDegree = 0.017453292519943278;

using HitTest = PDraw::HITTEST;
using Record = PDraw::INTERSECTIONPOINT;

// The object's origin and unit axes on the device (axes scaled by the view, depth kept).
struct DeviceFrame {
  Cgm_point o;
  Cgm_vector x, y, z;
};

DeviceFrame objatposCalcEntityDCS(const PDraw& d, const Cgm_coordsystem& ecs) {
  const Cgm_coordsystem m = d.view.wcsToDcs * ecs;
  return {m.Origin(), m.X(), m.Y(), m.Z()};
}

// Takes the first record whose type is still 0; the caller claims it by writing a non-zero type.
// When the table is full it returns null and the point is dropped, so a hit can stand without a
// record. IsObjAtPos frees the slots by clearing the types before a test.
Record* objatposAllocIntersection(HitTest& t) {
  for (Record& r : t.intersections)
    if (r.type == 0) return &r;
  return nullptr;
}

// A record of a point given in the object's own system (type 1000).
void objatposCreateIntersectionPointECS(const PDraw& d, HitTest& t, const Cgm_point& p,
                                        const Cgm_coordsystem& ecsToWcs) {
  Record* r = objatposAllocIntersection(t);
  if (!r) return;
  // 1000 tells a point that belongs to no single face from a face record, which keeps its face
  // number in the same field.
  r->type = 1000;
  r->fcsPoint = Cgm_point();
  r->ecsPoint = p;
  r->wcsPoint = ecsToWcs.Apply(p);
  // The device point is reached through the viewport system instead of by wcsToDcs in one step,
  // because both positions are recorded.
  r->vpcsPoint = d.view.wcsToVpcs.Apply(r->wcsPoint);
  r->dcsPoint = d.view.vpcsToDcs.Apply(r->vpcsPoint);
}

// A record of a point on a face, given in the face's system.
void objatposCreateIntersectionPointFCS(const PDraw& d, HitTest& t, int face, const Cgm_point& p,
                                        const Cgm_coordsystem& fcsToEcs, const Cgm_coordsystem& ecsToWcs) {
  Record* r = objatposAllocIntersection(t);
  if (!r) return;
  r->type = face;
  r->fcsPoint = p;
  r->ecsPoint = fcsToEcs.Apply(p);
  r->wcsPoint = ecsToWcs.Apply(r->ecsPoint);
  r->vpcsPoint = d.view.wcsToVpcs.Apply(r->wcsPoint);
  r->dcsPoint = d.view.vpcsToDcs.Apply(r->vpcsPoint);
}

// The device point p as (a, b, 0) with p = origin + a u + b v (x and y only): false when u and v
// are parallel or null.
bool objatposTrans2DPointToFCS(const gm_point& p, const gm_point& origin, const gm_vector& u, const gm_vector& v,
                       Cgm_point* out) {
  // The flattened u and v become the axes of a frame, and the added z axis (0, 0, 1) keeps that
  // frame invertible as long as u and v span the plane. Callers pass the device images of unit
  // axes, so a and b come out in object units. With origin (100, 100), u = (2, 0), v = (0, -2) and
  // p = (110, 90) the result is (5, 5, 0).
  Cgm_coordsystem frame;
  frame.SetOrigin(Cgm_point(origin.x, origin.y, 0));
  frame.SetX(Cgm_vector(u.x, u.y, 0));
  frame.SetY(Cgm_vector(v.x, v.y, 0));
  frame.SetZ(Cgm_vector(0, 0, 1));
  gm_cs inverse;
  if (gm_cs_inverse(&frame, &inverse) != 0) return false;
  gm_point q{p.x, p.y, 0};
  gm_point_trans_from_cs(&q, &inverse, out);
  return true;
}

bool PointInside(const gm_point& p, const Cgm_point* polygon, int count) {
  return gm_poly_point_inside_xy(&p, polygon, count) != 0;
}

// Tries the four rectangle corners against the polygon. A polygon that lies wholly within the
// rectangle contains none of them; mode 1 covers that case by testing the extents with
// objatposAllInside first.
bool objatposRectPartiallyInsidePolygon(const RECT& r, const Cgm_point* polygon, int count) {
  const gm_point corners[4] = {{double(r.left), double(r.top), 0},
                               {double(r.left), double(r.bottom), 0},
                               {double(r.right), double(r.top), 0},
                               {double(r.right), double(r.bottom), 0}};
  for (const gm_point& c : corners)
    if (PointInside(c, polygon, count)) return true;
  return false;
}

// The bounds may come in either order, since a segment can run up or down, left or right.
bool Between(double v, double a, double b) { return v >= std::fmin(a, b) && v <= std::fmax(a, b); }

bool objatposLineCrossesRect(const RECT& r, const gm_point& a, const gm_point& b) {
  const double dx = std::fabs(b.x - a.x), dy = std::fabs(b.y - a.y);
  const double left = r.left, right = r.right, top = r.top, bottom = r.bottom;
  // A segment shrunk to a point has no direction and counts as no crossing.
  if (dx < kTiny && dy < kTiny) return false;
  // Upright and level segments are settled by comparison, because the slope below would divide by
  // zero for the first and the division by the slope would fail for the second. Such a segment
  // also counts when it lies wholly inside the rectangle.
  if (dx < kTiny)
    return left <= a.x && a.x <= right && !(a.y < top && b.y < top) && !(a.y > bottom && b.y > bottom);
  if (dy < kTiny)
    return top <= a.y && a.y <= bottom && !(a.x < left && b.x < left) && !(a.x > right && b.x > right);
  const double m = (b.y - a.y) / (b.x - a.x);
  // Cuts the segment's line with both upright sides, then with both level ones. A cut counts if it
  // lies within the segment and on the side itself. For a rectangle from 0 to 10 both ways and a
  // segment from (-5, 5) to (15, 9), the slope is 0.2 and the cut at x = 0 has y = 6, which is
  // between 5 and 9 and between 0 and 10.
  for (double x : {left, right}) {
    const double y = (x - a.x) * m + a.y;
    if (Between(y, a.y, b.y) && y >= top && y <= bottom) return true;
  }
  for (double y : {top, bottom}) {
    const double x = (y - a.y) / m + a.x;
    if (Between(x, a.x, b.x) && x >= left && x <= right) return true;
  }
  return false;
}

// The modulo joins the last corner to the first, so callers pass the outline without repeating its
// start.
bool objatposRectCrossesPolygon(const RECT& r, const Cgm_point* polygon, int count) {
  for (int k = 0; k < count; ++k)
    if (objatposLineCrossesRect(r, polygon[k], polygon[(k + 1) % count])) return true;
  return false;
}

bool RectTouchesPolygon(const RECT& r, const Cgm_point* polygon, int count) {
  return objatposRectPartiallyInsidePolygon(r, polygon, count) || objatposRectCrossesPolygon(r, polygon, count);
}

// For modes 3 and 4 IsObjAtPos has made the rectangle one unit wide with the picked position at
// its top left, so that corner is the point.
gm_point PickPoint(const HitTest& t) { return gm_point{double(t.rect.left), double(t.rect.top), 0}; }

// The box test, face by face.
bool objatposInsideCube(PDraw& d, HitTest& t, long h) {
  double m[4][4], size[3];
  if (!d.GetCSAtt(h, DRATT_CS, m) || !d.GetPointAtt(h, DRATT_GEOMETRY, size)) return false;
  const Cgm_coordsystem ecs(m);
  // The frame's axes are images of unit axes, so the half sizes below stay in object units and the
  // products land in device units.
  const DeviceFrame f = objatposCalcEntityDCS(d, ecs);
  const double hx = size[0] / 2, hy = size[1] / 2, hz = size[2] / 2;
  // A face is its device centre and two edge directions with their half sizes. The table runs +x,
  // -x, +y, -y, +z, -z, and index plus one is the face number given to GetFaceCS and stored in the
  // record, so the order must not change.
  struct Face {
    Cgm_point c;
    Cgm_vector u;
    double hu;
    Cgm_vector v;
    double hv;
  } faces[6] = {
      {f.o + hx * f.x, f.y, hy, f.z, hz},      {f.o + (-hx) * f.x, f.y, hy, f.z, hz},
      {f.o + hy * f.y, f.x, hx, f.z, hz},      {f.o + (-hy) * f.y, f.x, hx, f.z, hz},
      {f.o + hz * f.z, f.x, hx, f.y, hy},      {f.o + (-hz) * f.z, f.x, hx, f.y, hy},
  };
  bool hit = false;
  for (int k = 0; k < 6; ++k) {
    const Face& face = faces[k];
    const Cgm_point du = face.hu * face.u, dv = face.hv * face.v;
    // The corners go round the face. In another order the edge test would follow the diagonals
    // instead of the outline.
    const Cgm_point quad[4] = {face.c + (-1.0) * du + (-1.0) * dv, face.c + du + (-1.0) * dv, face.c + du + dv,
                               face.c + (-1.0) * du + dv};
    // For a rectangle the first face touched settles the answer. The point modes go on through the
    // other faces, because a point within the outline normally lies on a near and a far face and
    // both are to be recorded.
    if (t.mode == 1) {
      if (RectTouchesPolygon(t.rect, quad, 4)) return true;
      continue;
    }
    const gm_point p = PickPoint(t);
    if (!PointInside(p, quad, 4)) continue;
    // Set before the record is attempted, so an edge-on face that cannot be inverted or a full
    // table does not undo the hit.
    hit = true;
    Cgm_point fcs;
    if (t.collectIntersections && objatposTrans2DPointToFCS(p, face.c, face.u, face.v, &fcs)) {
      double faceCS[4][4];
      d.GetFaceCS(k + 1, size, 0, faceCS, nullptr);
      objatposCreateIntersectionPointFCS(d, t, k + 1, fcs, Cgm_coordsystem(faceCS), ecs);
    }
  }
  return hit;
}

// The duct test: its device silhouette (mode 1) or the ray through the point (modes 3, 4).
bool objatposInsideTube(PDraw& d, HitTest& t, long h) {
  double m[4][4];
  int length = 0;
  const double* geometry = static_cast<const double*>(d.GetAtt(h, DRATT_GEOMETRY, &length));
  // The geometry must hold at least two doubles, the length and the radius; the duct runs along
  // its own x axis, centred on its origin.
  if (!d.GetCSAtt(h, DRATT_CS, m) || !geometry || length < 16) return false;
  const double l = geometry[0] / 2, r = geometry[1];
  const Cgm_coordsystem ecs(m);
  const Cgm_coordsystem device = d.view.wcsToDcs * ecs;
  if (t.mode == 1) {
    Cgm_point o = device.Origin();
    o.z = 0;
    Cgm_vector a = device.X();
    Cgm_point e1 = o + (-l) * a, e2 = o + l * a;
    e1.z = e2.z = 0;
    // The length is taken while a still has its depth. Once z is cleared, a tilted axis is
    // foreshortened, and a width based on it would shrink with the tilt.
    const double s = a.Length();
    a.z = 0;
    // Seen end on, the axis projects to almost nothing and gives no direction for the sideways
    // vector e, so the duct's y axis stands in for it.
    if (a.Length() < kTiny) a = device.Y();
    a = Cgm_vector(r * a.x, r * a.y, 0);
    const Cgm_vector u = (-1.0) * a;
    Cgm_vector e(a.y, -a.x, 0);
    e.SetLength(r * s);
    const Cgm_vector w = (-1.0) * e;
    Cgm_point outline[14];
    // Seven points go round each end in steps of 30 degrees: -90 to 90 about e1, then 90 to 270
    // about e2. The cosine term points away from the duct's middle at both ends. The first half
    // stops at e1 - e and the second starts at e2 - e, so the points form one closed outline with
    // straight sides.
    for (int i = 0; i < 14; ++i) {
      const double angle = (i < 7 ? -90 + 30 * i : 90 + 30 * (i - 7)) * kRadiansPerDegree;
      outline[i] = (i < 7 ? e1 : e2) + std::cos(angle) * u + std::sin(angle) * w;
    }
    return RectTouchesPolygon(t.rect, outline, 14);
  }
  // The picked point and the viewing direction are brought into the duct's own system, where the
  // wall is simply y² + z² = r² and the ends are x = -l and x = l.
  const Cgm_coordsystem toTube = device.Inverse();
  const Cgm_point q = toTube.Apply(PickPoint(t));
  const Cgm_vector dir = Cgm_vector(0, 0, 1).TransformedBy(toTube);
  bool hit = false;
  // Putting q + k dir into the wall's equation gives A k² + B k + K = 0. With r = 1, q = (0, 0.6,
  // 0) and dir = (0, 0, 1), A is 1, B is 0, K is -0.64 and D is 2.56, so k is 0.8 and -0.8: the
  // two sides of the wall.
  const double A = dir.y * dir.y + dir.z * dir.z, B = 2 * q.y * dir.y + 2 * q.z * dir.z;
  const double K = q.y * q.y + q.z * q.z - r * r, D = B * B - 4 * A * K;
  // A near zero means the ray runs along the duct and can meet just the caps; a negative D means
  // it passes beside the wall. A ray that grazes the wall has D = 0 and yields the same point
  // twice.
  if (std::fabs(A) > kTiny && D >= 0) {
    for (double sign : {1.0, -1.0}) {
      const double k = (-B + sign * std::sqrt(D)) / (2 * A);
      const Cgm_point p = q + k * dir;
      // The equation describes an endless cylinder, so roots beyond the two ends are dropped.
      if (p.x < -l || p.x > l) continue;
      hit = true;
      objatposCreateIntersectionPointECS(d, t, p, ecs);
    }
  }
  // A ray square to the axis never reaches a cap plane, and the division below needs a non-zero
  // dir.x. A ray that enters through the wall and leaves through a cap gives one record from each
  // part.
  if (std::fabs(dir.x) > kTiny) {
    for (double end : {-l, l}) {
      const Cgm_point p = q + ((end - q.x) / dir.x) * dir;
      if (p.y * p.y + p.z * p.z > r * r) continue;
      hit = true;
      // The cap's face system: origin at its centre, x and y along the duct's y and z.
      Cgm_coordsystem cap;
      cap.SetOrigin(Cgm_point(end, 0, 0));
      cap.SetZ(Cgm_vector(end < 0 ? -1.0 : 1.0, 0, 0));
      cap.SetX(Cgm_vector(0, 1, 0));
      cap.SetY(Cgm_vector(0, 0, 1));
      // In the cap's system the point is (p.y, p.z, 0), which the cap frame maps back to (end,
      // p.y, p.z).
      objatposCreateIntersectionPointFCS(d, t, end < 0 ? DR_FACE_NX : DR_FACE_PX, Cgm_point(p.y, p.z, 0), cap, ecs);
    }
  }
  return hit;
}

// A flat object: its corners in its own x-y plane as a device polygon.
bool objatposInside2DPolygon(PDraw& d, HitTest& t, const Cgm_coordsystem& ecs, const std::vector<Cgm_point>& corners) {
  const DeviceFrame f = objatposCalcEntityDCS(d, ecs);
  Cgm_coordsystem frame;
  frame.SetOrigin(f.o);
  frame.SetX(f.x);
  frame.SetY(f.y);
  frame.SetZ(f.z);
  std::vector<Cgm_point> device;
  for (const Cgm_point& c : corners) device.push_back(frame.Apply(c));
  const int n = static_cast<int>(device.size());
  // An object without corners touches no rectangle, so the count is checked before the corner data
  // is used.
  if (t.mode == 1) return n > 0 && RectTouchesPolygon(t.rect, device.data(), n);
  const gm_point p = PickPoint(t);
  if (!PointInside(p, device.data(), n)) return false;
  Cgm_point fcs;
  if (t.collectIntersections && objatposTrans2DPointToFCS(p, f.o, f.x, f.y, &fcs)) {
    // The object's plane is its face +Z of no size: the face system is its own.
    objatposCreateIntersectionPointFCS(d, t, DR_FACE_PZ, fcs, Cgm_coordsystem(), ecs);
  }
  return true;
}

// The corners of a rectangle, triangle or polygon in its own xy plane, put to the planar test.
bool InsidePlanar(PDraw& d, HitTest& t, long h, int type) {
  double m[4][4];
  int length = 0;
  const double* g = static_cast<const double*>(d.GetAtt(h, DRATT_GEOMETRY, &length));
  if (!d.GetCSAtt(h, DRATT_CS, m) || !g) return false;
  std::vector<Cgm_point> corners;
  if (type == DROBJ_RECTANGLE) {
    if (length < 16) return false;
    const double w = g[0] / 2, hh = g[1] / 2;
    corners = {{-w, -hh, 0}, {-w, hh, 0}, {w, hh, 0}, {w, -hh, 0}};
  } else {
    // A polygon's corner count follows from its size at 16 bytes per x, y pair; the integer
    // division ignores a remainder, so 40 bytes give two corners. The check below therefore
    // matters for a triangle, which needs 48 bytes.
    const int pairs = type == DROBJ_TRIANGLE ? 3 : length / 16;
    if (length < pairs * 16) return false;
    for (int k = 0; k < pairs; ++k) corners.emplace_back(g[2 * k], g[2 * k + 1], 0);
  }
  return objatposInside2DPolygon(d, t, Cgm_coordsystem(m), corners);
}

bool objatposInsideRectangle(PDraw& d, HitTest& t, long h) { return InsidePlanar(d, t, h, DROBJ_RECTANGLE); }
bool objatposInsideTriangle(PDraw& d, HitTest& t, long h) { return InsidePlanar(d, t, h, DROBJ_TRIANGLE); }
bool objatposInsidePolygon(PDraw& d, HitTest& t, long h) { return InsidePlanar(d, t, h, DROBJ_POLYGON); }

// Tested as the plain box, so a point in a corner that the rounding cuts away still counts as a
// hit.
bool objatposInsideRoundedCube(PDraw& d, HitTest& t, long h) { return objatposInsideCube(d, t, h); }
// These kinds are never hit.
bool objatposInsideArrow(PDraw&, HitTest&, long) { return false; }
bool objatposInsideDimension(PDraw&, HitTest&, long) { return false; }
bool objatposInsideRectDuctConn(PDraw&, HitTest&, long) { return false; }
bool objatposInsideRoundDuctConn(PDraw&, HitTest&, long) { return false; }

// Both extreme corners of the extents must lie in the rectangle; its borders count as inside and
// depth is ignored.
bool objatposAllInside(const HitTest& t, const DR_MINMAXPOINT& dcs) {
  const RECT& r = t.rect;
  return r.left <= dcs.min.x && dcs.min.x <= r.right && r.left <= dcs.max.x && dcs.max.x <= r.right &&
         r.top <= dcs.min.y && dcs.min.y <= r.bottom && r.top <= dcs.max.y && dcs.max.y <= r.bottom;
}

bool objatposPartiallyInside(PDraw& d, HitTest& t, long h) {
  switch (d.GetIntAtt(h, DRATT_OBJTYPE)) {
    case DROBJ_CUBE: return objatposInsideCube(d, t, h);
    case DROBJ_ROUNDEDCUBE: return objatposInsideRoundedCube(d, t, h);
    case DROBJ_TUBE: return objatposInsideTube(d, t, h);
    case DROBJ_RECTANGLE: return objatposInsideRectangle(d, t, h);
    case DROBJ_TRIANGLE: return objatposInsideTriangle(d, t, h);
    case DROBJ_POLYGON: return objatposInsidePolygon(d, t, h);
    case DROBJ_ARROW: return objatposInsideArrow(d, t, h);
    case DROBJ_DIMENSION: return objatposInsideDimension(d, t, h);
    case DROBJ_RECTCONNECTION: return objatposInsideRectDuctConn(d, t, h);
    case DROBJ_ROUNDCONNECTION: return objatposInsideRoundDuctConn(d, t, h);
    default: return false;
  }
}

// The size is checked before the cast, so a missing or too short attribute gives null instead of a
// read past its end.
const DR_MINMAXPOINTS* Extents(PDraw& d, long h) {
  int length = 0;
  const void* value = d.GetAtt(h, DRATT_MINMAX, &length);
  return value && length >= static_cast<int>(sizeof(DR_MINMAXPOINTS)) ? static_cast<const DR_MINMAXPOINTS*>(value)
                                                                       : nullptr;
}

}  // namespace

// Compares squares, which avoids the root; a point on the circle counts as inside, and z is
// ignored.
bool objatposPointInsideCircle(const gm_point& p, const gm_point& c, double r) {
  return (p.x - c.x) * (p.x - c.x) + (p.y - c.y) * (p.y - c.y) <= r * r;
}

bool objatposRectPartiallyInsideCircle(const RECT& r, const gm_point& c, double radius) {
  const double x[2] = {double(r.left), double(r.right)}, y[2] = {double(r.top), double(r.bottom)};
  for (const double cx : x)
    for (const double cy : y)
      if (objatposPointInsideCircle(gm_point{cx, cy, 0}, c, radius)) return true;
  return false;
}

bool objatposRectCrossesCircle(const RECT&, const gm_point&, double) { return false; }

bool PDraw::IsObjAtPos(long handle, RECT rect, int mode) {
  if (handle < 1) return false;
  // Old records must go first, or GetIntersection would mix them with those of this test.
  for (INTERSECTIONPOINT& r : hitTest.intersections) r = INTERSECTIONPOINT();
  const DR_MINMAXPOINTS* mm = Extents(*this, handle);
  if (!mm || !mm->ECS.fIsValid) return false;
  DR_MINMAXPOINT all[3];
  // Refreshing starts at the first stale box in the chain world, view, device, since each is
  // derived from the one before. It runs over the whole drawing, and the totals in all are not
  // used here.
  if (!mm->WCS.fIsValid) MinMaxUpdateAllObjects(true, &all[0], true, &all[1], true, &all[2]);
  else if (!mm->VPCS.fIsValid) MinMaxUpdateAllObjects(false, &all[0], true, &all[1], true, &all[2]);
  else if (!mm->DCS.fIsValid) MinMaxUpdateAllObjects(false, &all[0], false, &all[1], true, &all[2]);
  mm = Extents(*this, handle);
  if (mode == 3 || mode == 4) rect = RECT{rect.left, rect.top, rect.left + 1, rect.top + 1};
  hitTest.mode = mode;
  hitTest.objHandle = static_cast<int32_t>(handle);
  hitTest.collectIntersections = mode == 4;
  // A rectangle dragged from any corner is put in order, as the tests below expect left <= right
  // and top <= bottom: left 50 and right 10 become 10 and 50.
  if (rect.right < rect.left) std::swap(rect.left, rect.right);
  if (rect.bottom < rect.top) std::swap(rect.top, rect.bottom);
  hitTest.rect = rect;
  const DR_MINMAXPOINT& dcs = mm->DCS;
  // Extents that miss the rectangle rule out a hit cheaply, before any geometry is projected.
  if (!(dcs.min.x <= rect.right && rect.left <= dcs.max.x && dcs.min.y <= rect.bottom && rect.top <= dcs.max.y))
    return false;
  // Mode 1 accepts an object inside or touched by the rectangle, mode 2 one whose extents lie
  // wholly inside, and modes 3 and 4 test the single point.
  switch (mode) {
    case 1: return objatposAllInside(hitTest, dcs) || objatposPartiallyInside(*this, hitTest, handle);
    case 2: return objatposAllInside(hitTest, dcs);
    case 3:
    case 4: return objatposPartiallyInside(*this, hitTest, handle);
    default: return false;
  }
}

// Slots are filled from index 0 without gaps, so a caller can count up until this returns false.
// The order is that of the tests, not of depth. Each output may be null; the others receive three
// doubles.
bool PDraw::GetIntersection(int index, int* type, double* fcs, double* ecs, double* wcs, double* vpcs, double* dcs) {
  if (index < 0 || index >= 10 || hitTest.intersections[index].type == 0) return false;
  const INTERSECTIONPOINT& r = hitTest.intersections[index];
  if (type) *type = r.type;
  const std::pair<double*, const Cgm_point*> points[] = {
      {fcs, &r.fcsPoint}, {ecs, &r.ecsPoint}, {wcs, &r.wcsPoint}, {vpcs, &r.vpcsPoint}, {dcs, &r.dcsPoint}};
  for (const auto& [out, p] : points)
    if (out) memcpy(out, p->data(), 3 * sizeof(double));
  return true;
}
