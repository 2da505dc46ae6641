// Extents of drawing objects: axis-aligned boxes in the object's own, world, view and device
// coordinates. The ECS box is the object's; the other three are caches derived from it.
#include "PDraw.h"
#include "PDraw/Draw-private.h"

#include <cstring>

namespace {

// The eight corners of a box.
void BoxCorners(const DR_MINMAXPOINT& box, Cgm_point corners[8]) {
  // Bits 0, 1 and 2 of k choose max over min for x, y and z: k = 5 gives (max.x, min.y, max.z).
  for (int k = 0; k < 8; ++k)
    corners[k] = Cgm_point(k & 1 ? box.max.x : box.min.x, k & 2 ? box.max.y : box.min.y, k & 4 ? box.max.z : box.min.z);
}

// A fresh box around the images of the given corners under cs.
void TransformBox(const PDraw& draw, const Cgm_point* corners, int count, const gm_cs& cs, DR_MINMAXPOINT* out) {
  // Without the reset the old box would survive and the new one could only grow around it.
  draw.MinMaxReset(out);
  for (int k = 0; k < count; ++k) {
    Cgm_point p;
    gm_point_trans_from_cs(&corners[k], &cs, &p);
    draw.MinMaxPoint(out, p.data());
  }
}

// A null total means the caller wants no sum. An unset box is skipped because its zero corners
// would pull the total towards the origin.
void Widen(const PDraw& draw, DR_MINMAXPOINT* total, const DR_MINMAXPOINT& box) {
  if (!total || !box.fIsValid) return;
  draw.MinMaxPoint(total, box.min.data());
  draw.MinMaxPoint(total, box.max.data());
}

}  // namespace

// fIsValid = false is what marks a box as empty; the zeros carry no meaning.
int PDraw::MinMaxReset(DR_MINMAXPOINT* mmp) const {
  if (!mmp) return -1;
  mmp->fIsValid = false;
  mmp->min = Cgm_point();
  mmp->max = Cgm_point();
  return 0;
}

int PDraw::MinMaxPoint(DR_MINMAXPOINT* mmp, const double p[3]) const {
  if (!mmp || !p) return -1;
  // The first point becomes both corners. Comparing it with the zeros of an empty box would keep
  // the origin inside: a lone (3, 4, 5) would give a minimum of (0, 0, 0).
  if (!mmp->fIsValid) {
    mmp->fIsValid = true;
    mmp->min = mmp->max = Cgm_point(p);
    return 0;
  }
  for (int i = 0; i < 3; ++i) {
    if (p[i] < mmp->min.data()[i]) mmp->min.data()[i] = p[i];
    if (p[i] > mmp->max.data()[i]) mmp->max.data()[i] = p[i];
  }
  return 0;
}

int PDraw::MinMaxECStoWCS(DR_MINMAXPOINTS* mmp, const double cs[4][4]) {
  const char* failure = nullptr;
  int code = 0;
  // The checks run in this order so that mmp is known to be non-null before its ECS box is read. A
  // failure returns before any box is changed.
  if (!mmp) failure = "PDraw::MinMaxECStoWCS mmp == NULL", code = -19001;
  else if (!mmp->ECS.fIsValid) failure = "PDraw::MinMaxECStoWCS ! mmp->ECS.fIsValid", code = -19002;
  else if (!cs) failure = "PDraw::MinMaxECStoWCS pos == NULL", code = -19003;
  if (failure) {
    DrawReport(PDRAW_SRC_MINMAX, __LINE__, failure);
    return code;
  }
  // The transform may rotate, so any of the eight corners can become an extreme.
  Cgm_point corners[8];
  BoxCorners(mmp->ECS, corners);
  TransformBox(*this, corners, 8, Cgm_coordsystem(cs), &mmp->WCS);
  // The view and device boxes came from the old world box and would pass for current if their
  // flags stayed set.
  MinMaxReset(&mmp->VPCS);
  MinMaxReset(&mmp->DCS);
  return 0;
}

