// The OpenGL back end: a rendering context on the drawing's device context, a projection and
// viewing transform derived from the view, one light behind the eye, and the primitives as
// OpenGL and GLU calls in the current coordinate system. Texts go through the GDI text routine,
// over the OpenGL picture.
#include "PDraw.h"  // windows.h first: it declares wgl and what GL's headers expect of it

#include <GL/gl.h>
#include <GL/glu.h>

#include <cmath>
#include <cstring>
#include <initializer_list>

#include "PDraw/Draw-private.h"
#include "PLib/MemoryTrack.h"
#include "PLib/PDebug.h"

namespace {

// Light 0, shared by every drawing in this mode: its position and spot direction are set anew
// by every GlSetLightsAtEye.
const GLfloat kAmbient[4] = {0.5f, 0.5f, 0.5f, 1.0f};
const GLfloat kDiffuse[4] = {0.3f, 0.3f, 0.3f, 1.0f};
const GLfloat kSpecular[4] = {0.0f, 0.0f, 0.0f, 1.0f};
const GLfloat kSpotDirection[3] = {0.0f, 1.0f, 0.0f};

constexpr double kParallelDistance = 100000.0;  // camera distance of a parallel view
constexpr double kParallelDepth = 20000.0;      // what a parallel view shows before and behind the eye
constexpr double kInset = 0.4;                  // faces lie this far inside a box's or duct's outline

void Report(int line, const char* text) { DrawReport(PDRAW_SRC_OPENGL, line, text); }

// Makes the drawing's context current when it is not the one it last made current: 0, or -1.
int glInitDrawCmd(PDraw& d) {
  if (d.glContext == d.glCurrentContext) return 0;
  if (!wglMakeCurrent(d.hdc, d.glContext)) return -1;
  d.glCurrentContext = d.glContext;
  return 0;
}

// The current coordinate system as the modelview matrix.
void glLoadTopCS(PDraw& d) {
  const gm_cs& cs = d.TopCS();
  GLdouble m[16];
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) m[c * 4 + r] = cs.m[r][c];
  glLoadMatrixd(m);
}

// Draws the outline with the edge pen, when there is one, and brings the pen back.
template <typename Outline>
void WithEdgePen(PDraw& d, Outline outline) {
  if (d.edgePenId == 0) return;
  const int previous = d.SetPen(d.edgePenId);
  outline();
  d.SetPen(previous);
}

// The pixel format of the device with the requested flags, pixel type and at least the
// requested colour and depth bits: the last such format, else ChoosePixelFormat's answer.
int glFindPixelFormat(HDC dc, const PIXELFORMATDESCRIPTOR& request) {
  int choice = ChoosePixelFormat(dc, &request);
  PIXELFORMATDESCRIPTOR pfd;
  const int n = DescribePixelFormat(dc, choice, sizeof pfd, &pfd);
  for (int i = 1; i <= n; ++i) {
    if (!DescribePixelFormat(dc, i, sizeof pfd, &pfd)) continue;
    if ((pfd.dwFlags & request.dwFlags) == request.dwFlags && pfd.iPixelType == request.iPixelType &&
        pfd.cColorBits >= request.cColorBits && pfd.cDepthBits >= request.cDepthBits)
      choice = i;
  }
  return choice;
}

// One colour component of palette entry i: bits b at shift s select a value of the ramp.
BYTE glPaletteComponent(int i, int bits, int shift) {
  if (bits < 1 || bits > 3) return 0;
  const int levels = (1 << bits) - 1;
  const int k = (i >> shift) & levels;
  return static_cast<BYTE>((k * 255 + levels / 2) / levels);
}

