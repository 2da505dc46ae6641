// The three-dimensional selection of dimensions: a dimension stays in the run when it lies on
// the face of its part that looks at the viewer and its ends are not hidden by the boxes of the
// other objects. A hidden rectangular dimension gives way to simple dimensions along its
// visible edges. The world ends of every dimension kept are stored on it.
#include <algorithm>

#include "PDraw.h"
#include "PDraw/Dim-private.h"

namespace {

// The face of a box that a snap type 18..23 puts its point on.
int SnapFace(int snap) {
  // The table follows the order of the snap codes: the first gives -z, the third +x. The index is
  // not checked, so the caller must have tested the range first, as dimSnapPointWCS does.
  static const int kFaces[6] = {DR_FACE_NZ, DR_FACE_NY, DR_FACE_PX, DR_FACE_NX, DR_FACE_PY, DR_FACE_PZ};
  return kFaces[snap - DR_SNAP_FACE_NZ];
}

// The world system of the object (through its parent's): false when one of them has none.
bool ObjectWorld(PDraw& d, long h, Cgm_coordsystem* cs) {
  double m[4][4];
  if (!d.GetCSAtt(h, DRATT_CS, m)) return false;
  *cs = Cgm_coordsystem(m);
  // A parent of 0 means none, and only one level is climbed. The parent's matrix stands on the
  // left because the object's own system is relative to it. On a false return cs may already hold
  // the object's own system alone, so callers must not use it.
  if (const long parent = d.GetIntAtt(h, DRATT_PARENT)) {
    double pm[4][4];
    if (!d.GetCSAtt(parent, DRATT_CS, pm)) return false;
    *cs = Cgm_coordsystem(pm) * *cs;
  }
  return true;
}

}  // namespace

int PDraw::DimCheckFace(Pvector<long, 32>* objects, long dim, DR_DIMENSIONTYPE, DRSNAPPOINT_TYPE snap1,
                        DRSNAPPOINT_TYPE snap2, int part1, int part2) {
  // GetFace names a face only when a component of the unit direction passes 0.999, about 2.5
  // degrees off an axis; a more oblique view gives DR_FACE_NONE and drops the dimension. Looking
  // along (0, 1, 0) gives +y, so the face shown is -y.
  const int shown = OppositeFace(static_cast<DR_FACE>(GetFace(view.viewDirection.data())));
  if (shown == DR_FACE_NONE) return 0;
  const int face = GetIntAtt(dim, DR_DIMATT_FACE);
  // With a free world point or two different parts there is no single part system to judge in, so
  // the stored face is compared as a world face.
  if (snap1 == DR_SNAP_WCSPOINT || snap2 == DR_SNAP_WCSPOINT || part1 != part2) return face == shown ? 1 : 0;
  const int index = DimFindObjIndexWithHPart(objects, part1);
  if (index < 0) {
    DimError(PDRAW_SRC_DIM3D, __LINE__, "CheckFace()", "hPart", part1);
    return 0;
  }
  const long h = (*objects)[index];
  double m[4][4];
  // An object without a system of its own drops the dimension without a report; the report below
  // is left for a parent that has none.
  if (!GetCSAtt(h, DRATT_CS, m)) return 0;
  Cgm_coordsystem cs;
  if (!ObjectWorld(*this, h, &cs)) {
    DimError(PDRAW_SRC_DIM3D, __LINE__, "CalculateWCSPositionOfSnapPoint", "number", DRATT_CS);
    return 0;
  }
  Cgm_vector local;
  // The stored face belongs to the part's own box, so the view direction is taken into the part's
  // system first. If the part's x axis lies along world y, a view along (0, 1, 0) becomes (1, 0,
  // 0) and the dimension must lie on the part's -x face.
  gm_vector_trans_to_cs(&view.viewDirection, &cs, &local);
  return face == OppositeFace(static_cast<DR_FACE>(GetFace(local.data()))) ? 1 : 0;
}

