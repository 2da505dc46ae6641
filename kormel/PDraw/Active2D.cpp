// The hidden-line 2D back end: primitives are collected as elements of the geometry engine's
// model active2DModel, in world coordinates, and drawn at once: the engine removes the edges the
// solids hide from the eye, and what is left is drawn with GDI, texts in Windows fonts.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "PDraw.h"
#include "PDraw/Draw-private.h"
#include "PLib/PDebug.h"

namespace {

// Turns primitives into nodes of active2DModel, then turns that model into lines and texts on a
// device context. The a2 primitives take points through the current coordinate system to world
// coordinates and append them. A2DrawHDC later builds an edge picture from the model, moves it to
// device coordinates and walks its nodes, handing text lines to DrawTextLine and, with clipping
// on, cutting each piece with a2ClipSegment. Drawing has no clearing step of its own, so a new
// picture starts with A2InitActive2D.
constexpr double kRadiansPerDegree = 0.017453292519943278;
constexpr double kDegreesPerRadian = 57.29577951308238;
constexpr int kTextBuffer = 1024;  // the joined pieces of one text line, with its terminating zero

// Pens go into the model as 16-bit values, so a pen number beyond that range would not survive the
// cast.
int16_t Pen(const PDraw& d) { return static_cast<int16_t>(d.penId); }

Cgm_point World(PDraw& d, const double p[3]) { return d.TopCS().Apply(Cgm_point(p)); }

Cgm_vector WorldVector(PDraw& d, const double v[3]) { return Cgm_vector(v).TransformedBy(d.TopCS()); }

// The unit normal of the current x-y plane.
Cgm_vector PlaneNormal(PDraw& d) {
  // Taken as x cross y and not from the system's Z, so in a mirrored system it points opposite to
  // Z. Normalizing makes it independent of the system's scale.
  const Cgm_vector x = d.TopCS().X(), y = d.TopCS().Y();
  Cgm_vector n;
  gm_vector_crossproduct_normalized(&x, &y, &n);
  return n;
}

// Brings an angle into 0..360.
double Wrap360(double a) {
  while (a < 0) a += 360;
  while (a > 360) a -= 360;
  // Both 0 and 360 come back unchanged, so a full turn given as 0 to 360 keeps its sweep; -90
  // becomes 270 and 720 becomes 360.
  return a;
}

int a2Polygon(PDraw& d, int n, const double (*points)[3]) {
  if (n < 2) return 0;
  gm_model* m = &d.active2DModel;
  for (int k = 0; k < n; ++k) {
    const Cgm_point p = World(d, points[k]);
    // The start test comes first and the end test second, so two points give a start and an end
    // with no midpoint.
    if (k == 0) gm_pface_startpoint(m, &p, Pen(d));
    else if (k == n - 1) gm_pface_endpoint(m, &p, Pen(d));
    else gm_pface_midpoint(m, &p, Pen(d));
  }
  return 0;
}

int a2Polyline(PDraw& d, int n, const double (*points)[3], bool closed) {
  if (n < 2) return 0;
  gm_model* m = &d.active2DModel;
  const Cgm_point first = World(d, points[0]);
  gm_poly_startpoint(m, &first, Pen(d));
  // A closed line has all points after the first as midpoints and ends on the first again: 4
  // points give start, 3 midpoints and end. An open one keeps its last point for the end, so 4
  // points give 2 midpoints.
  const int middles = closed ? n - 1 : n - 2;
  for (int k = 1; k <= middles; ++k) {
    const Cgm_point p = World(d, points[k]);
    gm_poly_midpoint(m, &p, Pen(d));
  }
  const Cgm_point last = closed ? first : World(d, points[n - 1]);
  // The end node takes no pen, since a node's pen colours the piece that leaves it and nothing
  // leaves the end.
  gm_poly_endpoint(m, &last);
  return 0;
}

void a2Ellipse(PDraw& d, const double* c, double rx, double ry, double start, double end) {
  start = Wrap360(start);
  end = Wrap360(end);
  // Keeps the sweep positive: 350 to 10 becomes 350 to 370, an arc of 20 degrees, and equal angles
  // such as 90 and 90 become a full turn.
  if (end <= start) end += 360;
  const Cgm_vector n = PlaneNormal(d);
  Cgm_vector major;
  double ratio;
  if (rx >= ry) {
    major = d.TopCS().X();
    // The axis gives only the direction; its length is set to the radius, so a scale in the
    // current system does not change the ellipse's size.
    major.SetLength(rx);
    // The test keeps two zero radii from dividing zero by zero.
    ratio = rx != 0 ? ry / rx : 0;
  } else {
    // The major axis is y: the angles count from it.
    major = d.TopCS().Y();
    major.SetLength(ry);
    ratio = rx / ry;
    const double sweep = end - start;
    // Adding 270 is the same as taking off 90: a start at 90, on the y axis, becomes 360, the
    // start of the major axis, and a start at 0 becomes 270. The sweep is saved first and added
    // back, so that reducing the start cannot turn the arc around.
    start += 270;
    while (start > 360) start -= 360;
    end = start + sweep;
  }
  const Cgm_point centre = World(d, c);
  gm_ellipse(&d.active2DModel, Pen(d), &centre, &n, &major, start * kRadiansPerDegree, end * kRadiansPerDegree,
             ratio);
}

void a2Circle(PDraw& d, const double* c, double r) {
  const Cgm_point centre = World(d, c);
  const Cgm_vector n = PlaneNormal(d);
  gm_circle(&d.active2DModel, Pen(d), &centre, &n, r);
}

int a2Cube(PDraw& d, const double* c, const double* size) {
  const Cgm_point centre = World(d, c);
  const Cgm_vector x = d.TopCS().X(), z = d.TopCS().Z();
  // Negative sizes count by their magnitude. The x and z axes fix the orientation, and the lengths
  // are passed on without the system's scale.
  gm_box(&d.active2DModel, &centre, &x, &z, std::fabs(size[0]), std::fabs(size[1]), std::fabs(size[2]), Pen(d),
         0);
  return 0;
}

int a2Tube(PDraw& d, const double* p, const double* axis, double length, double radius, bool edges) {
  const Cgm_point centre = World(d, p);
  const Cgm_vector a = WorldVector(d, axis);
  // Bit 256 on the axis node makes the mantle a hiding surface.
  gm_cduct(&d.active2DModel, &centre, &a, 2 * radius, length, Pen(d), edges ? 0 : 256);
  return 0;
}

// The position is already in world coordinates and must not go through the current system again;
// only the text's directions come from that system. Null or empty text appends nothing.
void a2Text(PDraw& d, const double world[3], const char* text) {
  if (!text || !*text) return;
  const Cgm_point position(world);
  const Cgm_vector x = d.TopCS().X(), z = d.TopCS().Z();
  gm_textline(&d.active2DModel, &position, &x, &z, 1.0, 1.0, text, 0, 0, 0, d.fontFace ? d.fontFace : "Arial", 0,
              0, 0);
  // The font data travels in a node of its own that must directly follow the text line, because
  // DrawTextLine looks for it right after the last text piece. Nothing may be appended between the
  // two.
  DR_TEXTATTR_NODE attr{DR_NODE_TEXTATTR, Pen(d), d.fontId, d.textAlign, d.strokeCharHeight * 24,
                        d.strokeCharWidth * 24};
  gm_node node;
  // The bytes are copied here by the size of gm_node and copied back in DrawTextLine by the size
  // of DR_TEXTATTR_NODE, so both structs must have the same size.
  memcpy(&node, &attr, sizeof node);
  if (gm_model_append_node(&d.active2DModel, &node) != 0) {
    PDebug::SetFileLine(PDRAW_SRC_ACTIVE2D, __LINE__);
    PDebug::AfterReport(PDebug::Message("PDraw::a2Text -99994"), false, -1);
  }
}

int a2RoundedCube(PDraw& d, const double* c, const double* size, double radius);

// The hidden-line back end: each primitive appended to the drawing's 2D model.
class Active2DBackend : public PDrawBackend {
 public:
  int Polygon(PDraw& d, int n, const double (*points)[3]) override { return a2Polygon(d, n, points); }

