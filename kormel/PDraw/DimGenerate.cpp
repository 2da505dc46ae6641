// Generation of dimension lines: each line of each level becomes a dimension-line object on its
// own position line beside the drawing, with its value text, extension-line ends, terminators
// outside for short lines, and its tolerance and diameter marks; fixed-line dimensions become
// lines directly. In the reference-point mode the levels are first rebuilt as running
// dimensions measured from one reference point.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "PDraw.h"
#include "PDraw/Dim-private.h"

namespace {

// The same bound as in the placement, which fills the levels this code extends.
constexpr int kMaxLines = 50;
constexpr int kMaxRecords = 500;

// The cross ends of a level line's dimension: a rectangular dimension of its own is measured
// from one side only.
bool MeasuredFromOneSide(PDraw& d, const DR_DIMENSION& r) {
  // Handle 0 marks the pieces of a record split at the reference point. They keep two separate
  // cross ends even when the dimension they came from was rectangular.
  return r.dimHandle != 0 && d.GetIntAtt(r.dimHandle, DR_DIMATT_KIND) == DR_DIM_RECTANGULAR;
}

// Whether the value is the start or the end of a line on one of the levels before last.
bool IsEndOnLevels(const DR_DIMLEVEL levels[], int last, double value) {
  // Exact comparison works here because neighbouring lines and split pieces take over coordinates
  // by copy.
  for (int l = 0; l < last; ++l)
    for (int i = 0; i < levels[l].count; ++i) {
      const DR_DIMENSION& e = *levels[l].lines[i].dims[0];
      if (e.start == value || e.end == value) return true;
    }
  return false;
}

// Needs i below the count. The vacated last line is zeroed, so no old pointer stays behind the
// count.
void RemoveLine(DR_DIMLEVEL& level, int i) {
  for (int k = i; k < level.count - 1; ++k) level.lines[k] = level.lines[k + 1];
  memset(&level.lines[level.count - 1], 0, sizeof level.lines[0]);
  --level.count;
}

}  // namespace

void PDraw::GenerateFixedLineDimensionLines(CDimensionsSettings*, Pvector<int, 32>* parts) {
  Pvector<long, 32> dims;
  DimGetDimensionsWithProceedFlag(&dims);
  for (int k = 0; k < dims.Count(); ++k) {
    const long h = dims[k];
    // Fixed lines go straight from their two projected points to a dimension line; the positioning
    // makes no records of this kind.
    if (GetIntAtt(h, DR_DIMATT_KIND) != DR_DIM_FIXEDLINE) continue;
    double p1[3], p2[3];
    if (!DimGetPoint(*this, h, DR_DIMATT_2D1, p1)) {
      DimWarning(PDRAW_SRC_DIMAUTO, __LINE__, "GenerateFixedLineDimensionLines() : P2DPOINT1_POINT", "attid",
                 static_cast<int>(h));
      continue;
    }
    if (!DimGetPoint(*this, h, DR_DIMATT_2D2, p2)) {
      DimWarning(PDRAW_SRC_DIMAUTO, __LINE__, "GenerateFixedLineDimensionLines() : P2DPOINT2_POINT", "attid",
                 static_cast<int>(h));
      continue;
    }
    DR_MINMAXPOINT world;
    DimGetMinMaxWCSNotDimline(&world, parts, 0);
    const long line = DimInsert_v2(p1, p2, nullptr, GetIntAtt(h, DR_DIMATT_STYLE), GetIntAtt(h, DR_DIMATT_GROUP), &world);
    // The terminators and the text position come from the persistent dimension itself, as there is
    // no level line to supply them.
    for (int a : {DR_DIMATT_TERM1, DR_DIMATT_TERM2, DR_DIMATT_TEXTPOS}) SetIntAtt(line, a, GetIntAtt(h, a));
  }
}

