// Dimension lines: in-memory objects of type 1011 that carry a measured distance in the plane of
// the view, drawn as the line with a terminator at each end, optional extension lines back to
// the dimensioned thing and the value text placed by the line's style.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>

#include "PDraw.h"
#include "PDraw/Dim-private.h"

namespace {

// Longest text in bytes without the closing zero, hence the buffers of one byte more.
constexpr size_t kMaxText = 1023;

// A system with the given origin and x and y axes (z = x cross y).
Cgm_coordsystem Local(const Cgm_point& origin, const Cgm_vector& x, const Cgm_vector& y) {
  // x and y should be perpendicular unit vectors, since nothing is normalised here. For x (0,1,0)
  // and y (-1,0,0) the cross product gives z (0,0,1).
  Cgm_coordsystem cs;
  cs.SetOrigin(origin);
  cs.SetX(x);
  cs.SetY(y);
  cs.SetZ(x.Cross(y));
  return cs;
}

// The shapes of a terminator code, in the end's local system (x runs from the end into the line).
void DrawTerminator(PDraw& d, int code, double s) {
  // The code is a set of bits, each tested on its own, so one end can carry several shapes at
  // once. All of them scale with s.
  auto line = [&d](double x1, double y1, double x2, double y2) {
    const double a[3] = {x1, y1, 0}, b[3] = {x2, y2, 0};
    d.DrawLine(a, b);
  };
  if (code & DR_TERM_TICK) line(0, -s, 0, s);
  if (code & DR_TERM_SLASH) line(-s, -s, s, s);
  if (code & DR_TERM_SLASH2) line(-s, s, s, -s);
  if (code & DR_TERM_ARROW) {
    // The tip is at the end itself and the legs open into the line: with s = 3 they start at (6,3)
    // and (6,-3).
    line(2 * s, s, 0, 0);
    line(2 * s, -s, 0, 0);
  }
  if (code & DR_TERM_ARROWOUT) {
    // The mirror image, outside the line, with a tail of 6 s that leads away from it.
    line(-2 * s, s, 0, 0);
    line(-2 * s, -s, 0, 0);
    line(-6 * s, 0, 0, 0);
  }
  if (code & DR_TERM_DOT) {
    const double origin[3] = {0, 0, 0}, axis[3] = {0, 0, 1};
    d.DrawTube(origin, axis, 1.0, 0.75 * s, true);
  }
}

}  // namespace

long PDraw::DimInsert_v2(const double p1[3], const double p2[3], const char* text, long style, int group,
                         const DR_MINMAXPOINT* extents) {
  const long h = CreateObj();
  SetIntAtt(h, DRATT_OBJTYPE, DROBJ_DIMLINE);
  if (text) SetStringAtt(h, DR_DIMLINE_TEXT, text);
  SetPointAtt(h, DRATT_DIMPOINT1, p1);
  SetPointAtt(h, DRATT_DIMPOINT2, p2);
  SetIntAtt(h, DRATT_DIMSTYLE, static_cast<int>(style));
  SetIntAtt(h, DR_DIMLINE_GROUP, group);
  double plane[4][4];
  // The plane is worked out once and stored, and drawing only reads it back. The extent update
  // comes last, when points and system are on the object.
  DimGetDimensionLinesCoordinateSystem(plane, DR_FACE_NONE, extents, 0.0);
  SetCSAtt(h, DRATT_CS, plane);
  MinMaxSetECSDimLine_v2(h);
  return h;
}

int PDraw::DimDeleteDimLines_v2() {
  int count = 0;
  long* list = GetObjList(&count);
  for (int k = 0; k < count; ++k)
    if (GetIntAtt(list[k], DRATT_OBJTYPE) == DROBJ_DIMLINE) DeleteObj(list[k]);
  // The array is handed back with ReleaseObjList, and only if there is one.
  if (list) ReleaseObjList(list);
  return 0;
}

