// What the automatic dimensioning shares: its reports, the dimension styles, the persistent
// point attributes, the world extents and systems of the drawing objects it measures, and the
// decimal places of a value.
#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstddef>
#include <cstring>

#include "PDraw.h"
#include "PDraw/Dim-private.h"
#include "PDraw/Draw-private.h"
#include "PLib/PDebug.h"
#include "PProj/PProj.h"

namespace {

// A call with "CheckFace()", "hPart" and 7 reads "PDraw: CheckFace() : hPart = 7".
char* DimText(const char* label, const char* what, int value) {
  return PDebug::FormatOutputString("PDraw: %s : %s = %i", label, what, value);
}

}  // namespace

void DimWarning(const char* source, int line, const char* label, const char* what, int value) {
  // The position is set before the report is made, so that it names the place of the caller and
  // not this helper.
  PDebug::SetFileLine(source, line);
  PDebug::AfterReport(PDebug::Warning(DimText(label, what, value)), false, -1);
}

void DimError(const char* source, int line, const char* label, const char* what, int value) {
  PDebug::SetFileLine(source, line);
  PDebug::AfterReport(PDebug::Error(DimText(label, what, value)), false, -1);
}

// A missing attribute gives zeros and returns 0. One that is found with fewer than three values
// still returns 1, so a caller that needs a whole point must compare count with 3.
int DimGetPoint(PDraw& d, long dim, int attribute, double p[3], short* count) {
  short n = 0;
  const bool found = d.GetAtt(dim, attribute, &n, p, 3 * sizeof(double)) != nullptr;
  if (!found) p[0] = p[1] = p[2] = 0.0;
  if (count) *count = n;
  return found ? 1 : 0;
}

int DimSetPoint(PDraw& d, long dim, int attribute, const double p[3]) {
  double copy[3] = {0, 0, 0};
  if (p) memcpy(copy, p, sizeof copy);
  // A null p is passed on as a count of 0 without data.
  return d.SetAtt(dim, attribute, p ? 3 : 0, p ? copy : nullptr);
}

int DimGeometry(PDraw& d, long h, double s[3]) {
  // Zeroing first means that a failed call leaves a size of zero, which DimGetObjectCornersWCS
  // relies on because it looks at the sizes and not at the result.
  s[0] = s[1] = s[2] = 0.0;
  int length = 0;
  const void* value = d.GetAtt(h, DRATT_GEOMETRY, &length);
  const int type = d.GetIntAtt(h, DRATT_OBJTYPE);
  // Tubes and round connections need two doubles, the other types three. The copy below is capped
  // at 24 bytes to fit s, and a 16-byte value leaves s[2] at zero.
  const int needed = type == DROBJ_TUBE || type == DROBJ_ROUNDCONNECTION ? 16 : 24;
  if (!value || length < needed) return 0;
  memcpy(s, value, static_cast<size_t>(std::min(length, 24)));
  return 1;
}

CDimensionsSettings* PDraw::GetDefaultSettings() { return &dimSettings; }

long PDraw::dimCreateOfClass(const char* cls) {
  const int h = createProjObj();
  // A handle below the first persistent one is handed back as it came, without a class, so callers
  // can tell it from a real object.
  if (h < DR_FIRST_PERSISTENT) return h;
  Proj_SetClass(projectHandle, h, cls);
  return h;
}

// Matches are appended without clearing the list, and the result is the length of the whole list,
// entries from before the call included.
int PDraw::dimObjectsOfClass(const char* cls, Pvector<long, 32>* list) {
  if (!list) return 0;
  Pvector<int, 32> parts;
  getProjObjList(&parts);
  for (int k = 0; k < parts.Count(); ++k) {
    // The fourth byte stays zero to end the text; only the first three characters are compared.
    char own[4] = {0, 0, 0, 0};
    if (Proj_GetClass(projectHandle, parts[k], own) == 1 && strncmp(own, cls, 3) == 0)
      list->Append(static_cast<long>(parts[k]));
  }
  return list->Count();
}

