// Tests of the OpenGL back end: opening and closing the context and its failures, the projection
// of the view, lighting, and the state the arrow and the connection frame leave behind.
#include "draw_test_support.h"

#include <GL/gl.h>
#include <cmath>
#include <vector>
#include <gtest/gtest.h>
#include <zeftest/canvas.h>

namespace {

// A drawing in OpenGL mode on a canvas, its view in plan at scale 2.
struct GlDrawing {
  zeftest::Canvas canvas{400, 300};
  PDraw d{0, DR_OPENGL, DR_COLORS_STANDARD};
  GlDrawing() {
    const double eye[3] = {0, 0, 0}, dir[3] = {0, 0, -1}, up[3] = {0, 1, 0};
    const double lo[3] = {0, 0, 0}, hi[3] = {400, 300, 0};
    d.SetHDC(canvas.dc);
    d.SetViewpoint(eye, dir, up);
    d.SetDevice(lo, hi, 1);
    d.SetScale(2);
  }
  ~GlDrawing() { d.GlCloseOpenGL(); }
};

TEST(DrawOpenGL, OpensClosesAndRefuses) {
  GlDrawing g;
  PDraw& d = g.d;
  // A device rectangle without height, then no device context.
  const double lo[3] = {0, 0, 0}, flat[3] = {100, 0, 0}, hi[3] = {400, 300, 0};
  d.SetDevice(lo, flat, 1);
  EXPECT_EQ(d.GlInitOpenGL(false), -1);
  d.SetDevice(lo, hi, 1);
  d.SetHDC(nullptr);
  EXPECT_EQ(d.GlInitOpenGL(false), -2);
  EXPECT_EQ(d.glContext, nullptr);
  d.SetHDC(g.canvas.dc);
  ASSERT_EQ(d.GlInitOpenGL(false), 0);
  ASSERT_NE(d.glContext, nullptr);
  EXPECT_TRUE(d.glTrueColor);
  EXPECT_EQ(d.glPalette, nullptr);  // no palette on a true-colour display
  EXPECT_EQ(d.GlOnWmQueryNewPalette(nullptr), 0);
  // A second opening deletes the first context.
  HGLRC first = d.glContext;
  ASSERT_EQ(d.GlInitOpenGL(false), 0);
  EXPECT_NE(d.glContext, first);
  EXPECT_FALSE(wglMakeCurrent(g.canvas.dc, first));
  EXPECT_EQ(d.GlCloseOpenGL(), 0);
  EXPECT_EQ(d.glContext, nullptr);
  EXPECT_EQ(d.glCurrentContext, nullptr);
}

TEST(DrawOpenGL, ParallelProjectionOfTheView) {
  GlDrawing g;
  PDraw& d = g.d;
  ASSERT_EQ(d.GlInitOpenGL(false), 0);
  // 400 x 300 at scale 2 shows x -100..100 and y -75..75 about the eye.
  GLdouble m[16];
  glGetDoublev(GL_PROJECTION_MATRIX, m);
  EXPECT_NEAR(m[0], 2.0 / 200, 1e-7);  // GL keeps floats
  EXPECT_NEAR(m[5], 2.0 / 150, 1e-7);
  GLint viewport[4];
  glGetIntegerv(GL_VIEWPORT, viewport);
  EXPECT_EQ(viewport[2], 400);
  EXPECT_EQ(viewport[3], 300);
  // A scale of 0 becomes 1 in the projection and in the view.
  d.SetScale(0);
  EXPECT_EQ(d.view.scale, 1.0);
  glGetDoublev(GL_PROJECTION_MATRIX, m);
  EXPECT_NEAR(m[0], 2.0 / 400, 1e-7);
}

TEST(DrawOpenGL, ArrowAndFrameLeaveTheStateAsTheyFoundIt) {
  GlDrawing g;
  PDraw& d = g.d;
  ASSERT_EQ(d.GlInitOpenGL(false), 0);
  d.GlSetLightsAtEye();
  EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
  const double origin[3] = {0, 0, 0}, x[3] = {1, 0, 0}, z[3] = {0, 0, 1};
  d.SetPen(3);
  d.SetEdgePen(7);
  const long arrow = d.CreateArrowObj(origin, x, false, 5, 100);
  EXPECT_EQ(d.DrawArrow(arrow), 0);
  EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
  EXPECT_EQ(d.edgePenId, 7);
  EXPECT_EQ(d.penId, 3);
  glDisable(GL_LIGHTING);
  d.DrawConnframe(origin, x, z, 10, 200, 100, 20);
  EXPECT_FALSE(glIsEnabled(GL_LIGHTING));
  EXPECT_EQ(d.edgePenId, 7);
  EXPECT_EQ(d.penId, 3);
}

}  // namespace