// The logical palette of the DC's pixel format, stored in glPalette (null when it cannot be made).
HPALETTE glCreatePalette(PDraw& d, HDC dc) {
  if (d.glPalette) DeleteObject(d.glPalette);
  d.glPalette = nullptr;
  PIXELFORMATDESCRIPTOR pfd;
  DescribePixelFormat(dc, GetPixelFormat(dc), sizeof pfd, &pfd);
  const DWORD bytes = sizeof(LOGPALETTE) + 255 * sizeof(PALETTEENTRY);
  auto* palette = static_cast<LOGPALETTE*>(MT_Alloc(bytes, PDRAW_SRC_OPENGL, __LINE__));
  if (!palette) return nullptr;
  palette->palVersion = 0x300;
  palette->palNumEntries = 256;
  for (int i = 0; i < 256; ++i) {
    palette->palPalEntry[i] = {glPaletteComponent(i, pfd.cRedBits, pfd.cRedShift),
                               glPaletteComponent(i, pfd.cGreenBits, pfd.cGreenShift),
                               glPaletteComponent(i, pfd.cBlueBits, pfd.cBlueShift), 0};
  }
  if (pfd.cColorBits == 8 && pfd.cRedBits == 3 && pfd.cRedShift == 0 && pfd.cGreenBits == 3 &&
      pfd.cGreenShift == 3 && pfd.cBlueBits == 2 && pfd.cBlueShift == 6) {
    // The system's fixed colours in the 3-3-2 palette.
    static const struct {
      int index;
      BYTE r, g, b;
    } fixed[12] = {{3, 128, 0, 0},       {24, 0, 128, 0},      {27, 128, 128, 0},    {64, 0, 0, 128},
                   {67, 128, 0, 128},    {88, 0, 128, 128},    {173, 192, 192, 192}, {181, 192, 220, 192},
                   {236, 166, 202, 240}, {247, 255, 251, 240}, {164, 160, 160, 164}, {91, 128, 128, 128}};
    for (const auto& f : fixed) palette->palPalEntry[f.index] = {f.r, f.g, f.b, 0};
  }
  d.glPalette = CreatePalette(palette);
  MT_Free(palette, PDRAW_SRC_OPENGL, __LINE__);
  return d.glPalette;
}

// Viewport, scissor and projection with the viewing transform of the view, for picking narrowed
// to 5 by 5 pixels about the window point (x, y), y from the top; nothing without a context.
void SetProjection(PDraw& d, bool pick = false, int x = 0, int y = 0) {
  if (!d.glContext) return;
  DR_VIEW& v = d.view;
  const int minX = static_cast<int>(v.deviceMin.x), minY = static_cast<int>(v.deviceMin.y);
  const int width = static_cast<int>(v.deviceMax.x - v.deviceMin.x);
  const int height = static_cast<int>(v.deviceMax.y - v.deviceMin.y);
  glViewport(minX, minY, width, height);
  // A margin of one pixel is never drawn.
  glEnable(GL_SCISSOR_TEST);
  glScissor(minX + 1, minY + 1, width - 2, height - 2);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  if (pick) {
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    gluPickMatrix(x, viewport[3] - y, 5.0, 5.0, viewport);
  }
  double distance;
  if (!v.perspective) {
    if (v.scale <= 0.00001) v.scale = 1.0;
    distance = kParallelDistance;
    const double hw = (v.deviceMax.x - v.deviceMin.x) / 2, hh = (v.deviceMax.y - v.deviceMin.y) / 2;
    glOrtho(-hw / v.scale, hw / v.scale, -hh / v.scale, hh / v.scale, distance - kParallelDepth,
            distance + kParallelDepth);
  } else {
    distance = v.perspectiveDistance;
    const double aspect = height < 1 ? 1.0 : static_cast<double>(static_cast<float>(width) / height);
    gluPerspective(30.0, aspect, v.nearPlane, v.farPlane);
  }
  gm_point camera;
  gm_point_move_unitv(&camera, &v.eyePoint, &v.viewDirection, -distance);
  gluLookAt(camera.x, camera.y, camera.z, v.eyePoint.x, v.eyePoint.y, v.eyePoint.z, v.upVector.x, v.upVector.y,
            v.upVector.z);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
}