long PDraw::DimCreateDimStyle() { return dimCreateOfClass("DST"); }

int PDraw::DimGetDimStyles(Pvector<long, 32>* list) { return dimObjectsOfClass("DST", list); }

int PDraw::dimMinMaxWCS(DR_MINMAXPOINT* out, Pvector<int, 32>* parts, const std::vector<int>& excluded) {
  // The extents are reset before anything can fail, so a caller that gets -1 for an empty drawing
  // still holds defined, empty extents.
  MinMaxReset(out);
  Pvector<long, 32> handles;
  if (GetObjList(handles) == 0) return -1;
  for (int k = 0; k < handles.Count(); ++k) {
    const long h = handles[k];
    DR_MINMAXPOINTS* mmps = StoredExtents(h);
    if (!mmps) continue;
    const int type = GetIntAtt(h, DRATT_OBJTYPE);
    bool skip = false;
    for (int t : excluded) skip = skip || t == type;
    if (skip) continue;
    double own[4][4];
    if (!GetCSAtt(h, DRATT_CS, own)) continue;
    Cgm_coordsystem world(own);
    if (const long parent = GetIntAtt(h, DRATT_PARENT)) {
      double pm[4][4];
      if (!GetCSAtt(parent, DRATT_CS, pm)) {
        DimError(PDRAW_SRC_DIMUTIL, __LINE__, "CalculateWCSPositionOfSnapPoint", "number", DRATT_CS);
        return 0;
      }
      world = Cgm_coordsystem(pm) * world;
    }
    // The filter goes by the owner of the object, not by its own handle. A null list lets every
    // owner through.
    if (parts && parts->Find(GetIntAtt(h, DRATT_OWNER)) < 0) continue;
    // The conversion writes the world box into the object's stored extents, and the two merges
    // below read it from there.
    if (MinMaxECStoWCS(mmps, world.m) != 0) continue;
    MinMaxPoint(out, mmps->WCS.min.data());
    MinMaxPoint(out, mmps->WCS.max.data());
  }
  return 0;
}

// The excluded object types follow parts as ints and must end with a 0, since nothing else stops
// the loop: passing DROBJ_TUBE, 0 leaves out the tubes.
int PDraw::DimGetMinMaxWCS(DR_MINMAXPOINT* out, Pvector<int, 32>* parts, ...) {
  std::vector<int> excluded;
  va_list types;
  va_start(types, parts);
  for (int t = va_arg(types, int); t != 0; t = va_arg(types, int)) excluded.push_back(t);
  va_end(types);
  return dimMinMaxWCS(out, parts, excluded);
}

// Dimension lines are left out in both cases, so that the measured extents do not grow with the
// dimensions drawn around them; includeArrows only decides about the arrows.
int PDraw::DimGetMinMaxWCSNotDimline(DR_MINMAXPOINT* out, Pvector<int, 32>* parts, int includeArrows) {
  if (includeArrows) return dimMinMaxWCS(out, parts, {DROBJ_DIMLINE});
  return dimMinMaxWCS(out, parts, {DROBJ_DIMLINE, DROBJ_ARROW});
}

int PDraw::DimGetMinMaxNotDimlineInDimLineCS(Pvector<int, 32>* parts, int includeArrows, double min[3],
                                             double max[3]) {
  DR_MINMAXPOINT world;
  DimGetMinMaxWCSNotDimline(&world, parts, includeArrows);
  double m[4][4];
  DimGetDimensionLinesCoordinateSystem(m, DR_FACE_NONE, &world, 0.0);
  const Cgm_coordsystem plane(m);
  Cgm_point lo, hi;
  gm_point_trans_to_cs(&world.min, &plane, &lo);
  gm_point_trans_to_cs(&world.max, &plane, &hi);
  // The axes of the plane can run against those of the world. On the -x face the plane's x is
  // world -y, so y from -100 to 300 arrives as 100 and -300 and is swapped. The depth z is left
  // unsorted.
  if (lo.x > hi.x) std::swap(lo.x, hi.x);
  if (lo.y > hi.y) std::swap(lo.y, hi.y);
  memcpy(min, lo.data(), sizeof lo);
  memcpy(max, hi.data(), sizeof hi);
  return 0;
}

