// Insertion, listing and deletion of dimensions: single dimensions with their snap points, the
// dimension sets of a part's box, an object's box and a world box, the total dimensions around
// a set of parts, and the rebuilding of every part's dimensions by the settings.
#include <algorithm>

#include "PDraw.h"
#include "PDraw/Dim-private.h"
#include "PProj/PProj.h"

namespace {

// One dimension of a face set: its face, its two corners of the box from A to B (0 takes the
// coordinate from A, 1 from B, per axis), its two snap corners and the direction flag it gets.
struct FaceDimension {
  DR_FACE face;
  // For a box from A (0,0,0) to B (100,50,20), the -Y row's {0,0,1} and {1,0,0} give (0,0,20) and
  // (100,0,0), two opposite corners of that face.
  int first[3], second[3];
  // Used instead of the picks when the dimension hangs on a part's own corners and no coordinates
  // are passed.
  DRSNAPPOINT_TYPE snap1, snap2;
};

// The six-face set, in the order the dimensions are made.
const FaceDimension kSixFaces[6] = {
    {DR_FACE_NY, {0, 0, 1}, {1, 0, 0}, DR_SNAP_CORNER5, DR_SNAP_CORNER2},
    {DR_FACE_PY, {0, 1, 1}, {1, 1, 0}, DR_SNAP_CORNER7, DR_SNAP_CORNER4},
    {DR_FACE_PX, {1, 0, 1}, {1, 1, 0}, DR_SNAP_CORNER6, DR_SNAP_CORNER3},
    {DR_FACE_NX, {0, 0, 1}, {0, 1, 0}, DR_SNAP_CORNER8, DR_SNAP_CORNER1},
    {DR_FACE_PZ, {0, 1, 1}, {1, 0, 1}, DR_SNAP_CORNER8, DR_SNAP_CORNER6},
    {DR_FACE_NZ, {0, 1, 0}, {1, 0, 0}, DR_SNAP_CORNER4, DR_SNAP_CORNER2},
};

// The corners of the length, width and height sets of a world box, by face (index face - 1).
const int kLwhCorners[6][2][3] = {
    {{1, 0, 0}, {1, 1, 1}},  // 1 (+X)
    {{0, 0, 0}, {0, 1, 1}},  // 2 (-X)
    {{0, 1, 0}, {1, 1, 1}},  // 3 (+Y)
    {{0, 0, 0}, {1, 0, 1}},  // 4 (-Y)
    {{0, 0, 1}, {1, 1, 1}},  // 5 (+Z)
    {{0, 0, 0}, {1, 1, 0}},  // 6 (-Z)
};

// A length, width or height set: its faces, each with the flag it gets.
struct SetFace {
  DR_FACE face;
  // The id of the attribute that is set to 1 on the dimension, not a value to store in one.
  int flag;
};
// Length is the X extent. The two X faces are left out because both corners of such a face share
// the same x.
const SetFace kLength[] = {{DR_FACE_NY, DR_DIMATT_NOVERTICAL}, {DR_FACE_PY, DR_DIMATT_NOVERTICAL},
                           {DR_FACE_PZ, DR_DIMATT_NOVERTICAL}, {DR_FACE_NZ, DR_DIMATT_NOVERTICAL}};
// Width is the Y extent, so the Y faces are left out. The flag differs between the X and the Z
// faces, which is why it is kept per face and not per set.
const SetFace kWidth[] = {{DR_FACE_PX, DR_DIMATT_NOVERTICAL}, {DR_FACE_NX, DR_DIMATT_NOVERTICAL},
                          {DR_FACE_PZ, DR_DIMATT_NOHORIZONTAL}, {DR_FACE_NZ, DR_DIMATT_NOHORIZONTAL}};
// Height is the Z extent. The Z faces are left out, and the other four share one flag.
const SetFace kHeight[] = {{DR_FACE_NY, DR_DIMATT_NOHORIZONTAL}, {DR_FACE_PY, DR_DIMATT_NOHORIZONTAL},
                           {DR_FACE_PX, DR_DIMATT_NOHORIZONTAL}, {DR_FACE_NX, DR_DIMATT_NOHORIZONTAL}};

// Reads pick as a per-axis switch between the two corners. The result is the lower or upper side
// of the box only if A already holds the smaller coordinates.
void Corner(const double A[3], const double B[3], const int pick[3], double out[3]) {
  for (int i = 0; i < 3; ++i) out[i] = pick[i] ? B[i] : A[i];
}

// Swaps per axis and in place, so A (5,0,9) and B (1,4,9) become (1,0,9) and (5,4,9). The corner
// tables need this: the -Y rows take y from A, which must be the lower one.
void Order(double A[3], double B[3]) {
  for (int i = 0; i < 3; ++i)
    if (A[i] > B[i]) std::swap(A[i], B[i]);
}

// The group and the enabled, length, width and height flags of a part by the settings.
struct PartFlags {
  // The resolved group; a requested 0 has been replaced by 10 or 20 here.
  int group;
  int enabled, length, width, height;
};

// Group 0 means "choose by the part": attribute 1100 equal to group20PartType gives 20, anything
// else gives 10. Groups other than 10 and 20 have no settings of their own and come back with
// every flag on.
PartFlags FlagsOf(int hPrj, int part, int group, const CDimensionsSettings& s) {
  if (group == 0) group = Proj_GetIntAtt(hPrj, part, 1100, 0) == s.group20PartType ? 20 : 10;
  if (group == 10) return {group, s.group10Enabled, s.group10Length, s.group10Width, s.group10Height};
  if (group == 20) return {group, s.group20Enabled, s.group20Length, s.group20Width, s.group20Height};
  return {group, 1, 1, 1, 1};
}

}  // namespace

