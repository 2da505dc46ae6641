// Automatic positioning of dimension lines: the dimensions kept by the 3D selection are
// projected into the face the viewer sees and spread over levels beside the drawing, horizontal
// lines below and above it, vertical ones left and right of it. Lines on one level never
// overlap, smaller groups lie nearer to the drawing, a dimension inside another lies inside it,
// and each goes to the side where the dimensioned thing lies.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "PDraw.h"
#include "PDraw/Dim-private.h"

namespace {

// DimUsedLevels stops at the same 20, so the two bounds have to change together.
constexpr int kMaxLevels = 20;
constexpr int kMaxLines = 50;
constexpr int kMaxLineDims = 20;
constexpr int kMaxRunRecords = 500;

// How the interval of d lies against the interval of e: 5 and 4 partial overlaps (d first, e
// first), 3 the same, 2 d inside e, 1 e inside d, 0 apart or touching at one end.
int CompareDimensionIntervals(const DR_DIMENSION& d, const DR_DIMENSION& e) {
  // Needs start <= end in both records. The order of the tests matters: equality is tested before
  // the two containments, because their <= would also accept equal intervals. [0,100] against
  // [50,150] gives 5, against [0,300] gives 2, and against [100,200] gives 0, so links of a chain
  // that share an end do not count as overlapping.
  const double a1 = d.start, b1 = d.end, a2 = e.start, b2 = e.end;
  if (a1 < a2 && a2 < b1 && b1 < b2) return 5;
  if (a2 < a1 && a1 < b2 && b2 < b1) return 4;
  if (a1 == a2 && b1 == b2) return 3;
  if (a2 <= a1 && b1 <= b2) return 2;
  if (a1 <= a2 && b2 <= b1) return 1;
  return 0;
}

bool PartialOverlap(int relation) { return relation == 4 || relation == 5; }

// Comparing the first dimension of each line is enough, since a record joins a line only when its
// start and end equal those of that first one.
bool LevelsOverlap(const DR_DIMLEVEL& a, const DR_DIMLEVEL& b) {
  for (int i = 0; i < a.count; ++i)
    for (int j = 0; j < b.count; ++j)
      if (CompareDimensionIntervals(*a.lines[i].dims[0], *b.lines[j].dims[0]) != 0) return true;
  return false;
}

// A zero count is also the end mark DimUsedLevels looks for, so clearing a level takes it out of
// the used ones.
void ClearLevel(DR_DIMLEVEL& level) { memset(&level, 0, sizeof level); }

// Puts d on the level as a new line of its own; a full level takes nothing.
bool PutOnLevel(DR_DIMLEVEL& level, DR_DIMENSION& d) {
  if (level.count >= kMaxLines) return false;
  DR_DIMLEVELLINE& line = level.lines[level.count++];
  memset(&line, 0, sizeof line);
  line.dims[0] = &d;
  line.dimCount = 1;
  // The mark keeps the later sweeps, on either side, from placing the record a second time.
  d.placed = true;
  return true;
}

// Opens an empty level at the position (the levels from there on move out by one): false, with
// a report, when every level is used already.
bool OpenLevel(DR_DIMLEVEL levels[], int* count, int at) {
  if (*count >= kMaxLevels) {
    DimError(PDRAW_SRC_DIMAUTO, __LINE__, "InsertDimensionLineToLevels", "nlevel", *count);
    return false;
  }
  // Copies from the outermost level inwards, so no level is overwritten before it has moved. With
  // at equal to *count nothing moves and the new level becomes the outermost.
  for (int k = *count; k > at; --k) levels[k] = levels[k - 1];
  ClearLevel(levels[at]);
  ++*count;
  return true;
}

// Puts one record on one side's levels: 2 given a place, 1 joined a line, 0 otherwise.
int InsertDimensionLineToLevels(DR_DIMENSION& d, DR_DIMLEVEL levels[], int* count, const CDimensionsSettings& s,
                                bool lowSide, int pass, bool isNear, bool isFar) {
  // A record is offered to both sides in both passes, so one that already has its place is skipped
  // here. One of zero length is never placed.
  if (d.placed || d.start == d.end) return 0;
  // A negative minimum turns the filter off. With a minimum of 5 a length of 4 is dropped and a
  // length of 5 stays.
  if (s.minimumLength >= 0 && std::fabs(d.start - d.end) < s.minimumLength) {
    d.placed = true;  // too short: dropped
    return 0;
  }
  // All levels of the side are checked before anything is placed. An equal interval joins its
  // line, even for a record that is far from this side, and a partial overlap with a line on any
  // level refuses the record here, which leaves it to the other side.
  for (int l = 0; l < *count; ++l) {
    for (int i = 0; i < levels[l].count; ++i) {
      DR_DIMLEVELLINE& line = levels[l].lines[i];
      const DR_DIMENSION& e = *line.dims[0];
      if (e.start == d.start && e.end == d.end) {
        // A full line still counts the record as placed: its interval is already on the level, and
        // the generation draws a line from dims[0] alone.
        if (line.dimCount < kMaxLineDims) line.dims[line.dimCount++] = &d;
        d.placed = true;
        return 1;
      }
      const int relation = CompareDimensionIntervals(d, e);
      if (PartialOverlap(relation)) return 0;
      // In the first pass a record that is not near this side does not go inside a line here
      // unless that line holds a total dimension. The other side gets its chance first, and the
      // second pass passes isNear as true.
      if (relation == 2 && pass == 1 && !isNear) {
        bool total = false;
        for (int k = 0; k < line.dimCount; ++k) total = total || line.dims[k]->group == DR_DIMGROUP_TOTAL;
        if (!total) return 0;
      }
    }
  }
  if (pass == 1 && isFar) return 0;
  // Level 0 lies nearest to the drawing, so the search goes outwards. Against a level holding
  // [0,100] of the same group, [100,200] joins the level, [20,80] opens a new level inside it, and
  // [0,300] has to go further out.
  for (int l = 0; l < *count; ++l) {
    bool conflict = false, holdsGroup = false, sameCross = false, smaller = false;
    for (int i = 0; i < levels[l].count; ++i) {
      const DR_DIMENSION& e = *levels[l].lines[i].dims[0];
      const int relation = CompareDimensionIntervals(d, e);
      // The first line that encloses d, or that has a higher group number, pushes its level and
      // those beyond it outwards and gives d the freed place. The search must end here, because
      // the level indexes have shifted.
      if (relation == 2 || d.group < e.group) {
        if (!OpenLevel(levels, count, l)) return 0;
        return PutOnLevel(levels[l], d) ? 2 : 0;
      }
      // Equal and partly overlapping intervals left in the loop above and relation 2 returned just
      // before, so a nonzero relation here means that this line lies inside d.
      if (relation != 0) conflict = true;
      if (d.group > e.group) smaller = true;
      if (lowSide ? d.crossMin == e.crossMin : d.crossMax == e.crossMax) sameCross = true;
      if (d.group == e.group) holdsGroup = true;
    }
    // A higher group on the level has returned above and a lower one sets smaller, so a level
    // taken here holds only lines of d's own group, none of them inside d.
    if (!conflict && (holdsGroup || sameCross) && !smaller) return PutOnLevel(levels[l], d) ? 2 : 0;
  }
  if (!OpenLevel(levels, count, *count)) return 0;
  return PutOnLevel(levels[*count - 1], d) ? 2 : 0;
}

}  // namespace

