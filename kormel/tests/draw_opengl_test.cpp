// Tests of the OpenGL back end: opening and closing the context and its failures, the projection
// of the view, lighting, and the state the arrow and the connection frame leave behind.
#include "draw_test_support.h"

#include <GL/gl.h>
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