// The single path by which the simple, rectangular and fixed-line inserts create their object.
// Both ends are written the same way, and the handle is returned so that callers can add further
// flags.
long PDraw::dimInsert(DR_DIMENSIONTYPE kind, DRSNAPPOINT_TYPE snap1, int part1, const double point1[3],
                      DRSNAPPOINT_TYPE snap2, int part2, const double point2[3], DR_FACE face, int group,
                      const char* text, long style) {
  const long h = dimCreateOfClass("DIM");
  // A failed object keeps the error code as its handle; the attribute calls on it fail alike.
  SetIntAtt(h, DR_DIMATT_KIND, kind == DR_DIM_FIXEDLINE ? DR_DIM_SIMPLE : kind);
  SetIntAtt(h, DR_DIMATT_SNAP1, snap1);
  SetIntAtt(h, DR_DIMATT_PART1, part1);
  DimSetPoint(*this, h, DR_DIMATT_POINT1, point1);
  SetIntAtt(h, DR_DIMATT_SNAP2, snap2);
  SetIntAtt(h, DR_DIMATT_PART2, part2);
  DimSetPoint(*this, h, DR_DIMATT_POINT2, point2);
  SetIntAtt(h, DR_DIMATT_FACE, face);
  SetIntAtt(h, DR_DIMATT_GROUP, group);
  // Without a text the attribute is not written at all, rather than written as an empty string.
  if (text) SetStringAtt(h, DR_DIMATT_TEXT, text);
  SetIntAtt(h, DR_DIMATT_STYLE, static_cast<int>(style));
  // Marks the dimension as newly made. DimGetDimensionsWithProceedFlag finds it by this until
  // DimClearDimensionsProceedFlag removes the attribute.
  SetIntAtt(h, DR_DIMATT_PROCEED, 1);
  // A fixed-line dimension stands as a simple one while its other attributes are written and gets
  // its real kind only as the last step. Keep this after the other writes.
  if (kind == DR_DIM_FIXEDLINE) SetIntAtt(h, DR_DIMATT_KIND, DR_DIM_FIXEDLINE);
  return h;
}

long PDraw::DimInsertSimpleDimension(DRSNAPPOINT_TYPE snap1, int part1, const double point1[3],
                                     DRSNAPPOINT_TYPE snap2, int part2, const double point2[3], DR_FACE face,
                                     int group, const char* text, long style) {
  return dimInsert(DR_DIM_SIMPLE, snap1, part1, point1, snap2, part2, point2, face, group, text, style);
}