// The reports of the two view transforms name the first one, as they always have; log readers
// tell them apart by the code.
int PDraw::MinMaxWCStoVPCS(DR_MINMAXPOINTS* mmps) {
  const char* failure = nullptr;
  int code = 0;
  if (!mmps) failure = "PDraw::MinMaxECStoWCS mmps == NULL", code = -19101;
  else if (!mmps->WCS.fIsValid) failure = "PDraw::MinMaxECStoWCS ! mmps->WCS.fIsValid", code = -19102;
  else if (!view.viewpointSet) failure = "PDraw::MinMaxECStoWCS ! this->View.fVpGiven", code = -19103;
  if (failure) {
    DrawReport(PDRAW_SRC_MINMAX, __LINE__, failure);
    return code;
  }
  // The corners are those of the world box, not of the object, so turns can loosen the result: a
  // square of ±1 turned by 45 degrees needs about ±1.41, and another 45 degrees makes that ±2. The
  // box still encloses the object.
  Cgm_point corners[8];
  BoxCorners(mmps->WCS, corners);
  TransformBox(*this, corners, 8, view.wcsToVpcs, &mmps->VPCS);
  MinMaxReset(&mmps->DCS);
  return 0;
}

int PDraw::MinMaxVPCStoDCS(DR_MINMAXPOINTS* mmps) {
  const char* failure = nullptr;
  int code = 0;
  if (!mmps) failure = "PDraw::MinMaxECStoWCS mmps == NULL", code = -19201;
  else if (!mmps->VPCS.fIsValid) failure = "PDraw::MinMaxECStoWCS ! mmps->VPCS.fIsValid", code = -19202;
  else if (!view.deviceSet) failure = "PDraw::MinMaxECStoWCS ! this->View.fDevGiven", code = -19203;
  if (failure) {
    DrawReport(PDRAW_SRC_MINMAX, __LINE__, failure);
    return code;
  }
  // This transform only scales, flips y and moves: two corners suffice.
  const Cgm_point corners[2] = {mmps->VPCS.min, mmps->VPCS.max};
  // The flip exchanges low and high y, and TransformBox sorts them again: y values 1 and 3 negated
  // end as minimum -3 and maximum -1.
  TransformBox(*this, corners, 2, view.vpcsToDcs, &mmps->DCS);
  return 0;
}

int PDraw::MinMaxSetECSCube(long hobj, const double size[3]) {
  DR_MINMAXPOINTS mmps;
  // The box is centred on the object's origin: size (4, 2, 6) gives (-2, -1, -3) to (2, 1, 3).
  Cgm_point half = Cgm_point(size) / 2.0;
  Cgm_point low = -1.0 * half;
  MinMaxPoint(&mmps.ECS, low.data());
  MinMaxPoint(&mmps.ECS, half.data());
  return StoreExtents(hobj, mmps);
}

int PDraw::MinMaxSetECSTube(long hobj, double length, double radius) {
  DR_MINMAXPOINTS mmps;
  // The duct lies along x, so the length bounds x and the radius bounds y and z.
  const double low[3] = {-length / 2, -radius, -radius}, high[3] = {length / 2, radius, radius};
  MinMaxPoint(&mmps.ECS, low);
  MinMaxPoint(&mmps.ECS, high);
  return StoreExtents(hobj, mmps);
}

int PDraw::MinMaxSetECSPolygon(long hobj) {
  DR_MINMAXPOINTS mmps;
  int length = 0;
  const unsigned char* corners = static_cast<const unsigned char*>(GetAtt(hobj, DRATT_GEOMETRY, &length));
  // The start values lie beyond the expected corners so that the first one replaces them; this
  // relies on coordinates within ±100000. z stays 0 because the polygon is flat.
  double low[3] = {100000.0, 100000.0, 0.0}, high[3] = {-100000.0, -100000.0, 0.0};
  for (int k = 0; corners && k < length / 16; ++k) {
    double xy[2];
    // Copying the 16 bytes of an x, y pair reads the doubles without relying on the alignment of
    // the attribute data.
    memcpy(xy, corners + 16 * k, sizeof xy);
    for (int i = 0; i < 2; ++i) {
      if (xy[i] < low[i]) low[i] = xy[i];
      if (xy[i] > high[i]) high[i] = xy[i];
    }
  }
  MinMaxPoint(&mmps.ECS, low);
  MinMaxPoint(&mmps.ECS, high);
  return StoreExtents(hobj, mmps);
}