// The context made current on the device context and the projection applied, when both are set.
void SelectState(PDraw& d) {
  if (!d.hdc || !d.glContext) return;
  if (wglMakeCurrent(d.hdc, d.glContext)) d.glCurrentContext = d.glContext;
  SetProjection(d);
}

// The frame of a duct: its unit axis a, a unit b across it in the x-y plane where there is one,
// and c = a x b.
void glTubeAxes(const double axis[3], Cgm_vector* a, Cgm_vector* b, Cgm_vector* c) {
  *a = Cgm_vector(axis);
  a->Normalize();
  *b = Cgm_vector(-a->y, a->x, 0);
  if (b->Length() < 0.0001) *b = Cgm_vector(0, 1, 0);
  b->Normalize();
  *c = a->Cross(*b);
}

// The corner k of a box (x at its minimum for bit 4, y for bit 2, z for bit 1).
void BoxCorner(const double* c, const double h[3], int k, double out[3]) {
  out[0] = c[0] + (k & 4 ? -h[0] : h[0]);
  out[1] = c[1] + (k & 2 ? -h[1] : h[1]);
  out[2] = c[2] + (k & 1 ? -h[2] : h[2]);
}

class GlBackend : public PDrawBackend {
 public:
  void ApplyGLProjection(PDraw& d, bool makeCurrent) override {
    if (makeCurrent)
      SelectState(d);
    else
      SetProjection(d);
  }

  void LoadGLName(PDraw& d, int id) override {
    if (!d.glContext) return;
    glInitDrawCmd(d);
    glLoadName(static_cast<GLuint>(id));
  }