long PDraw::DimInsertRectangularDimension(DRSNAPPOINT_TYPE snap1, int part1, const double point1[3],
                                          DRSNAPPOINT_TYPE snap2, int part2, const double point2[3], DR_FACE face,
                                          int group, const char* text, long style) {
  return dimInsert(DR_DIM_RECTANGULAR, snap1, part1, point1, snap2, part2, point2, face, group, text, style);
}

long PDraw::DimInsertFixedLineDimension(DRSNAPPOINT_TYPE snap1, int part1, const double point1[3],
                                        DRSNAPPOINT_TYPE snap2, int part2, const double point2[3], DR_FACE face,
                                        int group, const char* text, long style) {
  return dimInsert(DR_DIM_FIXEDLINE, snap1, part1, point1, snap2, part2, point2, face, group, text, style);
}

// Both ends sit on the same part and no points are passed, so the two snap types alone say where
// the dimension starts and ends.
long PDraw::DimInsertSimpleDimension(int part, DRSNAPPOINT_TYPE snap1, DRSNAPPOINT_TYPE snap2, DR_FACE face,
                                     int group, long style) {
  return dimInsert(DR_DIM_SIMPLE, snap1, part, nullptr, snap2, part, nullptr, face, group, nullptr, style);
}

long PDraw::DimInsertRectangularDimension(int part, DRSNAPPOINT_TYPE snap1, DRSNAPPOINT_TYPE snap2, DR_FACE face,
                                          int group, long style) {
  return dimInsert(DR_DIM_RECTANGULAR, snap1, part, nullptr, snap2, part, nullptr, face, group, nullptr, style);
}

long PDraw::DimInsertFixedLineDimension(int part, DRSNAPPOINT_TYPE snap1, DRSNAPPOINT_TYPE snap2, DR_FACE face,
                                        int group, long style) {
  return dimInsert(DR_DIM_FIXEDLINE, snap1, part, nullptr, snap2, part, nullptr, face, group, nullptr, style);
}

// Attaches one dimension per face to the part's own snap corners, so no box has to be known here.
// The return value is 0 whatever the single inserts give.
int PDraw::DimInsertBoxPartDimensions(int part, int group, CDimensionsSettings* settings) {
  const long style = DimSettingsOf(*this, settings).dimStyle;
  for (const FaceDimension& f : kSixFaces) DimInsertRectangularDimension(part, f.snap1, f.snap2, f.face, group, style);
  return 0;
}

// A and B are taken as they come, without ordering: A has to be the lower corner on each axis, or
// the points land on the face opposite to the one named. The points are stored with the ECS snap
// type, unlike the world box variants.
int PDraw::DimInsertBoxPartDimensions(int part, const double A[3], const double B[3], int group,
                                      CDimensionsSettings* settings) {
  const long style = DimSettingsOf(*this, settings).dimStyle;
  for (const FaceDimension& f : kSixFaces) {
    double p1[3], p2[3];
    Corner(A, B, f.first, p1);
    Corner(A, B, f.second, p2);
    DimInsertRectangularDimension(DR_SNAP_ECSPOINT, part, p1, DR_SNAP_ECSPOINT, part, p2, f.face, group, nullptr,
                                  style);
  }
  return 0;
}

int PDraw::DimInsertBoxLengthPartDimensions(int part, int group, CDimensionsSettings* settings) {
  const long style = DimSettingsOf(*this, settings).dimStyle;
  // These are the rows of the six-face set without the X faces. The corner picks stay empty
  // because only the snap corners are read below.
  static const FaceDimension kSet[4] = {
      {DR_FACE_NY, {}, {}, DR_SNAP_CORNER5, DR_SNAP_CORNER2},
      {DR_FACE_PY, {}, {}, DR_SNAP_CORNER7, DR_SNAP_CORNER4},
      {DR_FACE_PZ, {}, {}, DR_SNAP_CORNER8, DR_SNAP_CORNER6},
      {DR_FACE_NZ, {}, {}, DR_SNAP_CORNER4, DR_SNAP_CORNER2},
  };
  for (const FaceDimension& f : kSet) {
    const long h = DimInsertRectangularDimension(part, f.snap1, f.snap2, f.face, group, style);
    // The flag goes on after the insert, through the returned handle, because dimInsert has no
    // parameter for it.
    SetIntAtt(h, DR_DIMATT_NOVERTICAL, 1);
  }
  return 0;
}