int PDraw::GenerateLevelDimensionLines(CDimensionsSettings* settings, Pvector<int, 32>* parts, int table, double step,
                                 double position, bool horizontal) {
  const CDimensionsSettings& s = DimSettingsOf(*this, settings);
  DR_MINMAXPOINT world;
  DimGetMinMaxWCSNotDimline(&world, parts, 0);
  DR_DIMLEVEL* levels = dimLevels[table];
  const int used = DimUsedLevels(levels);
  double p = position;
  // Level l lies at position + l * step: from -100 with a step of -100 the levels stand at -100,
  // -200 and -300.
  for (int l = 0; l < used; ++l, p += step) {
    const DR_DIMLEVEL& level = levels[l];
    for (int i = 0; i < level.count; ++i) {
      const DR_DIMLEVELLINE& ll = level.lines[i];
      const DR_DIMENSION* d = ll.dims[0];
      if (!d) return -1;
      double c1 = d->crossMin, c2 = d->crossMax;
      // Both extension lines of a rectangular dimension start from the side nearer to the position
      // line. With a cross range of 20 to 70 and the line at -100, both start at 20; at equal
      // distances crossMax is taken.
      if (MeasuredFromOneSide(*this, *d))
        c1 = c2 = std::fabs(d->crossMin - p) < std::fabs(d->crossMax - p) ? d->crossMin : d->crossMax;
      // An override of 0 means the measured length. The reference-point mode sets it to the
      // distance from the reference point, and the text is rounded to a whole number, 1234.6
      // giving 1235.
      const double value = ll.valueOverride != 0 ? ll.valueOverride : std::fabs(d->end - d->start);
      char text[400];
      snprintf(text, sizeof text, "%.0f", value);
      // A horizontal line runs along x at height p; a vertical one exchanges the coordinates. The
      // extension ends below follow the same rule, with the cross ends in place of p.
      const double a[3] = {horizontal ? d->start : p, horizontal ? p : d->start, 0};
      const double b[3] = {horizontal ? d->end : p, horizontal ? p : d->end, 0};
      const long h = DimInsert_v2(a, b, text, d->style, d->group, &world);
      if (s.extensionLines) {
        const double e1[3] = {horizontal ? d->start : c1, horizontal ? c1 : d->start, 0};
        const double e2[3] = {horizontal ? d->end : c2, horizontal ? c2 : d->end, 0};
        SetPointAtt(h, DR_DIMLINE_EXT1, e1);
        SetPointAtt(h, DR_DIMLINE_EXT2, e2);
      }
      // Zero fields are not written, so they leave what DimInsert_v2 set up from the style.
      if (ll.startTerminator) SetIntAtt(h, DR_DIMATT_TERM1, ll.startTerminator);
      if (ll.endTerminator) SetIntAtt(h, DR_DIMATT_TERM2, ll.endTerminator);
      if (ll.textPosition) SetIntAtt(h, DR_DIMATT_TEXTPOS, ll.textPosition);
      const double lo = std::fmin(d->start, d->end), hi = std::fmax(d->start, d->end);
      if (s.shortLength > 0 && s.referencePointMode == 0 && hi - lo <= s.shortLength) {
        // Only a line at an end of its level has free room beside it. With a short length of 150,
        // the level [0,100], [100,600], [600,700] treats its first and third lines this way. A
        // lone short line is both first and last, and is handled as first.
        bool first = true, last = true;
        for (int k = 0; k < level.count; ++k) {
          const DR_DIMENSION* e = level.lines[k].dims[0];
          if (k == i || !e) continue;
          if (std::fmin(e->start, e->end) < lo) first = false;
          if (std::fmax(e->start, e->end) > hi) last = false;
        }
        if (first || last) {
          // Short end lines get their arrowheads outside, and the text beside them.
          const int pairs[2][2] = {{ll.startTerminator, DR_DIMATT_TERM1}, {ll.endTerminator, DR_DIMATT_TERM2}};
          for (const auto& [own, attribute] : pairs) {
            // A level line without a terminator of its own falls back on the dimension style's, so
            // the arrow test sees what would be drawn.
            int t = own != 0 ? own : GetIntAtt(s.dimStyle, attribute);
            if (t & DR_TERM_ARROW) {
              // Only the arrow bit is exchanged; other bits of the terminator are kept.
              t = (t & ~DR_TERM_ARROW) | DR_TERM_ARROWOUT;
              SetIntAtt(h, attribute, t);
            }
          }
          SetIntAtt(h, DR_DIMATT_TEXTPOS, first ? 4 : 5);
        }
      }
      if (s.referencePointMode) {
        SetIntAtt(h, DR_DIMATT_REFTEXT, 1);
        MinMaxSetECSDimLine_v2(h);
      }
      SetDoubleAtt(h, DR_DIMATT_TOLERANCE, d->tolerance);
      SetIntAtt(h, DR_DIMATT_DIAMETER, d->diameter);
    }
  }
  return 0;
}

int PDraw::DimGenerateDimensionLines(CDimensionsSettings* settings, Pvector<int, 32>* parts) {
  CDimensionsSettings& s = DimSettingsOf(*this, settings);
  GenerateFixedLineDimensionLines(&s, parts);
  // The switch rewrites the level tables in place and must come before they are drawn. The
  // positioning has to fill them anew before another generation.
  if (s.referencePointMode) SwitchToReferencePointMode(&s, parts);
  double min[3], max[3];
  DimGetMinMaxNotDimlineInDimLineCS(parts, s.includeArrows, min, max);
  // With a spacing and a gap of 100 and a drawing from y = 0 to 500, the lines below start at -100
  // and go down, and those above start at 600 and go up.
  const double spacing = DimLevelSpacing(s), gap = DimFirstLevelGap(s);
  // A line without a first dimension ends its table only.
  GenerateLevelDimensionLines(&s, parts, 0, -spacing, min[1] - gap, true);
  GenerateLevelDimensionLines(&s, parts, 1, spacing, max[1] + gap, true);
  GenerateLevelDimensionLines(&s, parts, 2, -spacing, min[0] - gap, false);
  GenerateLevelDimensionLines(&s, parts, 3, spacing, max[0] + gap, false);
  return 0;
}