  int Polyline(PDraw& d, int n, const double (*points)[3], bool closed) override {
    return a2Polyline(d, n, points, closed);
  }

  void Ellipse(PDraw& d, const double* c, double rx, double ry, double start, double end) override {
    a2Ellipse(d, c, rx, ry, start, end);
  }

  void Circle(PDraw& d, const double* c, double r, bool) override { a2Circle(d, c, r); }

  int Cube(PDraw& d, const double* c, const double* size) override { return a2Cube(d, c, size); }

  int RoundedCube(PDraw& d, const double* c, const double* size, double radius) override {
    return a2RoundedCube(d, c, size, radius);
  }

  int Tube(PDraw& d, const double* p, const double* axis, double length, double radius, bool edges) override {
    return a2Tube(d, p, axis, length, radius, edges);
  }

  void Text(PDraw& d, const double world[3], const char* text) override { a2Text(d, world, text); }
};

// A box with bevelled edges and cut corners, as 26 faces: the six face rectangles, the twelve
// edge bevels and the eight corner triangles.
int a2RoundedCube(PDraw& d, const double* c, const double* size, double radius) {
  // Half sizes, measured from the centre; the bevel must not exceed the smallest of them or the
  // vertices pass each other.
  const double h[3] = {std::fabs(size[0]) / 2, std::fabs(size[1]) / 2, std::fabs(size[2]) / 2};
  const double b = radius;
  // Three vertices per corner (x face, y face, z face), corners in the order +++, ++-, +-+, ...
  Cgm_point v[25];
  // Numbering starts at 1 to match the tables below, so v[0] stays unused. Corner number n owns
  // vertices 3n+1 to 3n+3: corner 2, which is +-+, has 7, 8 and 9.
  int k = 1;
  for (int corner = 0; corner < 8; ++corner) {
    const double s[3] = {corner & 4 ? -1.0 : 1.0, corner & 2 ? -1.0 : 1.0, corner & 1 ? -1.0 : 1.0};
    const double X = c[0] + s[0] * h[0], Y = c[1] + s[1] * h[1], Z = c[2] + s[2] * h[2];
    // Each vertex lies on one face and is pulled in by the bevel along the two other axes. With a
    // cube of side 10 at the origin and a bevel of 1, the first corner gives (5,4,4), (4,5,4) and
    // (4,4,5).
    const double local[3][3] = {{X, Y - s[1] * b, Z - s[2] * b}, {X - s[0] * b, Y, Z - s[2] * b},
                                {X - s[0] * b, Y - s[1] * b, Z}};
    for (const auto& p : local) v[k++] = World(d, p);
  }
  // The first six entries are the face rectangles, the other twelve the bevels, each joining two
  // vertices from each end of its edge.
  static const int quads[18][4] = {
      {4, 1, 7, 10},   {22, 19, 13, 16}, {17, 14, 2, 5},   {11, 8, 20, 23},  {9, 3, 15, 21},   {6, 12, 24, 18},
      {5, 2, 1, 4},    {10, 7, 8, 11},   {7, 1, 3, 9},     {12, 6, 4, 10},   {16, 13, 14, 17}, {23, 20, 19, 22},
      {19, 21, 15, 13}, {24, 22, 16, 18}, {2, 3, 15, 14},  {6, 5, 17, 18},   {8, 9, 21, 20},   {12, 11, 23, 24}};
  static const int triangles[8][3] = {{2, 3, 1},    {6, 5, 4},    {7, 9, 8},    {12, 10, 11},
                                      {13, 15, 14}, {18, 16, 17}, {20, 21, 19}, {24, 23, 22}};
  gm_model* m = &d.active2DModel;
  const int16_t pen = Pen(d);
  for (const auto& q : quads) gm_pface_4(m, &v[q[0]], pen, &v[q[1]], pen, &v[q[2]], pen, &v[q[3]], pen);
  for (const auto& t : triangles) gm_pface_3(m, &v[t[0]], pen, &v[t[1]], pen, &v[t[2]], pen);
  return 0;
}

Active2DBackend& Backend() {
  // One shared object is enough, as it has no fields and gets the drawing as an argument of each
  // call.
  static Active2DBackend backend;
  return backend;
}

// Halves go up, also below zero: 2.5 gives 3 and -2.5 gives -2. A plain cast would cut towards
// zero and make the pixels around zero uneven.
int Round(double v) { return static_cast<int>(std::floor(v + 0.5)); }

// One text line of the edge picture at node index i, drawn with a Windows font; the index of the
// node after its text attribute node.
int DrawTextLine(PDraw& d, HDC dc, const gm_model& e, int i) {
  const gm_node& head = e.nodes[i];
  // Returning the node count ends the caller's loop, so a text line cut short by the end of the
  // model is never read past it.
  if (i + 5 >= e.count) return e.count;
  const int pieces = e.nodes[i + 5].attr;
  const int after = i + 5 + pieces;  // the text attribute node
  if (pieces < 1 || after >= e.count) return e.count;
  char text[kTextBuffer];
  size_t used = 0;
  for (int k = 0; k < pieces; ++k) {
    const gm_node& piece = e.nodes[i + 5 + k];
    // A piece holds at most 20 characters; a longer text is cut at the buffer's last character.
    const size_t n = std::min(strnlen(piece.data.text, 20), sizeof text - 1 - used);
    memcpy(text + used, piece.data.text, n);
    used += n;
  }
  text[used] = 0;
  DR_TEXTATTR_NODE attr;
  memcpy(&attr, &e.nodes[after], sizeof attr);
  // A text line whose attribute node could not be appended is drawn in the current font.
  const bool hasAttr = attr.type == DR_NODE_TEXTATTR;
  // The font is selected before its height is read below, and it stays the drawing's font
  // afterwards.
  if (hasAttr) d.SetFont(attr.fontId);
  const gm_node& base = e.nodes[i + 1];
  Cgm_vector dir(base.data.d[0], base.data.d[1], 0.0);
  dir.Normalize();
  const double h = d.fontHeight * d.view.scale * 1.5;
  // GDI counts font angles counterclockwise in tenths of a degree while device y grows downwards,
  // hence the minus: a direction of (0,-1), up on the screen, gives 90 degrees and so 900.
  const int angle = static_cast<int>(std::floor(std::atan2(-dir.y, dir.x) * kDegreesPerRadian * 10 + 0.5));
  // A negative height asks GDI for the character height rather than the cell height.
  HFONT font = ::CreateFontA(static_cast<int>(std::floor(-h + 0.5)), 0, angle, angle, 0, FALSE, FALSE, FALSE, 1, 0,
                             0, 0, 0, d.fontFace ? d.fontFace : "Arial");
  HGDIOBJ previous = SelectObject(dc, font);
  SetTextColor(dc, 0);
  SetBkMode(dc, TRANSPARENT);
  SetTextAlign(dc, static_cast<UINT>(hasAttr ? attr.textAlign : d.textAlign));
  TextOutA(dc, Round(head.data.d[0]), Round(head.data.d[1]), text, static_cast<int>(used));
  // A font still selected in a device context must not be deleted, so the old one goes back first.
  SelectObject(dc, previous);
  if (font) DeleteObject(font);
  // Without an attribute node, the node found there belongs to the next element and is left for
  // the caller's loop.
  return hasAttr ? after + 1 : after;
}

}  // namespace

