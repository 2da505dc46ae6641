// Primitives of the drawing object, given in the current coordinate system and handed to the
// back end of the drawing mode; a mode without a back end draws nothing.
#include <cmath>

#include "PDraw.h"
#include "PDraw/Draw-private.h"

// Reduces the shape calls to a few back-end calls: lines and rectangles become polylines, faces
// and triangles become polygons, and ellipses become points or the back end's own ellipse. The
// drawing mode is tested before DrawBackend is used, so a call in a mode its route does not accept
// returns 0 without reaching a back end. Several wrappers drop the inner result, so their 0 does
// not tell the caller that something was drawn.
int PDraw::DrawLine(const double p1[3], const double p2[3]) {
  const double points[2][3] = {{p1[0], p1[1], p1[2]}, {p2[0], p2[1], p2[2]}};
  DrawPolyline(2, points, false);
  return 0;
}

int PDraw::DrawPolyline(int n, const double points[][3], bool closed) {
  if (drawMode != DR_OPENGL && drawMode != DR_ACTIVE2D && drawMode != DR_HDC) return 0;
  return DrawBackend(*this).Polyline(*this, n, points, closed);
}

// A stroke font is served before the mode test, and textLineFont gets p as given. Otherwise
// TopCS() is applied here, so the back end's Text receives a world point, whereas Polyline and
// Polygon are handed their points untransformed.
int PDraw::DrawTextA(const double p[3], const char* text) {
  if (!text || !p) return 0;
  if (strokeFont) return textLineFont(p, text);
  if (drawMode != DR_OPENGL && drawMode != DR_ACTIVE2D && drawMode != DR_HDC) return 0;
  Cgm_point world = TopCS().Apply(Cgm_point(p));
  DrawBackend(*this).Text(*this, world.data(), text);
  return 0;
}

namespace {

bool DrawsSomething(DR_MODE mode) { return mode == DR_OPENGL || mode == DR_ACTIVE2D || mode == DR_HDC; }

// The point buffer of the ellipse as rows of three doubles.
const double (*Rows(const Cgm_point* points))[3] { return reinterpret_cast<const double(*)[3]>(points); }

}  // namespace

int PDraw::DrawRectangle(const double p1[3], const double p2[3]) {
  // z goes with x, so points of different z give a tilted rectangle: (0, 0, 0) and (4, 2, 1) yield
  // (0, 0, 0), (0, 2, 0), (4, 2, 1), (4, 0, 1).
  const double corners[4][3] = {
      {p1[0], p1[1], p1[2]}, {p1[0], p2[1], p1[2]}, {p2[0], p2[1], p2[2]}, {p2[0], p1[1], p2[2]}};
  DrawPolyline(4, corners, true);
  return 0;
}

int PDraw::DrawPolygon(int n, const double points[][3]) {
  if (!DrawsSomething(drawMode)) return 0;
  return DrawBackend(*this).Polygon(*this, n, points);
}

// The ellipse arc: in 2D mode the back end's own ellipse; in the OpenGL and GDI modes its
// points, as an outline (closed for the whole ellipse, open for an arc) or filled.
int PDraw::drawEllipseArc(const double c[3], double rx, double ry, double start, double end, bool filled) {
  if (drawMode == DR_ACTIVE2D) {
    DrawBackend(*this).Ellipse(*this, c, rx, ry, start, end);
    return 0;
  }
  if (drawMode != DR_OPENGL && drawMode != DR_HDC) return 0;
  int n = 0;
  const Cgm_point* points = ellipseArcPoints(c, rx, ry, &n, start, end);
  if (filled) return DrawPolygon(n, Rows(points));
  // Start and end that map to the same angle within 0.01 mean the whole ellipse, so the pair 0, 0
  // gives a difference of 0 and a closed outline.
  const bool full = std::fabs(ellipseAngle(rx, ry, start) - ellipseAngle(rx, ry, end)) < 0.01;
  return DrawPolyline(n, Rows(points), full);
}

int PDraw::DrawEllipse(const double c[3], double rx, double ry, double start, double end) {
  return drawEllipseArc(c, rx, ry, start, end, false);
}

int PDraw::DrawFilledEllipse(const double c[3], double rx, double ry, double start, double end) {
  return drawEllipseArc(c, rx, ry, start, end, true);
}