int PDraw::DimDrawDimLine_v2(long line, int linePen, int extensionPen, int textPen) {
  if (GetIntAtt(line, DRATT_OBJTYPE) != DROBJ_DIMLINE)
    DimWarning(PDRAW_SRC_DIMLINE, __LINE__, "Dr_DrawDimLine_v2()", "hobj", static_cast<int>(line));
  const int rememberedPen = penId;
  // A pen of 0 means "leave the current pen"; the same holds for the extension and text pens.
  if (linePen != 0) SetPen(linePen);
  Cgm_point p1, p2, e1, e2;
  GetPointAtt(line, DRATT_DIMPOINT1, p1.data());
  GetPointAtt(line, DRATT_DIMPOINT2, p2.data());
  bool hasE1 = GetPointAtt(line, DR_DIMLINE_EXT1, e1.data()) == 1;
  bool hasE2 = GetPointAtt(line, DR_DIMLINE_EXT2, e2.data()) == 1;
  double plane[4][4];
  if (!GetCSAtt(line, DRATT_CS, plane)) {
    // This exit lies before PushCS, so only the pen has to be put back.
    if (linePen != 0) SetPen(rememberedPen);
    return -1;
  }
  // Paired with the PopCS at the end. The LoadCS calls in between replace the current system and
  // push nothing.
  PushCS();
  LoadCS(plane);
  DrawLine(p1.data(), p2.data());

  // Values of the line itself when non-zero, else of its style.
  const long style = GetIntAtt(line, DRATT_DIMSTYLE);
  // Since 0 means "not set", a line cannot override a non-zero style value with 0.
  auto own = [&](int attribute) {
    const int v = GetIntAtt(line, attribute);
    return v != 0 ? v : GetIntAtt(style, attribute);
  };

  // Terminators. The ends are put in order (lower or left end first); their extension lines go
  // with them, so each still leaves from its own end.
  const int t1 = own(DR_DIMATT_TERM1), t2 = own(DR_DIMATT_TERM2);
  // Exact comparisons. Two equal points count as vertical, and a slanting line is neither, so it
  // gets no terminators.
  const bool vertical = p1.x == p2.x, horizontal = !vertical && p1.y == p2.y;
  auto swapEnds = [&]() {
    std::swap(p1, p2);
    std::swap(e1, e2);
    std::swap(hasE1, hasE2);
  };
  // The terminator codes are not swapped, so t1 belongs to the lower or left end whichever way the
  // points were stored.
  if (vertical && p1.y > p2.y) swapEnds();
  if (horizontal && p1.x > p2.x) swapEnds();
  if (vertical || horizontal) {
    const double s = GetDoubleAtt(style, DRATT_DIMSTYLE_SIZE);
    // Each end's x axis points into the line, so one drawing routine serves both ends and the
    // shapes come out mirrored.
    const Cgm_coordsystem first = vertical ? Local(p1, Cgm_vector(0, 1, 0), Cgm_vector(-1, 0, 0))
                                           : Local(p1, Cgm_vector(1, 0, 0), Cgm_vector(0, 1, 0));
    const Cgm_coordsystem second = vertical ? Local(p2, Cgm_vector(0, -1, 0), Cgm_vector(1, 0, 0))
                                            : Local(p2, Cgm_vector(-1, 0, 0), Cgm_vector(0, -1, 0));
    for (const auto& [cs, code] : {std::pair<Cgm_coordsystem, int>{first, t1}, {second, t2}}) {
      PushCS();
      MultiplyCS(cs.m);
      DrawTerminator(*this, code, s);
      PopCS();
    }
  }

  // Extension lines, each in its own pen when one is given.
  auto extension = [&](const Cgm_point& a, const Cgm_point& b) {
    // Remembers the pen in use at this moment, which may be linePen, so the line's pen is back
    // afterwards. The reference text's leader is drawn through here too.
    const int previous = penId;
    if (extensionPen != 0) SetPen(extensionPen);
    DrawLine(a.data(), b.data());
    if (extensionPen != 0) SetPen(previous);
  };
  if (hasE1) extension(p1, e1);
  if (hasE2) extension(p2, e2);

  // The text's place and alignment.
  const int side = own(DR_DIMATT_TEXTSIDE), position = own(DR_DIMATT_TEXTPOS);
  int direction = own(DR_DIMATT_TEXTDIR);
  double gap = GetDoubleAtt(style, DR_DIMATT_TEXTGAP);
  const bool ref = GetIntAtt(line, DR_DIMATT_REFTEXT) != 0;
  double leader = 5 * gap;
  SetFont(GetIntAtt(style, DR_DIMATT_FONT));
  Cgm_coordsystem w(plane);
  LoadCS(plane);
  double angle = 0;
  // For a line from 0 to 100 and a gap of 2, positions 1, 2, 4 and 5 give 0, 100, -2 and 102, and
  // any other gives the middle, 50.
  auto along = [&](double lower, double upper) {
    switch (position) {
      case 1: return lower;
      case 2: return upper;
      case 4: return lower - gap;
      case 5: return upper + gap;
      default: return (lower + upper) / 2;
    }
  };
  if (vertical) {
    const double t = along(p1.y, p2.y);
    // The local x axis runs up the line for direction 1 and down it otherwise, so the alignments
    // for the two ends change places with the direction.
    if (!ref) {
      if (position == 1 || position == 5) textAlign = direction != 1 ? 2 : 0;
      else if (position == 2 || position == 4) textAlign = direction == 1 ? 2 : 0;
      else textAlign = 6;
    } else {
      // The leader goes to the side away from e1. The direction is set to match, so that the local
      // y axis points along the leader and the positive gap below lands at its end.
      const bool leftward = p1.x < e1.x;
      // Both angles turn the text to run along the plane's positive x axis.
      angle = leftward ? 270 : 90;
      direction = leftward ? 1 : 2;
      textAlign = leftward ? 2 : 0;
      extension(Cgm_point(p1.x, t, p1.z), Cgm_point(leftward ? p1.x - leader : p1.x + leader, t, p1.z));
      gap = leader;
    }
    w = w * (direction == 1 ? Local(Cgm_point(p1.x, t, 0), Cgm_vector(0, 1, 0), Cgm_vector(-1, 0, 0))
                            : Local(Cgm_point(p1.x, t, 0), Cgm_vector(0, -1, 0), Cgm_vector(1, 0, 0)));
  } else if (horizontal) {
    const double t = along(p1.x, p2.x);
    if (!ref) {
      textAlign = (position == 1 || position == 5) ? 0 : (position == 2 || position == 4) ? 2 : 6;
    } else {
      // Here the sign of the leader carries the side: with the line below e1 it becomes negative,
      // and so does the gap taken from it.
      if (p1.y < e1.y) {
        leader = -leader;
        textAlign = 2;
      } else {
        textAlign = 0;
      }
      extension(Cgm_point(t, p1.y, p1.z), Cgm_point(t, p1.y + leader, p1.z));
      angle = 90;
      gap = leader;
    }
    w = w * Local(Cgm_point(t, p1.y, 0), Cgm_vector(1, 0, 0), Cgm_vector(0, 1, 0));
  }
  if (!ref) {
    // Side 1 keeps the gap along positive local y; any other side turns it to the opposite side of
    // the line.
    if (side == 1) textAlign |= 24;
    else gap = -gap;
  } else {
    textAlign |= 16;
  }
  // The shift must come before the rotation, because it is measured across the line and not along
  // the turned text axes.
  w = w * Local(Cgm_point(0, gap, 0), Cgm_vector(1, 0, 0), Cgm_vector(0, 1, 0));
  if (angle != 0) {
    const double r = std::fmod(angle, 360.0) * M_PI / 180.0;
    w = w * Local(Cgm_point(), Cgm_vector(std::cos(r), std::sin(r), 0), Cgm_vector(-std::sin(r), std::cos(r), 0));
  }

  // The text: the line's own, else its length; then the tolerance and the diameter sign.
  std::string text;
  if (const char* given = GetStringAtt(line, DR_DIMLINE_TEXT)) {
    text.assign(given, strnlen(given, kMaxText));
  } else {
    char value[kMaxText + 1];
    // Rounded to whole units: a length of 1249.6 reads "1250".
    snprintf(value, sizeof value, "%.0f", gm_distance(&p1, &p2));
    text = value;
  }
  const double tolerance = GetDoubleAtt(line, DR_DIMATT_TOLERANCE);
  if (tolerance != 0) {
    char value[kMaxText + 1];
    // The sign is one byte of a single-byte character set, as is the diameter sign.
    snprintf(value, sizeof value, "\xB1%.*f", DimNumberOfFractionalDigits(tolerance), tolerance);
    text += value;
  }
  if (text.size() > kMaxText) text.resize(kMaxText);
  // Inserted after the cut to the maximum, and only if there is still room for it.
  if (GetIntAtt(line, DR_DIMATT_DIAMETER) != 0 && text.size() < kMaxText - 1) text.insert(text.begin(), '\xD8');

  const int rememberedTextPen = textPenId;
  if (textPen != 0) textPenId = textPen;
  // The system now holds place, gap and rotation, so the text is drawn at the origin.
  LoadCS(w.m);
  const double origin[3] = {0, 0, 0};
  DrawTextA(origin, text.c_str());
  if (textPen != 0) textPenId = rememberedTextPen;
  if (linePen != 0) SetPen(rememberedPen);
  PopCS();
  return 0;
}
