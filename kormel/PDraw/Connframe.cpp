// The connection frame: a short straight piece of rectangular duct with walls of a thickness,
// built from the other primitives; its front ring (the open end along the frame's x axis) is
// added in the OpenGL and hidden-line modes.
#include "PDraw.h"
#include "PDraw/Draw-private.h"

namespace {

// A polygon face of the hidden-line model with a pen per vertex (the pen of the edge that
// follows it), the points taken to world coordinates.
void a2PolygonPens(PDraw& d, int count, const double (*points)[3], const int* pens) {
  for (int k = 0; k < count; ++k) {
    const Cgm_point p = d.TopCS().Apply(Cgm_point(points[k]));
    const int16_t pen = static_cast<int16_t>(pens[k]);
    if (k == 0) gm_pface_startpoint(&d.active2DModel, &p, pen);
    else if (k == count - 1) gm_pface_endpoint(&d.active2DModel, &p, pen);
    else gm_pface_midpoint(&d.active2DModel, &p, pen);
  }
}

// The four walls of a duct of half width w and half height h from x = -l to x = l.
void Walls(PDraw& d, double l, double w, double h) {
  const double walls[4][4][3] = {
      {{l, w, -h}, {-l, w, -h}, {-l, w, h}, {l, w, h}},
      {{-l, -w, -h}, {l, -w, -h}, {l, -w, h}, {-l, -w, h}},
      {{-l, -w, h}, {l, -w, h}, {l, w, h}, {-l, w, h}},
      {{-l, w, -h}, {l, w, -h}, {l, -w, -h}, {-l, -w, -h}},
  };
  for (const auto& wall : walls) d.DrawPolygon(4, wall);
}

}  // namespace

int PDraw::DrawConnframe(const double origin[3], const double xAxis[3], const double zAxis[3], double length,
                         double width, double height, double thickness) {
  if (length < 0 || width < 1 || height < 1) return 0;
  const double hl = length / 2, hw = width / 2, hh = height / 2;
  const double iw = hw - thickness, ih = hh - thickness;
  const int pen = penId;
  PushCS();
  TranslateCS(origin);
  const Cgm_vector y = Cgm_vector(zAxis).Cross(Cgm_vector(xAxis));
  AxelsCS(xAxis, y.data(), zAxis);
  const double centre[3] = {hl, 0, 0};
  TranslateCS(centre);
  if (length < 1) {
    const double a[3] = {0, -hw, -hh}, b[3] = {0, hw, hh};
    DrawRectangle(a, b);
    PopCS();
    return 0;
  }
  Walls(*this, hl, hw, hh);
  if (thickness < 1) {
    PopCS();
    return 0;
  }
  Walls(*this, hl, iw, ih);
  if (drawMode == DR_OPENGL) {
    PDrawBackend& gl = DrawBackend(*this);
    const bool lit = gl.SetLighting(*this, true);
    SetPen(edgePenId);
    const double outer[4][3] = {{hl + 2, -hw, -hh}, {hl + 2, hw, -hh}, {hl + 2, hw, hh}, {hl + 2, -hw, hh}};
    const double inner[4][3] = {{hl + 2, -iw, -ih}, {hl + 2, iw, -ih}, {hl + 2, iw, ih}, {hl + 2, -iw, ih}};
    DrawPolyline(4, outer, true);
    DrawPolyline(4, inner, true);
    const int edge = SetEdgePen(pen);
    const double ring[4][4][3] = {
        {{hl, -iw, ih}, {hl, iw, ih}, {hl, hw, hh}, {hl, -hw, hh}},
        {{hl, -hw, -hh}, {hl, hw, -hh}, {hl, iw, -ih}, {hl, -iw, -ih}},
        {{hl, -hw, -hh}, {hl, -iw, -ih}, {hl, -iw, ih}, {hl, -hw, hh}},
        {{hl, iw, -ih}, {hl, hw, -hh}, {hl, hw, hh}, {hl, iw, ih}},
    };
    for (const auto& face : ring) DrawPolygon(4, face);
    SetPen(pen);
    SetEdgePen(edge);
    gl.SetLighting(*this, lit);
  } else if (drawMode == DR_ACTIVE2D) {
    // The corner diagonals are auxiliary edges (pen 99), which the hidden-line drawing leaves out.
    const double ring[4][4][3] = {
        {{hl, -iw, ih}, {hl, iw, ih}, {hl, hw, hh}, {hl, -hw, hh}},
        {{hl, -hw, -hh}, {hl, hw, -hh}, {hl, iw, -ih}, {hl, -iw, -ih}},
        {{hl, -iw, -ih}, {hl, -iw, ih}, {hl, -hw, hh}, {hl, -hw, -hh}},
        {{hl, hw, -hh}, {hl, hw, hh}, {hl, iw, ih}, {hl, iw, -ih}},
    };
    const int pens[4] = {pen, GM_PEN_AUX, pen, GM_PEN_AUX};
    for (const auto& face : ring) a2PolygonPens(*this, 4, face, pens);
  }
  PopCS();
  return 0;
}