int PDraw::DrawCircle(const double c[3], double r) {
  // GDI mode draws the circle as an ellipse with equal radii; the angles 0, 0 select the whole
  // ellipse in drawEllipseArc.
  if (drawMode == DR_HDC) DrawEllipse(c, r, r, 0, 0);
  else if (drawMode == DR_OPENGL || drawMode == DR_ACTIVE2D) DrawBackend(*this).Circle(*this, c, r, false);
  return 0;
}

int PDraw::DrawFilledCircle(const double c[3], double r) {
  if (drawMode == DR_HDC) DrawFilledEllipse(c, r, r, 0, 0);
  else if (drawMode == DR_OPENGL || drawMode == DR_ACTIVE2D) DrawBackend(*this).Circle(*this, c, r, true);
  return 0;
}

int PDraw::DrawArc(const double c[3], double rx, double ry, double start, double end) {
  if (drawMode == DR_OPENGL) DrawBackend(*this).Arc(*this, c, rx, start, end);
  else DrawEllipse(c, rx, ry, start, end);
  return 0;
}

int PDraw::DrawFilledArc(const double c[3], double rx, double ry, double start, double end) {
  return DrawFilledEllipse(c, rx, ry, start, end);
}

int PDraw::DrawFace(const double a[3], const double b[3]) {
  const double dx = std::fabs(a[0] - b[0]), dy = std::fabs(a[1] - b[1]), dz = std::fabs(a[2] - b[2]);
  // When z has the smallest extent, z follows x as in DrawRectangle; otherwise x and y move
  // together and the sides run along z. For a (0, 0, 0) and b (4, 0, 3), dz = 3 exceeds dy = 0, so
  // the second order gives (0, 0, 0), (0, 0, 3), (4, 0, 3), (4, 0, 0). The first order would
  // collapse this face to a line.
  if (dz <= dx && dz <= dy) {
    const double corners[4][3] = {{a[0], a[1], a[2]}, {a[0], b[1], a[2]}, {b[0], b[1], b[2]}, {b[0], a[1], b[2]}};
    DrawPolygon(4, corners);
  } else {
    const double corners[4][3] = {{a[0], a[1], a[2]}, {a[0], a[1], b[2]}, {b[0], b[1], b[2]}, {b[0], b[1], a[2]}};
    DrawPolygon(4, corners);
  }
  return 0;
}

int PDraw::DrawTriangle(const double a[3], const double b[3], const double c[3]) {
  const double corners[3][3] = {{a[0], a[1], a[2]}, {b[0], b[1], b[2]}, {c[0], c[1], c[2]}};
  DrawPolygon(3, corners);
  return 0;
}

int PDraw::DrawCube(const double centre[3], const double size[3]) {
  if (!DrawsSomething(drawMode)) return 0;
  // The back end gets edge lengths without sign: a size of (-2, 3, 1) becomes (2, 3, 1).
  const double edges[3] = {std::fabs(size[0]), std::fabs(size[1]), std::fabs(size[2])};
  return DrawBackend(*this).Cube(*this, centre, edges);
}

int PDraw::DrawRoundedCube(const double centre[3], const double size[3], double radius) {
  // Without a positive radius this is a plain cube, which GDI mode draws too; a rounded one needs
  // OpenGL or 2D mode.
  if (radius <= 0) return DrawCube(centre, size);
  if (drawMode != DR_OPENGL && drawMode != DR_ACTIVE2D) return 0;
  return DrawBackend(*this).RoundedCube(*this, centre, size, radius);
}

int PDraw::DrawTube(const double point[3], const double axis[3], double length, double radius, bool edges) {
  if (!DrawsSomething(drawMode)) return 0;
  return DrawBackend(*this).Tube(*this, point, axis, length, radius, edges);
}

int PDraw::DrawTubeArc(const double p[3], const double v[3], double a1, double a2, double a3, bool flag, double a4,
                       double a5) {
  if (drawMode != DR_HDC) return 0;
  const double args[5] = {a1, a2, a3, a4, a5};
  // The second argument separates the two callers of TubeArc: false here, true from
  // DrawHalfTubeArc.
  return DrawBackend(*this).TubeArc(*this, false, p, v, args, flag);
}

int PDraw::DrawHalfTubeArc(const double p[3], const double v[3], double a1, double a2, double a3, bool flag,
                           double a4, double a5) {
  if (drawMode != DR_HDC) return 0;
  const double args[5] = {a1, a2, a3, a4, a5};
  return DrawBackend(*this).TubeArc(*this, true, p, v, args, flag);
}