  // The default OpenGL pens: a colour and material A, or a dotted line.
  void ApplyGLPen(PDraw& d, int id) override {
    if (!d.glContext) return;
    glInitDrawCmd(d);
    if (id == 4 || id == 6) {
      glEnable(GL_LINE_STIPPLE);
      glLineStipple(1, 0xCCCC);
      if (id == 4) glColor3f(0.8f, 0.8f, 0.8f);
      else glColor3ub(0, 0, 192);
      return;
    }
    glDisable(GL_LINE_STIPPLE);
    switch (id) {
      case 1:
      case 2: glColor3f(0.2f, 0.8f, 0.2f); break;
      case 3: glColor3ub(204, 0, 0); break;
      case 5: glColor3ub(0, 0, 192); break;
      case 7: glColor3ub(64, 64, 64); break;
      default: glColor3f(0.8f, 0.8f, 0.8f);
    }
    const GLfloat grey[4] = {0.5f, 0.5f, 0.5f, 1.0f};
    const GLfloat none[4] = {0.0f, 0.0f, 0.0f, 1.0f}, glow[4] = {0.3f, 0.0f, 0.0f, 1.0f};
    glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE, grey);
    glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, grey);
    glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, 50.0f);
    glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, id == 2 ? glow : none);
  }

  bool SetLighting(PDraw& d, bool on) override {
    if (!d.glContext) return false;
    glInitDrawCmd(d);
    const bool was = glIsEnabled(GL_LIGHTING);
    if (on) glEnable(GL_LIGHTING);
    else glDisable(GL_LIGHTING);
    return was;
  }

  void Text(PDraw& d, const double world[3], const char* text) override { dcText(d, world, text); }

  int Polyline(PDraw& d, int n, const double (*points)[3], bool closed) override {
    return glPolyline(d, n, points, closed);
  }
  int glPolyline(PDraw& d, int n, const double (*points)[3], bool closed) {
    Frame(d, [&] { Line(closed ? GL_LINE_LOOP : GL_LINE_STRIP, n, points); });
    return 0;
  }

  int Polygon(PDraw& d, int n, const double (*points)[3]) override { return glPolygon(d, n, points); }
  int glPolygon(PDraw& d, int n, const double (*points)[3]) {
    Frame(d, [&] {
      if (n >= 3) {
        Cgm_vector u1, u2, normal;
        gm_unitvector_build(reinterpret_cast<const gm_point*>(points[0]), reinterpret_cast<const gm_point*>(points[1]),
                            &u1);
        gm_unitvector_build(reinterpret_cast<const gm_point*>(points[1]), reinterpret_cast<const gm_point*>(points[2]),
                            &u2);
        gm_vector_crossproduct_normalized(&u1, &u2, &normal);
        glNormal3dv(normal.data());
      }
      glEdgeFlag(GL_FALSE);
      glFrontFace(GL_CCW);
      glBegin(GL_POLYGON);
      for (int k = 0; k < n; ++k) glVertex3dv(points[k]);
      glEnd();
      glEdgeFlag(GL_TRUE);
      WithEdgePen(d, [&] { Line(GL_LINE_LOOP, n, points); });
    });
    return 0;
  }

  int Cube(PDraw& d, const double* c, const double* size) override { return glCube(d, c, size); }
  int glCube(PDraw& d, const double* c, const double* size) {
    Frame(d, [&] {
      double h[3] = {std::fabs(size[0] / 2) - kInset, std::fabs(size[1] / 2) - kInset, std::fabs(size[2] / 2) - kInset};
      double corners[8][3];
      for (int k = 0; k < 8; ++k) BoxCorner(c, h, k, corners[k]);
      glEnableClientState(GL_VERTEX_ARRAY);
      glVertexPointer(3, GL_DOUBLE, 0, corners);
      glFrontFace(GL_CCW);
      glEdgeFlag(GL_TRUE);
      static const struct {
        double n[3];
        int v[4];
      } faces[6] = {{{1, 0, 0}, {1, 0, 2, 3}},  {{-1, 0, 0}, {7, 6, 4, 5}}, {{0, 1, 0}, {5, 4, 0, 1}},
                    {{0, -1, 0}, {3, 2, 6, 7}}, {{0, 0, 1}, {2, 0, 4, 6}},  {{0, 0, -1}, {1, 3, 7, 5}}};
      glBegin(GL_QUADS);
      for (const auto& f : faces) {
        glNormal3d(f.n[0], f.n[1], f.n[2]);
        for (int v : f.v) glArrayElement(v);
      }
      glEnd();
      WithEdgePen(d, [&] {
        for (double& x : h) x += kInset;
        for (int k = 0; k < 8; ++k) BoxCorner(c, h, k, corners[k]);
        Elements(GL_LINE_LOOP, {1, 0, 2, 3});
        Elements(GL_LINE_LOOP, {7, 6, 4, 5});
        Elements(GL_LINES, {0, 4, 1, 5, 2, 6, 3, 7});
      });
    });
    glDisableClientState(GL_VERTEX_ARRAY);
    return 0;
  }

  int RoundedCube(PDraw& d, const double* c, const double* size, double r) override {
    return glRoundedCube(d, c, size, r);
  }
  int glRoundedCube(PDraw& d, const double* c, const double* size, double r);

  void Circle(PDraw& d, const double* c, double r, bool) override { glCircle(d, c, r); }
  void glCircle(PDraw& d, const double* c, double r) { Disk(d, c, r, GLU_INSIDE, 0, 0, false); }

  void Arc(PDraw& d, const double* c, double r, double start, double end) override { glArc(d, c, r, start, end); }
  void glArc(PDraw& d, const double* c, double r, double start, double end) {
    while (start < 0) start += 360;
    while (start > 360) start -= 360;
    while (end < 0) end += 360;
    while (end > 360) end -= 360;
    if (end <= start) end += 360;
    Disk(d, c, r, GLU_OUTSIDE, 90 - start, -(end - start), true);
  }

  int Tube(PDraw& d, const double* p, const double* axis, double length, double radius, bool edges) override {
    return glTube(d, p, axis, length, radius, edges);
  }
  int glTube(PDraw& d, const double* p, const double* axis, double length, double radius, bool edges) {
    glInitDrawCmd(d);
    glPushAttrib(GL_POLYGON_BIT);
    Cgm_vector a, b, c;
    glTubeAxes(axis, &a, &b, &c);
    d.PushCS();
    glPushMatrix();
    d.TranslateCS(p);
    d.AxelsCS(a.data(), b.data(), c.data());
    glLoadTopCS(d);
    glFrontFace(GL_CCW);
    glRotatef(90, 0, 1, 0);  // the quadric's z axis onto the duct's axis
    glTranslated(0, 0, -length / 2);
    GLUquadric* q = gluNewQuadric();
    gluQuadricNormals(q, GLU_SMOOTH);
    gluQuadricDrawStyle(q, GLU_FILL);
    gluQuadricOrientation(q, GLU_OUTSIDE);
    const double inner = radius - kInset;
    gluCylinder(q, inner, inner, length, 32, 32);
    auto ends = [&](double r0, double r1) {
      gluDisk(q, r0, r1, 32, 32);
      glTranslated(0, 0, length);
      gluDisk(q, r0, r1, 32, 32);
      glTranslated(0, 0, -length);
    };
    ends(0, inner);
    if (edges) {
      WithEdgePen(d, [&] {
        gluQuadricDrawStyle(q, GLU_LINE);
        ends(radius + kInset, radius + kInset);
      });
    }
    gluDeleteQuadric(q);
    glPopAttrib();
    d.PopCS();
    glPopMatrix();
    return 0;
  }

 private:
  // The common frame of a primitive: its points are given in the current coordinate system.
  template <typename Body>
  static void Frame(PDraw& d, Body body) {
    glInitDrawCmd(d);
    glPushMatrix();
    glLoadTopCS(d);
    body();
    glPopMatrix();
  }
  static void Line(GLenum mode, int n, const double (*points)[3]) {
    glEdgeFlag(GL_TRUE);
    glBegin(mode);
    for (int k = 0; k < n; ++k) glVertex3dv(points[k]);
    glEnd();
  }
  static void Elements(GLenum mode, std::initializer_list<int> indices) {
    glBegin(mode);
    for (int i : indices) glArrayElement(i);
    glEnd();
  }
  // A GLU disk outline (a circle of 32 segments) or partial disk in the x-y plane at c.
  static void Disk(PDraw& d, const double* c, double r, GLenum orientation, double start, double sweep,
                   bool partial) {
    glInitDrawCmd(d);
    d.PushCS();
    glPushMatrix();
    d.TranslateCS(c);
    glLoadTopCS(d);
    GLUquadric* q = gluNewQuadric();
    gluQuadricNormals(q, GLU_SMOOTH);
    gluQuadricOrientation(q, orientation);
    gluQuadricDrawStyle(q, GLU_LINE);
    if (partial) gluPartialDisk(q, r, r, 32, 32, start, sweep);
    else gluDisk(q, r, r, 32, 32);
    gluDeleteQuadric(q);
    d.PopCS();
    glPopMatrix();
  }
};