// Merges neighbouring levels whose lines do not overlap, moving the outer one's lines inwards, and
// updates *count. After a merge i stays, so the merged level is compared with the next one:
// [0,100] and [100,200] become one level, and a following level with [50,150] then stays apart.
int PDraw::CompactDimensionLinesOnLevel(DR_DIMLEVEL levels[], int* count) {
  int i = 0;
  while (i < *count - 1) {
    if (LevelsOverlap(levels[i], levels[i + 1])) {
      ++i;
      continue;
    }
    if (levels[i].count + levels[i + 1].count > kMaxLines) {
      // The two levels together hold more lines than a level takes: they stay apart.
      DimError(PDRAW_SRC_DIMAUTO, __LINE__, "CompactDimensionLinesOnLevel", "nline",
               levels[i].count + levels[i + 1].count);
      ++i;
      continue;
    }
    for (int k = 0; k < levels[i + 1].count; ++k) levels[i].lines[levels[i].count++] = levels[i + 1].lines[k];
    for (int k = i + 1; k < *count - 1; ++k) levels[k] = levels[k + 1];
    // After the shift the last level is a duplicate; unless it is cleared, DimUsedLevels would
    // still count it.
    ClearLevel(levels[*count - 1]);
    --*count;
  }
  return 0;
}

