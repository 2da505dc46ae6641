// Primitives of the drawing object, given in the current coordinate system and handed to the
// back end of the drawing mode; a mode without a back end draws nothing.
#include "PDraw.h"
#include "PDraw/Draw-private.h"

int PDraw::DrawLine(const double p1[3], const double p2[3]) {
  const double points[2][3] = {{p1[0], p1[1], p1[2]}, {p2[0], p2[1], p2[2]}};
  DrawPolyline(2, points, false);
  return 0;
}

int PDraw::DrawPolyline(int n, const double points[][3], bool closed) {
  if (drawMode != DR_OPENGL && drawMode != DR_ACTIVE2D && drawMode != DR_HDC) return 0;
  return DrawBackend(*this).Polyline(*this, n, points, closed);
}

int PDraw::DrawTextA(const double p[3], const char* text) {
  if (!text || !p) return 0;
  if (strokeFont) return textLineFont(p, text);
  if (drawMode != DR_OPENGL && drawMode != DR_ACTIVE2D && drawMode != DR_HDC) return 0;
  Cgm_point world = TopCS().Apply(Cgm_point(p));
  DrawBackend(*this).Text(*this, world.data(), text);
  return 0;
}