int PDraw::MinMaxSetECSDimLine_v2(long hobj) {
  DR_MINMAXPOINTS mmps;
  Cgm_point a, b;
  GetPointAtt(hobj, DRATT_DIMPOINT1, a.data());
  GetPointAtt(hobj, DRATT_DIMPOINT2, b.data());
  // The style attribute holds the handle of another object, and the size is read from there.
  const double margin = 10.0 * GetDoubleAtt(GetIntAtt(hobj, DRATT_DIMSTYLE), DRATT_DIMSTYLE_SIZE);
  MinMaxPoint(&mmps.ECS, a.data());
  MinMaxPoint(&mmps.ECS, b.data());
  // The margin comes after both points, once min and max are sorted. Size 0.5 gives a margin of 5,
  // so points (0, 0, 0) and (20, 0, 0) yield (-5, -5, -5) to (25, 5, 5).
  for (int i = 0; i < 3; ++i) {
    mmps.ECS.min.data()[i] -= margin;
    mmps.ECS.max.data()[i] += margin;
  }
  return StoreExtents(hobj, mmps);
}

int PDraw::StoreExtents(long hobj, const DR_MINMAXPOINTS& mmps) {
  // The whole record is written, so the derived boxes stored for the earlier shape are replaced
  // along with the ECS box.
  SetAtt(hobj, DRATT_MINMAX, &mmps, sizeof mmps);
  return 0;
}

// The stored extents of an object (updated in place), or null.
DR_MINMAXPOINTS* PDraw::StoredExtents(long hobj) {
  int length = 0;
  void* value = GetAtt(hobj, DRATT_MINMAX, &length);
  // An exact size match is required before the cast; a missing attribute leaves length at 0 and
  // gives null.
  return length == static_cast<int>(sizeof(DR_MINMAXPOINTS)) ? static_cast<DR_MINMAXPOINTS*>(value) : nullptr;
}

// The flags should form an unbroken run down to the last box wanted. With doWCS and doDCS but not
// doVPCS, the world step clears the view box and the device step then fails with -19202. The
// totals may be null.
int PDraw::MinMaxUpdateAllObjects(bool doWCS, DR_MINMAXPOINT* wcs, bool doVPCS, DR_MINMAXPOINT* vpcs, bool doDCS,
                                  DR_MINMAXPOINT* dcs) {
  Pvector<long, 32> list;
  GetObjList(list);
  MinMaxReset(wcs);
  MinMaxReset(vpcs);
  MinMaxReset(dcs);
  for (int k = 0; k < list.Count(); ++k) {
    DR_MINMAXPOINTS* mmps = StoredExtents(list[k]);
    if (!mmps) continue;
    if (doWCS) {
      double cs[4][4];
      // An object without a stored coordinate system keeps its present world box and adds nothing
      // to the world total.
      if (GetCSAtt(list[k], DRATT_CS, cs) == 1) {
        MinMaxECStoWCS(mmps, cs);
        Widen(*this, wcs, mmps->WCS);
        MinMaxReset(&mmps->VPCS);
        MinMaxReset(&mmps->DCS);
      }
    }
    if (doVPCS) {
      MinMaxWCStoVPCS(mmps);
      Widen(*this, vpcs, mmps->VPCS);
      // Needed when the view step fails, since it then returns before clearing the device box
      // itself.
      MinMaxReset(&mmps->DCS);
    }
    if (doDCS) {
      MinMaxVPCStoDCS(mmps);
      Widen(*this, dcs, mmps->DCS);
    }
  }
  // 1 means the drawing has no objects; a failed step is reported but does not alter the result.
  return list.Count() == 0 ? 1 : 0;
}

int PDraw::MinMaxResetAllObjects(bool wcs, bool vpcs, bool dcs) {
  Pvector<long, 32> list;
  GetObjList(list);
  for (int k = 0; k < list.Count(); ++k) {
    DR_MINMAXPOINTS* mmps = StoredExtents(list[k]);
    if (!mmps) continue;
    // Clearing a box also clears those derived from it, and the ECS box stays as their source.
    // IsObjAtPos finds the cleared flags and rebuilds the boxes on its next test.
    if (wcs) MinMaxReset(&mmps->WCS);
    if (wcs || vpcs) MinMaxReset(&mmps->VPCS);
    if (wcs || vpcs || dcs) MinMaxReset(&mmps->DCS);
  }
  return list.Count() == 0 ? 1 : 0;
}