// Reorders the caller's own arrays, so A and B may come back changed. The owner is stored as the
// part of both ends, which is how the deletion by part finds these dimensions again; 0 is passed
// for a box that belongs to no single part.
int PDraw::DimInsertBoxDimensions(double A[3], double B[3], int group, CDimensionsSettings* settings, int owner) {
  Order(A, B);
  const long style = DimSettingsOf(*this, settings).dimStyle;
  for (const FaceDimension& f : kSixFaces) {
    double p1[3], p2[3];
    Corner(A, B, f.first, p1);
    Corner(A, B, f.second, p2);
    DimInsertRectangularDimension(DR_SNAP_WCSPOINT, owner, p1, DR_SNAP_WCSPOINT, owner, p2, f.face, group, nullptr,
                                  style);
  }
  return 0;
}

namespace {

// A length, width or height set on a world box by the given corner table.
template <size_t N>
void InsertSet(PDraw& d, const SetFace (&set)[N], const double A[3], const double B[3], int part, int group,
               long style, bool lwhCorners) {
  for (const SetFace& s : set) {
    double p1[3], p2[3];
    // The two tables differ in the diagonal they take across a face. On -Y the length, width and
    // height table runs from (0,0,0) to (1,0,1), the six-face table from (0,0,1) to (1,0,0).
    if (lwhCorners) {
      // Relies on the face values running from 1 to 6 in the order of the table's rows; any other
      // value would index outside it.
      Corner(A, B, kLwhCorners[s.face - 1][0], p1);
      Corner(A, B, kLwhCorners[s.face - 1][1], p2);
    } else {
      // The search result is used without a check against the end, which holds because kSixFaces
      // has a row for each of the six faces.
      const FaceDimension* f = std::find_if(std::begin(kSixFaces), std::end(kSixFaces),
                                            [&](const FaceDimension& x) { return x.face == s.face; });
      Corner(A, B, f->first, p1);
      Corner(A, B, f->second, p2);
    }
    const long h =
        d.DimInsertRectangularDimension(DR_SNAP_WCSPOINT, part, p1, DR_SNAP_WCSPOINT, part, p2, s.face, group, nullptr,
                                        style);
    d.SetIntAtt(h, s.flag, 1);
  }
}

}  // namespace

// The box belongs to no part, so both ends are stored with part 0. A and B are put in order in
// place, as the corner table expects.
int PDraw::DimInsertBoxLengthDimensions(double A[3], double B[3], int group, CDimensionsSettings* settings) {
  Order(A, B);
  InsertSet(*this, kLength, A, B, 0, group, DimSettingsOf(*this, settings).dimStyle, true);
  return 0;
}

int PDraw::DimInsertBoxWidthDimensions(double A[3], double B[3], int group, CDimensionsSettings* settings) {
  Order(A, B);
  InsertSet(*this, kWidth, A, B, 0, group, DimSettingsOf(*this, settings).dimStyle, true);
  return 0;
}

// For a box from (0,0,0) to (100,50,20) the -Y face gets the points (0,0,0) and (100,0,20) with
// the NOHORIZONTAL flag.
int PDraw::DimInsertBoxHeightDimensions(double A[3], double B[3], int group, CDimensionsSettings* settings) {
  Order(A, B);
  InsertSet(*this, kHeight, A, B, 0, group, DimSettingsOf(*this, settings).dimStyle, true);
  return 0;
}

// Takes the box from the object and ties the dimensions to its owner, so they go when that part's
// dimensions are deleted. The corners come from the six-face table here, not from the one used for
// a free box.
int PDraw::DimInsertBoxLengthHOBJDimensions(long object, int group, CDimensionsSettings* settings) {
  double A[3], B[3];
  DimGetObjectCornersWCS(object, A, B);
  InsertSet(*this, kLength, A, B, GetIntAtt(object, DRATT_OWNER), group, DimSettingsOf(*this, settings).dimStyle,
            false);
  return 0;
}