// A box whose edges are cut by flat bevels of the rounding and whose corners are cut by
// triangles: vertex 3k + a lies on the face of axis a next to corner k.
int GlBackend::glRoundedCube(PDraw& d, const double* c, const double* size, double r) {
  const double h[3] = {std::fabs(size[0] / 2), std::fabs(size[1] / 2), std::fabs(size[2] / 2)};
  double v[24][3];
  for (int k = 0; k < 8; ++k) {
    double corner[3];
    BoxCorner(c, h, k, corner);
    const double s[3] = {k & 4 ? -1.0 : 1.0, k & 2 ? -1.0 : 1.0, k & 1 ? -1.0 : 1.0};
    for (int a = 0; a < 3; ++a)
      for (int i = 0; i < 3; ++i) v[3 * k + a][i] = corner[i] - (i == a ? 0 : s[i] * r);
  }
  static const struct {
    double n[3];
    int v[4];
  } faces[6] = {{{1, 0, 0}, {3, 0, 6, 9}},      {{-1, 0, 0}, {21, 18, 12, 15}}, {{0, 1, 0}, {16, 13, 1, 4}},
                {{0, -1, 0}, {10, 7, 19, 22}}, {{0, 0, 1}, {8, 2, 14, 20}},    {{0, 0, -1}, {5, 11, 23, 17}}},
    bevels[12] = {{{1, 1, 0}, {4, 1, 0, 3}},       {{1, -1, 0}, {9, 6, 7, 10}},    {{1, 0, 1}, {6, 0, 2, 8}},
                  {{1, 0, -1}, {11, 5, 3, 9}},     {{-1, 1, 0}, {15, 12, 13, 16}}, {{-1, -1, 0}, {22, 19, 18, 21}},
                  {{-1, 0, 1}, {18, 20, 14, 12}},  {{-1, 0, -1}, {23, 21, 15, 17}}, {{0, 1, 1}, {1, 2, 14, 13}},
                  {{0, 1, -1}, {5, 4, 16, 17}},    {{0, -1, 1}, {7, 8, 20, 19}},   {{0, -1, -1}, {11, 10, 22, 23}}};
  static const struct {
    double n[3];
    int v[3];
  } corners[8] = {{{1, 1, 1}, {1, 2, 0}},    {{1, 1, -1}, {5, 4, 3}},    {{1, -1, 1}, {6, 8, 7}},
                  {{1, -1, -1}, {11, 9, 10}}, {{-1, 1, 1}, {12, 14, 13}}, {{-1, 1, -1}, {17, 15, 16}},
                  {{-1, -1, 1}, {19, 20, 18}}, {{-1, -1, -1}, {23, 22, 21}}};
  glInitDrawCmd(d);
  glPushMatrix();
  glLoadTopCS(d);
  glEnableClientState(GL_VERTEX_ARRAY);
  glVertexPointer(3, GL_DOUBLE, 0, v);
  glEdgeFlag(GL_TRUE);
  glFrontFace(GL_CCW);
  glBegin(GL_QUADS);
  for (const auto& f : faces) {
    glNormal3dv(f.n);
    for (int i : f.v) glArrayElement(i);
  }
  for (const auto& f : bevels) {
    glNormal3dv(f.n);
    for (int i : f.v) glArrayElement(i);
  }
  glEnd();
  glBegin(GL_TRIANGLES);
  for (const auto& t : corners) {
    glNormal3dv(t.n);
    for (int i : t.v) glArrayElement(i);
  }
  glEnd();
  WithEdgePen(d, [&] {
    for (const auto& t : corners) Elements(GL_LINE_LOOP, {t.v[0], t.v[1], t.v[2]});
    for (const auto& f : faces) Elements(GL_LINE_LOOP, {f.v[0], f.v[1], f.v[2], f.v[3]});
  });
  glDisableClientState(GL_VERTEX_ARRAY);
  glPopMatrix();
  return 0;
}

}  // namespace

