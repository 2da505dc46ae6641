// The seam between the drawing object and its back ends (OpenGL, hidden-line 2D, GDI). The
// drawing object hands each back-end operation to the back end of its drawing mode; a mode
// without a back end takes the operation as done and draws nothing.
#pragma once

#include "PDraw.h"

class PDrawBackend {
 public:
  virtual ~PDrawBackend() = default;
  // OpenGL: reapply the projection of the view (makeCurrent: first make glContext current on hdc).
  virtual void ApplyGLProjection(PDraw&, bool /*makeCurrent*/) {}
  // OpenGL: load the id as the current selection name.
  virtual void LoadGLName(PDraw&, int /*id*/) {}
  // OpenGL: the colour and material of a pen id (the default OpenGL pen hook).
  virtual void ApplyGLPen(PDraw&, int /*id*/) {}
  // OpenGL: switches lighting on or off; whether it was on.
  virtual bool SetLighting(PDraw&, bool /*on*/) { return false; }
  // A text at a world point (GDI text in the OpenGL and GDI modes, the model's text in 2D).
  virtual void Text(PDraw&, const double /*world*/[3], const char* /*text*/) {}
  // A polyline of n points in the current coordinate system, closed back to its first point.
  virtual int Polyline(PDraw&, int /*n*/, const double (*/*points*/)[3], bool /*closed*/) { return 0; }
  // A filled polygon of n points.
  virtual int Polygon(PDraw&, int /*n*/, const double (*/*points*/)[3]) { return 0; }
  // Hidden-line 2D: an ellipse arc (degrees); OpenGL and 2D: a circle; OpenGL: an arc of radius r.
  virtual void Ellipse(PDraw&, const double* /*c*/, double /*rx*/, double /*ry*/, double /*start*/, double /*end*/) {}
  virtual void Circle(PDraw&, const double* /*c*/, double /*r*/, bool /*filled*/) {}
  virtual void Arc(PDraw&, const double* /*c*/, double /*r*/, double /*start*/, double /*end*/) {}
  // Solids: a box centred on c, a rounded box, a round duct along an axis (GDI: from the point,
  // the others: centred on it), and the GDI duct arcs.
  virtual int Cube(PDraw&, const double* /*c*/, const double* /*size*/) { return 0; }
  virtual int RoundedCube(PDraw&, const double* /*c*/, const double* /*size*/, double /*radius*/) { return 0; }
  virtual int Tube(PDraw&, const double* /*p*/, const double* /*axis*/, double /*length*/, double /*radius*/,
                   bool /*edges*/) {
    return 0;
  }
  virtual int TubeArc(PDraw&, bool /*half*/, const double* /*p*/, const double* /*v*/, const double* /*args*/,
                      bool /*flag*/) {
    return 0;
  }
};

// The back end of the object's drawing mode: the one installed for it, else the built-in one.
PDrawBackend& DrawBackend(const PDraw& draw);
// Installs a back end in place of a mode's built-in one (null brings the built-in one back).
ZEF_EXPORT void SetDrawBackend(DR_MODE mode, PDrawBackend* backend);

// The built-in back ends of the hidden-line 2D, GDI and OpenGL modes.
ZEF_EXPORT PDrawBackend& Active2DDrawBackend();
ZEF_EXPORT PDrawBackend& GdiDrawBackend();
ZEF_EXPORT PDrawBackend& GlDrawBackend();
// The GDI text at a world point (the GDI and OpenGL modes): 0, or -1 (reported) when the font
// cannot be made or the text cannot be written.
ZEF_EXPORT int dcText(PDraw& draw, const double world[3], const char* text);

// Cuts the device segment a-b to the rectangle lo..hi, boundary by boundary (x minimum, x maximum,
// y minimum, y maximum): 1 inside, 0 an end was moved, 2 nothing left.
// Circle tests of the hit testing, in device x and y (no object type uses them): a point within
// the radius of the centre; a corner of the rectangle, in the order left-top, left-bottom,
// right-top, right-bottom, inside the circle; whether the rectangle's edges cross the circle,
// which is never answered yes.
ZEF_EXPORT bool objatposPointInsideCircle(const gm_point& p, const gm_point& centre, double radius);
ZEF_EXPORT bool objatposRectPartiallyInsideCircle(const RECT& r, const gm_point& centre, double radius);
ZEF_EXPORT bool objatposRectCrossesCircle(const RECT& r, const gm_point& centre, double radius);

ZEF_EXPORT int a2ClipSegment(double a[2], double b[2], const double lo[2], const double hi[2]);
// One boundary (0 x minimum, 1 x maximum, 2 y minimum, 3 y maximum) at value: 1, 0 or 2.
ZEF_EXPORT int a2ClipToBoundary(int boundary, double value, double a[2], double b[2]);

// Source names of reports.
#define PDRAW_SRC_MINMAX "PDrawMinMax"
#define PDRAW_SRC_OBJECT "PDrawObject"
#define PDRAW_SRC_PROJOBJECT "PDrawProjObject"
#define PDRAW_SRC_DRAW "PDraw"
#define PDRAW_SRC_ACTIVE2D "PDrawActive2D"
#define PDRAW_SRC_HDC "PDrawHDC"
#define PDRAW_SRC_OPENGL ".\\PDraw\\PDrawOpenGL"
#define PDRAW_SRC_OBJATPOS ".\\PDraw\\PDrawObjAtPos"

// Reports an error through the diagnostics channel from the named source; breaks into an
// attached debugger when the error mode word asks for it.
void DrawReport(const char* source, int line, const char* text);