int PDraw::DimInsertBoxWidthHOBJDimensions(long object, int group, CDimensionsSettings* settings) {
  double A[3], B[3];
  DimGetObjectCornersWCS(object, A, B);
  InsertSet(*this, kWidth, A, B, GetIntAtt(object, DRATT_OWNER), group, DimSettingsOf(*this, settings).dimStyle,
            false);
  return 0;
}

int PDraw::DimInsertBoxHeightHOBJDimensions(long object, int group, CDimensionsSettings* settings) {
  double A[3], B[3];
  DimGetObjectCornersWCS(object, A, B);
  InsertSet(*this, kHeight, A, B, GetIntAtt(object, DRATT_OWNER), group, DimSettingsOf(*this, settings).dimStyle,
            false);
  return 0;
}

int PDraw::DimInsertPartDimensions(int hPrj, int part, int group, CDimensionsSettings* settings) {
  const CDimensionsSettings& s = DimSettingsOf(*this, settings);
  // Starts at zero so that the size test further down fails unless the read has filled in real
  // sizes.
  double size[3] = {0, 0, 0};
  short count = 0;
  Proj_GetAtt(hPrj, part, 1404, &count, size, sizeof size);
  const PartFlags f = FlagsOf(hPrj, part, group, s);
  Pvector<long, 32> objects;
  GetObjList(objects);
  // Comes before the enabled test, so a part without an object in the drawing gives -1 even when
  // its group is switched off.
  if (DimFindObjIndexWithHPart(&objects, part) < 0) return -1;
  if (!f.enabled) return 0;
  // All three flags together choose the six-face set. Length without both of the others chooses
  // the four-face length set, and the two never occur together.
  const bool full = f.length && f.width && f.height;
  if (full && count >= 1 && size[0] != 0 && size[1] != 0) DimInsertBoxPartDimensions(part, f.group, settings);
  if (f.length && !full) DimInsertBoxLengthPartDimensions(part, f.group, settings);
  return 0;
}

int PDraw::DimInsertHOBJDimensions(int hPrj, long object, int group, CDimensionsSettings* settings) {
  const CDimensionsSettings& s = DimSettingsOf(*this, settings);
  const int owner = GetIntAtt(object, DRATT_OWNER);
  const PartFlags f = FlagsOf(hPrj, owner, group, s);
  double m[4][4];
  DimGetObjectWCS(object, m);
  Cgm_point size;
  DimGeometry(*this, object, size.data());
  const int type = GetIntAtt(object, DRATT_OBJTYPE);
  // For these round types y is doubled and used for z as well: a y of 25 makes both 50, the full
  // width across the round section.
  if (type == DROBJ_TUBE || type == DROBJ_ROUNDCONNECTION) size.z = size.y = 2 * size.y;
  const Cgm_coordsystem world(m);
  // The box is centred on the object's origin, so a size of 100 runs from -50 to 50.
  const Cgm_point low = -0.5 * size, high = 0.5 * size;
  Cgm_point A, B;
  // Only two opposite corners are transformed, and a rotation can swap their order. Turned 90
  // degrees about z, (-50,-25) becomes (25,-50) and (50,25) becomes (-25,50), so x must be
  // reordered, which DimInsertBoxDimensions does.
  gm_point_trans_from_cs(&low, &world, &A);
  gm_point_trans_from_cs(&high, &world, &B);
  if (!f.enabled) return 0;
  // Only the full set uses A and B; the length set reads the corners from the object again.
  if (f.length && f.width && f.height) DimInsertBoxDimensions(A.data(), B.data(), f.group, settings, owner);
  else if (f.length) DimInsertBoxLengthHOBJDimensions(object, f.group, settings);
  return 0;
}

int PDraw::DimInsertTotalDimensions(Pvector<int, 32>* parts, CDimensionsSettings* settings) {
  // A null list is an error, while an empty one is a normal case with nothing to do.
  if (!parts) return -1;
  if (parts->Count() == 0) return 0;
  DR_MINMAXPOINT box;
  DimGetMinMaxWCSNotDimline(&box, parts, 0);
  // A box without extent on any one axis gets no total dimensions. The comparison is exact.
  if (box.min.x == box.max.x || box.min.y == box.max.y || box.min.z == box.max.z) return 0;
  DimInsertBoxDimensions(box.min.data(), box.max.data(), DR_DIMGROUP_TOTAL, settings, 0);
  return 0;
}

