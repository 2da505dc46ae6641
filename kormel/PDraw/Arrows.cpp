// Arrows: flat arrow objects of a length from a point along a direction, drawn with a pen of
// their own and turned so that their flat side faces the viewer as far as their axes allow.
#include <cmath>

#include "PDraw.h"
#include "PDraw/Draw-private.h"

namespace {

// The arrow's outline in unit coordinates: x along the arrow (1 = its length), y across (1 =
// half its width). The head is 0.4 long and as wide as the arrow, the shaft half as wide.
const double kForward[7][3] = {{1, 0, 0},     {0.6, 1, 0},   {0.6, 0.5, 0}, {0, 0.5, 0},
                               {0, -0.5, 0},  {0.6, -0.5, 0}, {0.6, -1, 0}};
const double kReverse[7][3] = {{0, 0, 0},     {0.4, 1, 0},   {0.4, 0.5, 0}, {1, 0.5, 0},
                               {1, -0.5, 0},  {0.4, -0.5, 0}, {0.4, -1, 0}};

// A vector turned into view axes (no origin), its depth component optionally dropped.
Cgm_vector InView(const PDraw& d, const Cgm_vector& v, bool flat) {
  Cgm_vector r = v.TransformedBy(d.view.wcsToVpcs);
  if (flat) r.z = 0;
  return r;
}

}  // namespace

long PDraw::CreateArrowObj(const double point[3], const double direction[3], bool pointsToOrigin, int pen,
                           double length) {
  const long h = CreateObj();
  SetIntAtt(h, DRATT_OBJTYPE, DROBJ_ARROW);
  const Cgm_vector x(direction);
  const Cgm_vector n = x.DefaultNormal();
  Cgm_coordsystem cs;
  cs.SetOrigin(Cgm_point(point));
  cs.SetX(x);
  cs.SetY(n.Cross(x));
  cs.SetZ(n);
  SetCSAtt(h, DRATT_CS, cs.m);
  const double geometry[2] = {length, 0.8 * length};
  SetAtt(h, DRATT_GEOMETRY, geometry, sizeof geometry);
  DR_MINMAXPOINTS extents;
  MinMaxReset(&extents.ECS);
  MinMaxReset(&extents.WCS);
  MinMaxReset(&extents.VPCS);
  MinMaxReset(&extents.DCS);
  const double lo[3] = {0, -0.4 * length, -0.4 * length}, hi[3] = {length, 0.4 * length, 0.4 * length};
  MinMaxPoint(&extents.ECS, lo);
  MinMaxPoint(&extents.ECS, hi);
  SetAtt(h, DRATT_MINMAX, &extents, sizeof extents);
  SetIntAtt(h, DRATT_ARROWREVERSE, pointsToOrigin ? 1 : 0);
  SetIntAtt(h, DRATT_ARROWPEN, pen);
  return h;
}

int PDraw::DrawArrow(long handle) {
  double m[4][4];
  Cgm_coordsystem cs;
  if (GetCSAtt(handle, DRATT_CS, m)) cs = Cgm_coordsystem(m);
  int length = 0;
  const double* geometry = static_cast<const double*>(GetAtt(handle, DRATT_GEOMETRY, &length));
  // Without its length and width an object is no arrow: nothing to draw.
  if (!geometry || length < 16) return 1;
  const double l = geometry[0], h = geometry[1] / 2;
  const bool reverse = GetIntAtt(handle, DRATT_ARROWREVERSE) == 1;
  const int previous = SetPen(GetIntAtt(handle, DRATT_ARROWPEN));
  Cgm_vector x = cs.X(), y = cs.Y(), z = cs.Z();
  const Cgm_vector xv = InView(*this, x, false);
  if (std::fabs(xv.x) < 0.1 && std::fabs(xv.y) < 0.1) {
    SetPen(previous);
    return 1;
  }
  // The arrow's width goes along the cross axis that shows longer on the screen.
  if (InView(*this, z, true).Length() > InView(*this, y, true).Length()) std::swap(y, z);
  x.SetLength(l);
  y.SetLength(h);
  z.SetLength(h);
  cs.SetX(x);
  cs.SetY(y);
  cs.SetZ(z);
  PushCS();
  LoadCS(cs.m);
  const double(*outline)[3] = reverse ? kReverse : kForward;
  if (drawMode == DR_OPENGL) {
    // Unshaded, in the pen's colour, without outline.
    PDrawBackend& gl = DrawBackend(*this);
    gl.SetLighting(*this, false);
    const int edge = SetEdgePen(0);
    const double tip[3] = {outline[0][0], outline[0][1], outline[0][2]};
    DrawTriangle(tip, outline[1], outline[6]);
    DrawFace(outline[5], outline[3]);
    SetEdgePen(edge);
    gl.SetLighting(*this, true);
  } else {
    DrawPolygon(7, outline);
  }
  PopCS();
  SetPen(previous);
  return 0;
}