PDrawBackend& GlDrawBackend() {
  static GlBackend backend;
  return backend;
}

void PDraw::glSelectState() { SelectState(*this); }

int PDraw::glSetProjection(bool pick, int x, int y) {
  SetProjection(*this, pick, x, y);
  return 0;
}

void PDraw::glSetViewDist(double nearDistance, double farDistance) {
  view.nearPlane = nearDistance;
  view.farPlane = farDistance;
}

int PDraw::GlInitOpenGL(bool doubleBuffered) {
  GlCloseOpenGL();
  const int width = static_cast<int>(view.deviceMax.x - view.deviceMin.x);
  const int height = static_cast<int>(view.deviceMax.y - view.deviceMin.y);
  if (!(height >= 1 && width > 0)) return -1;
  if (!hdc) return -2;
  glColorBits = GetDeviceCaps(hdc, BITSPIXEL);
  glTrueColor = glColorBits >= 24;
  PIXELFORMATDESCRIPTOR request;
  memset(&request, 0, sizeof request);
  request.nSize = sizeof request;
  request.nVersion = 1;
  request.dwFlags = doubleBuffered ? PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER
                                   : PFD_DRAW_TO_WINDOW | PFD_SUPPORT_GDI | PFD_SUPPORT_OPENGL;
  request.iPixelType = PFD_TYPE_RGBA;
  request.cColorBits = static_cast<BYTE>(glColorBits);
  request.cDepthBits = 32;
  const int format = glFindPixelFormat(hdc, request);
  if (format == 0) {
    Report(__LINE__, "OpenGL/ChoosePixelFormat() failed");
    return -1;
  }
  if (!SetPixelFormat(hdc, format, &request)) {
    Report(__LINE__, "OpenGL/SetPixelFormat() failed");
    return -1;
  }
  if (!glTrueColor && glCreatePalette(*this, hdc)) {
    SelectPalette(hdc, glPalette, FALSE);
    RealizePalette(hdc);
  }
  // Without a context that is current, nothing could be drawn: an error, not success.
  HGLRC context = wglCreateContext(hdc);
  if (!context) {
    Report(__LINE__, "OpenGL/wglCreateContext() failed");
    return -1;
  }
  if (!wglMakeCurrent(hdc, context)) {
    wglDeleteContext(context);
    Report(__LINE__, "OpenGL/wglMakeCurrent() failed");
    return -1;
  }
  glContext = glCurrentContext = context;
  glFrontFace(GL_CW);
  glPolygonMode(GL_FRONT, GL_FILL);
  glPolygonMode(GL_BACK, GL_FILL);
  glDisable(GL_AUTO_NORMAL);
  glEnable(GL_NORMALIZE);
  glDepthFunc(GL_LEQUAL);
  glEnable(GL_DEPTH_TEST);
  glDepthRange(0.0, 1.0);
  glShadeModel(GL_SMOOTH);
  glEnable(GL_DITHER);
  glEnable(GL_COLOR_MATERIAL);
  glInitNames();
  glPushName(0xFFFFFFFF);
  glSetProjection(false, 0, 0);
  return 0;
}