int PDraw::PlaceDimensionLinesToLevels(DR_DIMENSION records[], int count, DR_DIMLEVEL high[], DR_DIMLEVEL low[],
                                       DR_DIMLINE_PRIMARY_LOCATION location, DR_PRIMARY_LOCATION_MODE mode,
                                       double lo, double hi, CDimensionsSettings* settings) {
  const CDimensionsSettings& s = DimSettingsOf(*this, settings);
  // Pointers are sorted rather than the records, because the level lines keep the addresses of the
  // records. The low side takes the smallest crossMin first and the high side the largest
  // crossMax, so each side begins with what lies nearest to it. Ties go by group, then part, then
  // input order.
  std::vector<DR_DIMENSION*> orderA, orderB;
  for (int k = 0; k < count; ++k) orderA.push_back(&records[k]);
  orderB = orderA;
  std::stable_sort(orderA.begin(), orderA.end(), [](const DR_DIMENSION* x, const DR_DIMENSION* y) {
    if (x->crossMin != y->crossMin) return x->crossMin < y->crossMin;
    if (x->group != y->group) return x->group < y->group;
    return x->part < y->part;
  });
  std::stable_sort(orderB.begin(), orderB.end(), [](const DR_DIMENSION* x, const DR_DIMENSION* y) {
    if (x->crossMax != y->crossMax) return x->crossMax > y->crossMax;
    if (x->group != y->group) return x->group < y->group;
    return x->part < y->part;
  });
  // The whole tables are cleared, since lines left from an earlier run would point at records that
  // have been replaced.
  for (int k = 0; k < kMaxLevels; ++k) {
    ClearLevel(high[k]);
    ClearLevel(low[k]);
  }
  int highCount = 0, lowCount = 0;
  // The extent is cut into three bands. With lo = 0 and hi = 1000 the limits are 382 and 618: for
  // the low side a record is near when its crossMin is below 382, and far when it is not near and
  // its crossMax is above 618. The high side mirrors this.
  const double g1 = lo + 0.382 * (hi - lo), g2 = lo + (1 - 0.382) * (hi - lo);
  const bool lowFirst = location == DR_DIMLOC_BELOW || location == DR_DIMLOC_LEFT;

  auto sweep = [&](bool lowSide, int pass) {
    std::vector<DR_DIMENSION*>& order = lowSide ? orderA : orderB;
    for (size_t i = 0; i < order.size(); ++i) {
      DR_DIMENSION& d = *order[i];
      // These values stay as they are in the second pass, so whatever is still unplaced is taken
      // without regard to distance.
      bool isNear = true, isFar = false;
      if (pass == 1) {
        isNear = mode == DR_LOCMODE_ALLNEAR || (lowSide ? d.crossMin < g1 : d.crossMax > g2);
        isFar = mode != DR_LOCMODE_NOFAR && !isNear && (lowSide ? d.crossMax > g2 : d.crossMin < g1);
        // A far record is not put off when a later one in this order partly overlaps it. If the
        // later one got onto this side first, the overlap would keep d out of it.
        for (size_t j = i + 1; isFar && j < order.size(); ++j)
          if (PartialOverlap(CompareDimensionIntervals(*order[j], d))) isFar = false;
      }
      if (lowSide) InsertDimensionLineToLevels(d, low, &lowCount, s, true, pass, isNear, isFar);
      else InsertDimensionLineToLevels(d, high, &highCount, s, false, pass, isNear, isFar);
    }
  };
  // The preferred side goes first in each pass, so a record that both sides would take lands
  // there. Both sides finish the first pass before the second begins, which lets a far record
  // reach its own side first.
  for (int pass = 1; pass <= 2; ++pass) {
    sweep(lowFirst, pass);
    sweep(!lowFirst, pass);
  }
  // Compaction waits for both passes, because placement relies on each level holding a single
  // group, while a merged level can mix them.
  CompactDimensionLinesOnLevel(low, &lowCount);
  CompactDimensionLinesOnLevel(high, &highCount);
  return 0;
}