// Clears the old marks, deletes, then inserts, so that afterwards the proceed flag marks what this
// run has made. The order matters: clearing at the end would wipe the new marks too.
int PDraw::DimAutoUpdateDimensions(int hPrj, CDimensionsSettings* settings, Pvector<int, 32>* parts) {
  DimClearDimensionsProceedFlag(nullptr);
  Pvector<int, 32> all;
  if (parts) {
    DimDeleteDimensions(parts);
  } else {
    // The cast names the list overload, where null means every dimension. This happens before the
    // parts are read, so a project without parts returns -1 with its old dimensions already gone.
    DimDeleteDimensions(static_cast<Pvector<int, 32>*>(nullptr));
    Proj_GetParts(hPrj, &all, -1);
    if (all.Count() == 0) return -1;
    parts = &all;
  }
  // Group 0 lets each part find its own group. The result is ignored, so a part without an object
  // is passed over and the loop goes on.
  for (int k = 0; k < parts->Count(); ++k) DimInsertPartDimensions(hPrj, (*parts)[k], 0, settings);
  if (DimSettingsOf(*this, settings).totalDimensions) DimInsertTotalDimensions(parts, settings);
  return 0;
}

int PDraw::DimGetDimensions(Pvector<long, 32>* list) { return dimObjectsOfClass("DIM", list); }

int PDraw::DimGetDimensionsWithProceedFlag(Pvector<long, 32>* list) {
  // The result is the length of the whole list, which is appended to and not emptied first: 2
  // entries on entry and 3 marked dimensions give 5.
  if (!list) return 0;
  Pvector<long, 32> all;
  DimGetDimensions(&all);
  for (int k = 0; k < all.Count(); ++k)
    if (GetIntAtt(all[k], DR_DIMATT_PROCEED) != 0) list->Append(all[k]);
  return list->Count();
}

int PDraw::DimClearDimensionsProceedFlag(Pvector<long, 32>* list) {
  Pvector<long, 32> all;
  if (!list) {
    DimGetDimensions(&all);
    list = &all;
  }
  // Removes the attribute instead of writing 0; the listing above counts only non-zero values.
  for (int k = 0; k < list->Count(); ++k) DeleteAtt((*list)[k], DR_DIMATT_PROCEED);
  return 0;
}

int PDraw::DimDeleteDimension(long dim) { return DeleteObj(dim); }

int PDraw::DimDeleteDimensions(Pvector<int, 32>* parts) {
  Pvector<long, 32> all;
  DimGetDimensions(&all);
  for (int k = 0; k < all.Count(); ++k) {
    // A dimension is kept only if neither end is on a listed part. With part 7 listed, one from 7
    // to 9 goes and one from 8 to 9 stays.
    if (parts && parts->Find(GetIntAtt(all[k], DR_DIMATT_PART1)) < 0 &&
        parts->Find(GetIntAtt(all[k], DR_DIMATT_PART2)) < 0)
      continue;
    DeleteObj(all[k]);
  }
  return 0;
}

// Returns how many were really deleted, unlike the list form, which returns 0. The handles are
// collected first, so deleting does not disturb the loop.
int PDraw::DimDeleteDimensions(DR_DIMGROUP group) {
  Pvector<long, 32> all;
  DimGetDimensions(&all);
  int n = 0;
  for (int k = 0; k < all.Count(); ++k)
    if (GetIntAtt(all[k], DR_DIMATT_GROUP) == group && DeleteObj(all[k]) == 0) ++n;
  return n;
}

// Looks at the first end only: for part 7, a dimension from 7 to 9 is deleted and one from 9 to 7
// is not.
int PDraw::DimDeleteDimensions(int part) {
  Pvector<long, 32> all;
  DimGetDimensions(&all);
  int n = 0;
  for (int k = 0; k < all.Count(); ++k)
    if (GetIntAtt(all[k], DR_DIMATT_PART1) == part && DeleteObj(all[k]) == 0) ++n;
  return n;
}