// Returns -1 when the object has no system. When only the parent's is missing, that is reported
// and cs keeps the object's own system with a result of 0.
int PDraw::DimGetObjectWCS(long h, double cs[4][4]) {
  Cgm_coordsystem identity;
  memcpy(cs, identity.m, sizeof identity.m);
  if (!GetCSAtt(h, DRATT_CS, cs)) return -1;
  if (const long parent = GetIntAtt(h, DRATT_PARENT)) {
    double pm[4][4];
    if (!GetCSAtt(parent, DRATT_CS, pm)) {
      DimError(PDRAW_SRC_DIMUTIL, __LINE__, "GetObjectWCS", "number", DRATT_CS);
      return 0;
    }
    const Cgm_coordsystem world = Cgm_coordsystem(pm) * Cgm_coordsystem(cs);
    memcpy(cs, world.m, sizeof world.m);
  }
  return 0;
}

int PDraw::DimGetObjectCornersWCS(long h, double min[3], double max[3]) {
  double m[4][4];
  DimGetObjectWCS(h, m);
  Cgm_point size;
  DimGeometry(*this, h, size.data());
  // Only when no size is positive does this return -1, and min and max are then left unwritten.
  if (size.x <= 0 && size.y <= 0 && size.z <= 0) return -1;
  const Cgm_coordsystem world(m);
  const Cgm_point half = 0.5 * size, low = -0.5 * size;
  Cgm_point a, b;
  gm_point_trans_from_cs(&low, &world, &a);
  gm_point_trans_from_cs(&half, &world, &b);
  // A turned system can exchange low and high. With sizes (400, 200, 100) and a quarter turn about
  // z, the corners land on (100, -200, -50) and (-100, 200, 50), which sort to (-100, -200, -50)
  // and (100, 200, 50).
  for (int i = 0; i < 3; ++i) {
    min[i] = std::fmin(a.data()[i], b.data()[i]);
    max[i] = std::fmax(a.data()[i], b.data()[i]);
  }
  return 0;
}

int PDraw::DimNumberOfFractionalDigits(double value) {
  // A value that is not a finite number never becomes whole: it has no decimal places.
  if (!std::isfinite(value)) return 0;
  int n = 0;
  // Every finite double becomes whole after at most a few hundred multiplications (or overflows
  // to infinity, which is whole).
  while (value != std::floor(value)) {
    // 12.25 goes to 122.5 and then 1225, which gives 2; a whole value gives 0 at once.
    value *= 10.0;
    ++n;
  }
  return n;
}

// The level tables are handed out as they lie in memory: their layout is part of the interface.
static_assert(offsetof(DR_DIMLEVELLINE, valueOverride) == 20 * sizeof(DR_DIMENSION*) + 6 * 4, "level line layout");
static_assert(offsetof(DR_DIMLEVEL, count) == 50 * sizeof(DR_DIMLEVELLINE), "level layout");

// The pointers lead into the drawing object itself, not to copies, so writes through them, the
// counter included, change its state and they end with it. Null arguments are skipped.
int PDraw::DimGetDimensionLinesLevels(DR_DIMLEVEL** below, DR_DIMLEVEL** above, DR_DIMLEVEL** left,
                                      DR_DIMLEVEL** right, DR_DIMENSION** records, int** count) {
  if (below) *below = dimLevels[0];
  if (above) *above = dimLevels[1];
  if (left) *left = dimLevels[2];
  if (right) *right = dimLevels[3];
  if (records) *records = dimensions;
  if (count) *count = &dimensionCount;
  return 0;
}