int PDraw::SwitchToReferencePointMode(CDimensionsSettings* settings, Pvector<int, 32>* parts) {
  CDimensionsSettings& s = DimSettingsOf(*this, settings);
  DR_MINMAXPOINT world;
  DimGetMinMaxWCSNotDimline(&world, parts, 0);
  double m[4][4];
  DimGetDimensionLinesCoordinateSystem(m, DR_FACE_NONE, &world, 0.0);
  const Cgm_coordsystem plane(m);
  // The settings are packed: their point is copied out before it is used as one.
  double point[3];
  memcpy(point, s.referencePoint, sizeof point);
  const Cgm_point reference(point[0], point[1], point[2]);
  Cgm_point r;
  // The levels are in plane coordinates, so the reference point is taken from world coordinates
  // into the plane before it is compared with them.
  gm_point_trans_to_cs(&reference, &plane, &r);
  // In the order of the level tables: below, above, left, right. Horizontal lines measure along x,
  // so their reference is r.x and its cross position r.y; for vertical lines the two change
  // places.
  const struct {
    bool lowSide;
    double ref, cross;
  } tables[4] = {{true, r.x, r.y}, {false, r.x, r.y}, {true, r.y, r.x}, {false, r.y, r.x}};
  for (int t = 0; t < 4; ++t) {
    const int used = DimUsedLevels(dimLevels[t]);
    for (int l = 0; l < used; ++l)
      SwitchOneLevelToReferencePointMode(tables[t].lowSide, &dimLevels[t][l], tables[t].ref, tables[t].cross,
                                         dimensions, &dimensionCount);
  }
  // Duplicates are looked for between levels, so every level must have been switched and split
  // first.
  for (int t = 0; t < 4; ++t) ExcludeDoubleReferencePointDimensionLines(dimLevels[t], tables[t].ref);
  const double at[3] = {r.x, r.y, 0};
  ShowReferencePointCircle(&s, at, &world);
  return 0;
}

int PDraw::SwitchOneLevelToReferencePointMode(bool lowSide, DR_DIMLEVEL* level, double ref, double crossRef,
                                              DR_DIMENSION* records, int* recordCount) {
  if (!level || level->count == 0) return 0;
  // The walk below finds gaps by comparing each start with the previous end, which works only in
  // rising order.
  std::stable_sort(level->lines, level->lines + level->count, [](const DR_DIMLEVELLINE& x, const DR_DIMLEVELLINE& y) {
    return x.dims[0]->start < y.dims[0]->start;
  });
  // A new record goes to the table and onto a new line of its own at the end of the level; a
  // full table takes no more.
  auto add = [&](const DR_DIMENSION& r) {
    if (*recordCount >= kMaxRecords) {
      DimError(PDRAW_SRC_DIMAUTO, __LINE__, "SwitchOneLevelToReferencePointMode", "ndim", *recordCount);
      return;
    }
    // The level keeps the address of the stored copy, never of the local record, which is gone
    // after the call.
    DR_DIMENSION& stored = records[(*recordCount)++];
    stored = r;
    if (level->count >= kMaxLines) return;
    DR_DIMLEVELLINE& line = level->lines[level->count++];
    memset(&line, 0, sizeof line);
    line.dims[0] = &stored;
    line.dimCount = 1;
  };
  // Starting at the reference point makes the space before the first line a gap too: with ref = 0
  // and lines [100,200] and [300,400], the lines [0,100] and [200,300] are added.
  double prev = ref, prevCross = crossRef;
  // The count is fixed before the walk, so lines added on the way are not walked themselves.
  const int before = level->count;
  DR_DIMENSION* last = nullptr;
  for (int i = 0; i < before; ++i) {
    DR_DIMENSION* d = level->lines[i].dims[0];
    last = d;
    const double a = d->start, b = d->end;
    double c1 = d->crossMin, c2 = d->crossMax;
    if (MeasuredFromOneSide(*this, *d)) c1 = c2 = lowSide ? d->crossMin : d->crossMax;
    if (prev < a) {
      DR_DIMENSION gap = *d;
      gap.start = prev, gap.crossMin = prevCross, gap.end = a, gap.crossMax = c1;
      add(gap);
    }
    // A line across the reference point is cut in two: with ref = 150, [100,200] becomes [100,150]
    // in the existing record and [150,200] in a new one. The copy must be taken before the record
    // is shortened, and prev moves on from the original end b.
    if (a < ref && ref < b) {
      DR_DIMENSION beyond = *d;
      beyond.dimHandle = 0, beyond.start = ref, beyond.crossMin = crossRef;
      add(beyond);
      d->end = ref, d->crossMin = c1, d->crossMax = crossRef, d->dimHandle = 0;
    }
    prev = b, prevCross = c2;
  }
  // When the last line ends before the reference point, one more closes the distance: with ref =
  // 500 and [100,200], [200,500] is added.
  if (last && prev < ref) {
    DR_DIMENSION closing = *last;
    closing.start = prev, closing.crossMin = prevCross, closing.end = ref, closing.crossMax = crossRef;
    add(closing);
  }
  // Each line now shows the distance from the reference point to its outer end, which gets the
  // arrow. With ref = 0, [0,100] reads 100 with a dot at the start, and [100,200] reads 200 with a
  // tick there. Left of ref = 500, [200,300] reads 300 with the arrow at 200.
  for (int i = 0; i < level->count; ++i) {
    DR_DIMLEVELLINE& line = level->lines[i];
    const double start = line.dims[0]->start, end = line.dims[0]->end;
    auto set = [&line](int t1, int t2, int position, double value) {
      line.startTerminator = t1, line.endTerminator = t2, line.textPosition = position;
      line.valueOverride = static_cast<int32_t>(std::trunc(value));
    };
    if (start < ref && end < ref) set(DR_TERM_ARROW, DR_TERM_TICK, 1, ref - start);
    else if (start < ref && end == ref) set(DR_TERM_ARROW, DR_TERM_DOT, 1, ref - start);
    else if (start > ref && end > ref) set(DR_TERM_TICK, DR_TERM_ARROW, 2, end - ref);
    else if (start == ref && end > ref) set(DR_TERM_DOT, DR_TERM_ARROW, 2, end - ref);
  }
  return 0;
}