int PDraw::GlCloseOpenGL() {
  if (glContext) {
    wglMakeCurrent(nullptr, nullptr);
    wglDeleteContext(glContext);
  }
  glContext = nullptr;
  glCurrentContext = nullptr;
  return 0;
}

void PDraw::GlSetLightsAtEye() {
  if (!glContext) return;
  glInitDrawCmd(*this);
  double distance = view.perspectiveDistance;
  if (distance < 1.0) distance = 10000.0;
  const GLfloat position[4] = {static_cast<GLfloat>(view.eyePoint.x - distance * view.viewDirection.x),
                               static_cast<GLfloat>(view.eyePoint.y - distance * view.viewDirection.y),
                               static_cast<GLfloat>(view.eyePoint.z - distance * view.viewDirection.z), 1.0f};
  glEnable(GL_LIGHTING);
  glEnable(GL_LIGHT0);
  glLightfv(GL_LIGHT0, GL_AMBIENT, kAmbient);
  glLightfv(GL_LIGHT0, GL_DIFFUSE, kDiffuse);
  glLightfv(GL_LIGHT0, GL_SPECULAR, kSpecular);
  glLightfv(GL_LIGHT0, GL_POSITION, position);
  glLightfv(GL_LIGHT0, GL_SPOT_DIRECTION, kSpotDirection);
}

long PDraw::GlOnWmQueryNewPalette(HWND wnd) {
  if (!glPalette) return 0;
  HDC dc = GetDC(wnd);
  if (!dc) return 0;
  HPALETTE previous = SelectPalette(dc, glPalette, FALSE);
  const UINT changed = RealizePalette(dc);
  SelectPalette(dc, previous, TRUE);
  RealizePalette(dc);
  ReleaseDC(wnd, dc);
  if (changed != 0) InvalidateRect(wnd, nullptr, TRUE);
  return 0;
}