PDrawBackend& Active2DDrawBackend() { return Backend(); }

// Cuts a segment at one side of the clip rectangle: 0 and 1 are the lower and upper limit of x, 2
// and 3 those of y. Returns 1 if both ends are inside, 2 if nothing is left and 0 if one end was
// moved onto the limit.
int a2ClipToBoundary(int boundary, double value, double a[2], double b[2]) {
  const int axis = boundary / 2, other = 1 - axis;
  const bool minimum = boundary % 2 == 0;
  auto inside = [&](double v) { return minimum ? v >= value : v <= value; };
  auto beyond = [&](double v) { return minimum ? v <= value : v >= value; };
  if (inside(a[axis]) && inside(b[axis])) return 1;
  // Points on the limit count as inside and as beyond. A segment lying on it is kept by the test
  // above, but one that only touches it from outside is dropped here.
  if (beyond(a[axis]) && beyond(b[axis])) return 2;
  const double delta = b[axis] - a[axis];
  // The ends now lie on opposite sides; a difference this small is dropped rather than divided by.
  if (std::fabs(delta) < 1e-6) return 2;
  // For a lower x limit of 0, a segment from (-2,0) to (2,4) crosses at y = 0 + 2 * 4 / 4 = 2, and
  // its first end becomes (0,2).
  const double cross = a[other] + (value - a[axis]) * (b[other] - a[other]) / delta;
  const bool moveFirst = minimum ? a[axis] < value : !(a[axis] <= value);
  double* end = moveFirst ? a : b;
  end[axis] = value;
  end[other] = cross;
  return 0;
}