int PDraw::ExcludeDoubleReferencePointDimensionLines(DR_DIMLEVEL levels[], double ref) {
  int n = DimUsedLevels(levels);
  // Goes from the outermost level inwards and leaves level 0 alone, as no level lies nearer to the
  // drawing.
  for (int l = n - 1; l >= 1; --l) {
    DR_DIMLEVEL& level = levels[l];
    int i = 0;
    bool kept = false;
    while (i < level.count && level.lines[i].dims[0]->start < ref) {
      // Left of the reference point the outer end is the start. If a nearer level already has a
      // line end there, the same distance would be shown twice: with [200,500] on level 0 and ref
      // = 500, a leading [200,350] further out is removed. Once one line is kept, the following
      // ones on this side stay too.
      if (!kept && IsEndOnLevels(levels, l, level.lines[i].dims[0]->start)) {
        RemoveLine(level, i);
      } else {
        kept = true;
        ++i;
      }
    }
    while (i < level.count && IsEndOnLevels(levels, l, level.lines[i].dims[0]->end)) RemoveLine(level, i);
  }
  // A level emptied above overlaps nothing, so compaction folds it away. Left in place, its zero
  // count would make DimUsedLevels stop there and lose the levels beyond.
  CompactDimensionLinesOnLevel(levels, &n);
  return 0;
}

int PDraw::ShowReferencePointCircle(CDimensionsSettings* settings, const double point[3],
                                    const DR_MINMAXPOINT* extents) {
  const CDimensionsSettings& s = DimSettingsOf(*this, settings);
  if (s.referenceCircleSize <= 0) return 0;
  const long h = CreateObj();
  SetIntAtt(h, DRATT_OBJTYPE, DROBJ_TUBE);
  SetIntAtt(h, DRATT_PEN, s.referenceCirclePen);
  double m[4][4];
  DimGetDimensionLinesCoordinateSystem(m, DR_FACE_NONE, extents, 0.0);
  Cgm_coordsystem move;
  move.SetOrigin(Cgm_point(point[0], point[1], 0));
  // The move stands on the right, so it acts first: the point is offset within the plane, and the
  // result is then taken to world coordinates.
  const Cgm_coordsystem cs = Cgm_coordsystem(m) * move;
  SetCSAtt(h, DRATT_CS, cs.m);
  // A tube's geometry is its length and then its radius, so the circle is a tube 100 long with the
  // size setting as its radius.
  const double geometry[3] = {100.0, s.referenceCircleSize, 0.0};
  SetAtt(h, DRATT_GEOMETRY, geometry, sizeof geometry);
  return 0;
}