// Reaches the OpenGL view's projection and depth range.
struct PDrawGLProbe {
  static int Project(PDraw& d, bool pick, int x, int y) { return d.glSetProjection(pick, x, y); }
  static void ViewDist(PDraw& d, double nearPlane, double farPlane) { d.glSetViewDist(nearPlane, farPlane); }
  static void SelectState(PDraw& d) { d.glSelectState(); }
};

namespace {

// The names of the objects drawn under a window point, by picking: two boxes of their own
// object ids drawn in selection mode.
std::vector<GLuint> PickedAt(PDraw& d, int x, int y) {
  GLuint hits[64] = {};
  glSelectBuffer(64, hits);
  glRenderMode(GL_SELECT);
  glInitNames();  // the name stack works only in selection mode
  glPushName(0xFFFFFFFF);
  EXPECT_EQ(PDrawGLProbe::Project(d, true, x, y), 0);
  const double left[3] = {-50, 20, 0}, right[3] = {50, -20, 0}, size[3] = {20, 20, 20};
  d.SetObjID(1);
  d.DrawCube(left, size);
  d.SetObjID(2);
  d.DrawCube(right, size);
  const GLint count = glRenderMode(GL_RENDER);
  std::vector<GLuint> names;
  for (GLint i = 0, at = 0; i < count; ++i) {  // each hit: its names' count, two depths, the names
    const GLuint n = hits[at];
    for (GLuint k = 0; k < n; ++k) names.push_back(hits[at + 3 + k]);
    at += 3 + static_cast<GLint>(n);
  }
  PDrawGLProbe::Project(d, false, 0, 0);
  return names;
}

// Picking narrows the view to a few pixels about the window point (y from the top), so only the
// object drawn there is hit; the ordinary projection is whole again afterwards.
TEST(DrawOpenGL, PickingFindsTheObjectUnderThePoint) {
  GlDrawing g;
  PDraw& d = g.d;
  ASSERT_EQ(d.GlInitOpenGL(false), 0);
  // At scale 2 about the eye, x -50 is the window's column 100, y 20 its row 110 from the top.
  const struct {
    int x, y;
    std::vector<GLuint> names;
  } cases[] = {{100, 110, {1}}, {300, 190, {2}}, {300, 110, {}}, {100, 190, {}}, {117, 93, {1}}, {125, 110, {}}};
  for (const auto& c : cases) EXPECT_EQ(PickedAt(d, c.x, c.y), c.names) << c.x << "," << c.y;
  GLdouble m[16];
  glGetDoublev(GL_PROJECTION_MATRIX, m);
  EXPECT_NEAR(m[0], 2.0 / 200, 1e-7);
}

// The depth range of a perspective view is the one last given; a parallel view keeps its own.
TEST(DrawOpenGL, ViewDistanceSetsThePerspectiveDepthRange) {
  GlDrawing g;
  PDraw& d = g.d;
  ASSERT_EQ(d.GlInitOpenGL(false), 0);
  PDrawGLProbe::ViewDist(d, 10, 1000);
  EXPECT_EQ(d.view.nearPlane, 10);
  EXPECT_EQ(d.view.farPlane, 1000);
  GLdouble parallel[16], m[16];
  glGetDoublev(GL_PROJECTION_MATRIX, parallel);
  d.view.perspective = true;
  PDrawGLProbe::SelectState(d);
  glGetDoublev(GL_PROJECTION_MATRIX, m);
  // A perspective projection's depth terms: -(f + n) / (f - n) and -2 f n / (f - n), here mixed
  // with the look-at rotation, which for this view only turns nothing in z.
  EXPECT_NEAR(m[11], -1, 1e-6);
  const double a = -(1000.0 + 10) / (1000 - 10), b = -2 * 1000.0 * 10 / (1000 - 10);
  EXPECT_NEAR(m[10], a, 1e-4);
  EXPECT_NEAR(m[14], b + a * -d.view.perspectiveDistance, 1e-2 * std::fabs(b));
  d.view.perspective = false;
  PDrawGLProbe::SelectState(d);
  glGetDoublev(GL_PROJECTION_MATRIX, m);
  for (int i = 0; i < 16; ++i) EXPECT_NEAR(m[i], parallel[i], 1e-9) << i;
}

}  // namespace