// Returns 0 on every path, so the result tells nothing about success. On an early return out is
// not written, which is why the caller must fill it beforehand.
int PDraw::dimSnapPointWCS(long dim, int snap, int part, int pointAttribute, Pvector<long, 32>* objects,
                           double out[3]) {
  Cgm_coordsystem cs;
  Cgm_point s;
  if (part != 0) {
    const int index = DimFindObjIndexWithHPart(objects, part);
    if (index < 0) {
      DimError(PDRAW_SRC_DIM3D, __LINE__, "CalculateWCSPositionOfSnapPoint", "number", part);
      return 0;
    }
    const long h = (*objects)[index];
    if (!ObjectWorld(*this, h, &cs)) {
      DimError(PDRAW_SRC_DIM3D, __LINE__, "CalculateWCSPositionOfSnapPoint", "number", DRATT_CS);
      return 0;
    }
    if (!DimGeometry(*this, h, s.data())) {
      DimError(PDRAW_SRC_DIM3D, __LINE__, "CalculateWCSPositionOfSnapPoint", "number", DRATT_GEOMETRY);
      return 0;
    }
    const int type = GetIntAtt(h, DRATT_OBJTYPE);
    // These types store a radius as their second value, so the box around them is twice that in y
    // and z: (500, 50) becomes (500, 100, 100).
    if (type == DROBJ_TUBE || type == DROBJ_ROUNDCONNECTION) s = Cgm_point(s.x, 2 * s.y, 2 * s.y);
  }
  short count = 0;
  Cgm_point p;
  DimGetPoint(*this, dim, pointAttribute, p.data(), &count);
  if (part == 0 && snap != DR_SNAP_WCSPOINT) p = Cgm_point();
  const bool hasPoint = count == 3;
  if (part == 0) {
    if (snap == DR_SNAP_WCSPOINT && !hasPoint)
      DimWarning(PDRAW_SRC_DIM3D, __LINE__, "Dr_3DAutoSelectDimensions", "attid", DR_DIMATT_POINT1);
  } else if (snap >= DR_SNAP_CORNER1 && snap <= DR_SNAP_CORNER8) {
    const int k = snap - 1;
    // Corners 1..4 lie on the low z side, 5..8 on the high one, each going round counter-clockwise.
    static const int kSigns[8][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}, {-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    // The box is centred on the object's origin. With sizes (400, 200, 100), corner 7 has k = 6
    // and signs (1, 1) on the high side, which gives (200, 100, 50).
    const Cgm_point corner(kSigns[k][0] * s.x / 2, kSigns[k][1] * s.y / 2, (k < 4 ? -1 : 1) * s.z / 2);
    gm_point_trans_from_cs(&corner, &cs, &p);
  } else if (snap == DR_SNAP_WCSPOINT) {
    if (!hasPoint) DimWarning(PDRAW_SRC_DIM3D, __LINE__, "Dr_3DAutoSelectDimensions", "attid", DR_DIMATT_POINT1);
  } else if (snap == DR_SNAP_ECSPOINT) {
    if (!hasPoint) DimWarning(PDRAW_SRC_DIM3D, __LINE__, "Dr_3DAutoSelectDimensions", "attid", DR_DIMATT_POINT1);
    const Cgm_point local = p;
    gm_point_trans_from_cs(&local, &cs, &p);
  } else if (snap >= DR_SNAP_FACE_NZ && snap <= DR_SNAP_FACE_PZ) {
    if (!hasPoint) DimWarning(PDRAW_SRC_DIM3D, __LINE__, "Dr_3DAutoSelectDimensions", "attid", DR_DIMATT_POINT1);
    double fm[4][4];
    // The stored point is relative to the centre of the face, so it goes from face to box and then
    // from box to world. On the +x face of a box 400 long, (10, 20, 0) becomes (200, 10, 20) in
    // the box.
    GetFaceCS(SnapFace(snap), s.data(), 0.0, fm, nullptr);
    const Cgm_coordsystem faceCs(fm);
    Cgm_point onBox;
    gm_point_trans_from_cs(&p, &faceCs, &onBox);
    gm_point_trans_from_cs(&onBox, &cs, &p);
  } else {
    DimWarning(PDRAW_SRC_DIM3D, __LINE__, "CalculateWCSPositionOfSnapPoint()", "typeid", snap);
  }
  out[0] = p.x, out[1] = p.y, out[2] = p.z;
  return 0;
}

int PDraw::dimIsVisible(long dim, Pvector<long, 32>* objects) {
  const auto kind = static_cast<DR_DIMENSIONTYPE>(GetIntAtt(dim, DR_DIMATT_KIND));
  const auto snap1 = static_cast<DRSNAPPOINT_TYPE>(GetIntAtt(dim, DR_DIMATT_SNAP1));
  const auto snap2 = static_cast<DRSNAPPOINT_TYPE>(GetIntAtt(dim, DR_DIMATT_SNAP2));
  const int part1 = GetIntAtt(dim, DR_DIMATT_PART1), part2 = GetIntAtt(dim, DR_DIMATT_PART2);
  if (DimCheckFace(objects, dim, kind, snap1, snap2, part1, part2) == 0) return 0;
  // An end whose position cannot be computed stays at the origin.
  double p1[3] = {0, 0, 0}, p2[3] = {0, 0, 0};
  dimSnapPointWCS(dim, snap1, part1, DR_DIMATT_POINT1, objects, p1);
  dimSnapPointWCS(dim, snap2, part2, DR_DIMATT_POINT2, objects, p2);
  // Sorting each axis by itself makes p1 the low and p2 the high corner of the box they span: (0,
  // 100, 0) and (50, 0, 0) become (0, 0, 0) and (50, 100, 0). The inward shifts below rely on this
  // order.
  for (int i = 0; i < 3; ++i)
    if (p1[i] > p2[i]) std::swap(p1[i], p2[i]);
  DimSetPoint(*this, dim, DR_DIMATT_WCS1, p1);
  DimSetPoint(*this, dim, DR_DIMATT_WCS2, p2);

  // Every return from here on must pass ReleaseVisibilityCheck first, the early one for a bad
  // rectangle included.
  InitVisibilityCheck(part1, part2);
  auto visible = [&](const double p[3]) { return GetWCSPointVisibility(p) != 2; };
  int result = 0;
  if (kind == DR_DIM_SIMPLE || kind == DR_DIM_FIXEDLINE) {
    double a[3], b[3];
    for (int i = 0; i < 3; ++i) {
      // Both ends are tested 1.0 inside the dimension, and only along axes where they differ: 0 to
      // 300 is tested at 1 and 299. The stretch between them is not looked at.
      const bool differ = p1[i] != p2[i];
      a[i] = differ ? p1[i] + 1.0 : p1[i];
      b[i] = differ ? p2[i] - 1.0 : p2[i];
    }
    result = visible(a) && visible(b) ? 1 : 0;
  } else {
    // The rectangle lies in the plane of the first axis on which both corners agree exactly; the
    // other two axes, in rising order, become a and b.
    int axis = -1;
    for (int i = 0; i < 3 && axis < 0; ++i)
      if (p1[i] == p2[i]) axis = i;
    if (axis < 0) {
      DimWarning(PDRAW_SRC_DIM3D, __LINE__, "DimensionIsVisible()", "attid", static_cast<int>(dim));
      ReleaseVisibilityCheck();
      return 0;
    }
    const int a = axis == 0 ? 1 : 0, b = axis == 2 ? 1 : 2;
    // The corners c1..c4 in (a, b) and the inner corners moved 1.0 into the rectangle.
    const double lo[2] = {p1[a], p1[b]}, hi[2] = {p2[a], p2[b]};
    // Neighbouring entries differ in one coordinate only, so entry k and the next one always bound
    // an edge. The edge loop below depends on this order.
    const int pick[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    double corner[4][3], inner[4][3];
    bool seen[4];
    for (int k = 0; k < 4; ++k) {
      for (double* c : {corner[k], inner[k]}) c[axis] = p1[axis];
      corner[k][a] = pick[k][0] ? hi[0] : lo[0];
      corner[k][b] = pick[k][1] ? hi[1] : lo[1];
      inner[k][a] = pick[k][0] ? hi[0] - 1.0 : lo[0] + 1.0;
      inner[k][b] = pick[k][1] ? hi[1] - 1.0 : lo[1] + 1.0;
      seen[k] = visible(inner[k]);
    }
    result = seen[0] && seen[1] && seen[2] && seen[3] ? 1 : 0;
    if (!result) {
      // The visible edges become simple dimensions: c1-c2 and c3-c4 run along a, c2-c3 and c4-c1
      // along b.
      const int shown = OppositeFace(static_cast<DR_FACE>(GetFace(view.viewDirection.data())));
      const int group = GetIntAtt(dim, DR_DIMATT_GROUP);
      const long style = GetIntAtt(dim, DR_DIMATT_STYLE);
      const bool noHorizontal = GetIntAtt(dim, DR_DIMATT_NOHORIZONTAL) != 0;
      const bool noVertical = GetIntAtt(dim, DR_DIMATT_NOVERTICAL) != 0;
      for (int k = 0; k < 4; ++k) {
        const int n = (k + 1) % 4;
        // An edge survives only when both its ends are seen. With only c1 hidden, c2-c3 and c3-c4
        // are kept.
        if (!seen[k] || !seen[n]) continue;
        if ((k % 2 == 0) ? noHorizontal : noVertical) continue;
        const long h = DimInsertSimpleDimension(DR_SNAP_WCSPOINT, 0, corner[k], DR_SNAP_WCSPOINT, 0, corner[n],
                                                static_cast<DR_FACE>(shown), group, nullptr, style);
        // The caller took its list of dimensions before the loop, so the new ones are not examined
        // in this run and get their world ends here.
        DimSetPoint(*this, h, DR_DIMATT_WCS1, corner[k]);
        DimSetPoint(*this, h, DR_DIMATT_WCS2, corner[n]);
      }
    }
  }
  ReleaseVisibilityCheck();
  return result;
}

int PDraw::Dim3DAutoSelectDimensions(CDimensionsSettings*) {
  Pvector<long, 32> objects, dims;
  GetObjList(objects);
  DimGetDimensionsWithProceedFlag(&dims);
  for (int k = 0; k < dims.Count(); ++k) {
    if (dimIsVisible(dims[k], &objects) == 1) {
      SetIntAtt(dims[k], DR_DIMATT_PROCEED, 1);
    } else {
      // The world ends go too, because dimIsVisible stores them before it knows whether the
      // dimension is hidden.
      DeleteAtt(dims[k], DR_DIMATT_PROCEED);
      DeleteAtt(dims[k], DR_DIMATT_WCS1);
      DeleteAtt(dims[k], DR_DIMATT_WCS2);
    }
  }
  return 0;
}