// Cuts the segment in place at the four sides in turn, each working on what the one before left.
// The result is that of the last side tested, so 1 does not mean uncut; callers can rely only on 2
// for nothing visible.
int a2ClipSegment(double a[2], double b[2], const double lo[2], const double hi[2]) {
  const double values[4] = {lo[0], hi[0], lo[1], hi[1]};
  int result = 1;
  for (int boundary = 0; boundary < 4; ++boundary) {
    result = a2ClipToBoundary(boundary, values[boundary], a, b);
    if (result == 2) break;
  }
  return result;
}

int PDraw::A2InitActive2D() {
  active2DModel.Clear();
  return 0;
}

int PDraw::A2CloseActive2D() { return A2InitActive2D(); }

int PDraw::A2DrawHDC() {
  if (active2DModel.count == 0) return 0;
  HDC dc = hdc;
  const bool own = !dc;
  if (own) dc = GetDC(hwnd);
  if (!dc) return -1;
  Cgm_model e;
  // Hiding is worked out in world coordinates, so it must come before the move to device
  // coordinates below. Edges marked with the hidden pen are then removed.
  gm_model_create_selfhided_edgepic(&active2DModel, &view.eyeInfo, &e, 0, GM_PEN_HIDDEN);
  gm_edgepic_remove_lines(&e, GM_PEN_HIDDEN);
  gm_edgepic_remove_lines(&e, GM_PEN_AUX);
  gm_edgepic_to_polypic(&e, 5.0);
  gm_model_trans_from_cs(&e, &view.wcsToDcs);
  SelectObject(dc, GetStockObject(BLACK_PEN));
  // The clip corners may come in either order, while the cutting needs a true minimum and maximum.
  const double lo[2] = {std::min(clipMin.x, clipMax.x), std::min(clipMin.y, clipMax.y)};
  const double hi[2] = {std::max(clipMin.x, clipMax.x), std::max(clipMin.y, clipMax.y)};
  double current[2] = {0, 0};
  // The pieces between vertices; with clipping each piece is cut to the clip rectangle.
  auto segment = [&](const gm_node& n) {
    double a[2] = {current[0], current[1]};
    // Advanced before clipping, so that a piece dropped as invisible still leaves the next one
    // starting at the right vertex.
    current[0] = n.data.d[0];
    current[1] = n.data.d[1];
    double b[2] = {current[0], current[1]};
    if (!clipping) {
      LineTo(dc, Round(b[0]), Round(b[1]));
    } else {
      if (a2ClipSegment(a, b, lo, hi) == 2) return;
      // A cut piece need not start where the last one ended, so the position is set each time;
      // without clipping, LineTo continues from its own last point.
      MoveToEx(dc, Round(a[0]), Round(a[1]), nullptr);
      LineTo(dc, Round(b[0]), Round(b[1]));
    }
    // LineTo leaves out its end pixel, so one more step to the right draws the last point of the
    // line.
    if (n.type == GM_POLYLINE_LAST) LineTo(dc, Round(b[0]) + 1, Round(b[1]));
  };
  // The step is left to the cases, because a text line takes up several nodes.
  for (int i = 0; i < e.count;) {
    const gm_node& n = e.nodes[i];
    switch (n.type) {
      case GM_POLYLINE_FIRST:
        SelectObject(dc, GetStockObject(NULL_PEN));
        SelectObject(dc, CreatePen(n.attr));
        current[0] = n.data.d[0];
        current[1] = n.data.d[1];
        if (!clipping) MoveToEx(dc, Round(current[0]), Round(current[1]), nullptr);
        ++i;
        break;
      case GM_POLYLINE_NEXT:
        segment(n);
        // Changed only after the piece has been drawn: a vertex's pen belongs to the piece that
        // starts there.
        SelectObject(dc, CreatePen(n.attr));
        ++i;
        break;
      case GM_POLYLINE_LAST:
        segment(n);
        ++i;
        break;
      case GM_TEXTLINE_POSITION:
        i = DrawTextLine(*this, dc, e, i);
        break;
      default:
        ++i;
    }
  }
  CreatePen(0);
  CreateBrush(0);
  // Only a context fetched here is released; one set in hdc stays with its owner.
  if (own) ReleaseDC(hwnd, dc);
  return 0;
}