int PDraw::DimProjectDimensionsTo2D(CDimensionsSettings*) {
  // The face looked at is the opposite of the one GetFace finds for the view direction.
  const int face = OppositeFace(static_cast<DR_FACE>(GetFace(view.viewDirection.data())));
  // The signs make u run to the viewer's right and v upwards on each face. The point (10, 20, 30)
  // becomes (20, 30) on the positive x face, (-10, 30) on the positive y face and (10, -20) on the
  // negative z face.
  auto project = [face](const double w[3], double out[3]) {
    const double x = w[0], y = w[1], z = w[2];
    double u = 0, v = 0;
    switch (face) {
      case DR_FACE_PX: u = y, v = z; break;
      case DR_FACE_NX: u = -y, v = z; break;
      case DR_FACE_PY: u = -x, v = z; break;
      case DR_FACE_NY: u = x, v = z; break;
      case DR_FACE_PZ: u = x, v = y; break;
      case DR_FACE_NZ: u = x, v = -y; break;
      default: break;
    }
    out[0] = u, out[1] = v, out[2] = 0;
  };
  Pvector<long, 32> dims;
  DimGetDimensionsWithProceedFlag(&dims);
  for (int k = 0; k < dims.Count(); ++k) {
    const long h = dims[k];
    double w1[3], w2[3];
    if (!DimGetPoint(*this, h, DR_DIMATT_WCS1, w1)) {
      // Dropping the projected point keeps one from an earlier view from being used: the
      // positioning skips a dimension that lacks either 2D point.
      DeleteAtt(h, DR_DIMATT_2D1);
      DimWarning(PDRAW_SRC_DIMAUTO, __LINE__, "Dr_ProjectDimensionTo2D(): P3DPOINT1_POINT", "attid",
                 static_cast<int>(h));
      continue;
    }
    if (!DimGetPoint(*this, h, DR_DIMATT_WCS2, w2)) {
      DeleteAtt(h, DR_DIMATT_2D2);
      DimWarning(PDRAW_SRC_DIMAUTO, __LINE__, "Dr_ProjectDimensionTo2D(): P3DPOINT2_POINT", "attid",
                 static_cast<int>(h));
      continue;
    }
    double p1[3], p2[3];
    project(w1, p1);
    project(w2, p2);
    DimSetPoint(*this, h, DR_DIMATT_2D1, p1);
    DimSetPoint(*this, h, DR_DIMATT_2D2, p2);
  }
  return 0;
}

int PDraw::Dim2DAutoPositionDimensionLines(CDimensionsSettings* settings, Pvector<int, 32>* parts) {
  // With a list of parts the existing dimension lines are kept.
  if (!parts) DimDeleteDimLines_v2();
  CDimensionsSettings& s = DimSettingsOf(*this, settings);
  // The level lines point into these records until the next run; a record beyond the limit is
  // refused, so the arrays never move.
  std::vector<DR_DIMENSION>& horizontal = dimRunRecords[0];
  std::vector<DR_DIMENSION>& vertical = dimRunRecords[1];
  horizontal.clear();
  vertical.clear();
  horizontal.reserve(kMaxRunRecords);
  vertical.reserve(kMaxRunRecords);
  auto add = [](std::vector<DR_DIMENSION>& to, const DR_DIMENSION& r) {
    if (static_cast<int>(to.size()) >= kMaxRunRecords) {
      DimError(PDRAW_SRC_DIMAUTO, __LINE__, "Dr_2DAutoPositionDimensionLines", "ndim", kMaxRunRecords);
      return;
    }
    to.push_back(r);
  };
  Pvector<long, 32> dims;
  DimGetDimensionsWithProceedFlag(&dims);
  for (int k = 0; k < dims.Count(); ++k) {
    const long h = dims[k];
    const int kind = GetIntAtt(h, DR_DIMATT_KIND);
    double p1[3], p2[3];
    if (!DimGetPoint(*this, h, DR_DIMATT_2D1, p1)) {
      DimWarning(PDRAW_SRC_DIMAUTO, __LINE__, "Dr_2DAutoPositionDimensionLines() : P2DPOINT1_POINT", "attid",
                 static_cast<int>(h));
      continue;
    }
    if (!DimGetPoint(*this, h, DR_DIMATT_2D2, p2)) {
      DimWarning(PDRAW_SRC_DIMAUTO, __LINE__, "Dr_2DAutoPositionDimensionLines() : P2DPOINT2_POINT", "attid",
                 static_cast<int>(h));
      continue;
    }
    DR_DIMENSION r;
    memset(&r, 0, sizeof r);
    r.dimHandle = static_cast<int32_t>(h);
    r.group = GetIntAtt(h, DR_DIMATT_GROUP);
    r.part = GetIntAtt(h, DR_DIMATT_PART1);
    r.style = GetIntAtt(h, DR_DIMATT_STYLE);
    r.tolerance = GetDoubleAtt(h, DR_DIMATT_TOLERANCE);
    r.diameter = GetIntAtt(h, DR_DIMATT_DIAMETER);
    r.placed = false;
    // Orders both pairs, which gives the interval comparison its start <= end. Callers pass the
    // ends along the measured direction first, then the two cross positions.
    auto along = [&r](double a, double b, double c1, double c2) {
      r.start = std::fmin(a, b), r.end = std::fmax(a, b);
      r.crossMin = std::fmin(c1, c2), r.crossMax = std::fmax(c1, c2);
    };
    if (kind == DR_DIM_SIMPLE) {
      // Equal u means a vertical measure: (50, 0) to (50, 200) gives the interval 0 to 200 at
      // cross position 50. A simple dimension that is slanted in this view gets a warning and no
      // line.
      if (p1[0] == p2[0]) {
        along(p1[1], p2[1], p1[0], p1[0]);
        add(vertical, r);
      } else if (p1[1] == p2[1]) {
        along(p1[0], p2[0], p1[1], p1[1]);
        add(horizontal, r);
      } else {
        DimWarning(PDRAW_SRC_DIMAUTO, __LINE__, "Dr_2DAutoPositionDimensionLines", "attid", static_cast<int>(h));
      }
    } else if (kind == DR_DIM_RECTANGULAR) {
      // One rectangle can give two records with the same handle. (10, 20) to (110, 70) gives a
      // horizontal one of 10 to 110 with cross range 20 to 70, and a vertical one with the two
      // ranges exchanged.
      if (!GetIntAtt(h, DR_DIMATT_NOHORIZONTAL)) {
        along(p1[0], p2[0], p1[1], p2[1]);
        add(horizontal, r);
      }
      if (!GetIntAtt(h, DR_DIMATT_NOVERTICAL)) {
        along(p1[1], p2[1], p1[0], p2[0]);
        add(vertical, r);
      }
    }
  }
  double min[3], max[3];
  DimGetMinMaxNotDimlineInDimLineCS(parts, s.includeArrows, min, max);
  // Tables 0 and 1 are the levels below and above, 2 and 3 those left and right; the high table is
  // passed first. Horizontal lines are spread across y, so they take the y extent, and the
  // vertical ones take the x extent.
  PlaceDimensionLinesToLevels(horizontal.data(), static_cast<int>(horizontal.size()), dimLevels[1], dimLevels[0],
                              static_cast<DR_DIMLINE_PRIMARY_LOCATION>(s.horizontalLocation),
                              static_cast<DR_PRIMARY_LOCATION_MODE>(s.horizontalLocationMode), min[1], max[1], &s);
  int location = s.verticalLocation;
  if (location == DR_DIMLOC_RIGHT) location = DR_DIMLOC_ABOVE;
  if (location == DR_DIMLOC_LEFT) location = DR_DIMLOC_BELOW;
  PlaceDimensionLinesToLevels(vertical.data(), static_cast<int>(vertical.size()), dimLevels[3], dimLevels[2],
                              static_cast<DR_DIMLINE_PRIMARY_LOCATION>(location),
                              static_cast<DR_PRIMARY_LOCATION_MODE>(s.verticalLocationMode), min[0], max[0], &s);
  // This table receives the records added in the reference-point mode. It is emptied only after
  // the placement has cleared the levels, which could still point into it.
  memset(dimensions, 0, sizeof dimensions);
  dimensionCount = 0;
  return 0;
}

