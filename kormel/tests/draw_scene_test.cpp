// One room-like scene (a floor, two cabinets, two round ducts, a ceiling device and a wall
// grille frame) drawn by each back end and compared with its expected picture; the scene's
// extents and hit tests are the same whichever back end draws it.
#include "draw_scene.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

using drawscene::kHeight;
using drawscene::kWidth;

std::string Expected(const std::string& name) { return std::string(KORMEL_TEST_PICTURES) + "/" + name + ".png"; }

bool Update() { return std::getenv("KORMEL_UPDATE_PICTURES") != nullptr; }

TEST(DrawScene, HiddenLinePictureShowsOnlyVisibleEdges) {
  zeftest::Canvas canvas(kWidth, kHeight);
  PDraw d(0, DR_ACTIVE2D, DR_COLORS_STANDARD);
  drawscene::Oblique(d, canvas.dc);
  d.A2InitActive2D();
  drawscene::Build(d);
  EXPECT_EQ(d.A2DrawHDC(), 0);
  d.A2CloseActive2D();
  zeftest::ExpectPicture(canvas, Expected("scene_hiddenline"), "scene_hiddenline", 0.003, Update());
}

TEST(DrawScene, GdiPictureShowsTheOutlines) {
  zeftest::Canvas canvas(kWidth, kHeight);
  PDraw d(0, DR_HDC, DR_COLORS_STANDARD);
  drawscene::Plan(d, canvas.dc);
  drawscene::Build(d);
  zeftest::ExpectPicture(canvas, Expected("scene_gdi"), "scene_gdi", 0.003, Update());
}

TEST(DrawScene, OpenGLPictureIsLit) {
  zeftest::Canvas canvas(kWidth, kHeight);
  PDraw d(0, DR_OPENGL, DR_COLORS_STANDARD);
  drawscene::Oblique(d, canvas.dc);
  ASSERT_EQ(d.GlInitOpenGL(false), 0);
  glClearColor(1, 1, 1, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  d.GlSetLightsAtEye();
  drawscene::Build(d);
  glFinish();
  d.GlCloseOpenGL();
  zeftest::ExpectPicture(canvas, Expected("scene_opengl"), "scene_opengl", 0.003, Update());
}

TEST(DrawScene, ExtentsAndHitsAgreeAcrossBackEnds) {
  for (bool plan : {false, true}) {
    std::vector<drawscene::Findings> findings;
    for (DR_MODE mode : {DR_ACTIVE2D, DR_HDC, DR_OPENGL}) {
      zeftest::Canvas canvas(kWidth, kHeight);
      PDraw d(0, mode, DR_COLORS_STANDARD);
      if (plan) drawscene::Plan(d, canvas.dc);
      else drawscene::Oblique(d, canvas.dc);
      drawscene::Build(d);
      findings.push_back(drawscene::Survey(d));
    }
    const drawscene::Findings& first = findings[0];
    // The picked points meet something, and not everywhere.
    int hits = 0;
    for (bool h : first.hits) hits += h;
    EXPECT_GT(hits, 0);
    EXPECT_LT(hits, static_cast<int>(first.hits.size()));
    for (size_t k = 1; k < findings.size(); ++k) {
      EXPECT_EQ(findings[k].hits, first.hits) << "back end " << k << (plan ? " plan" : " oblique");
      ASSERT_EQ(findings[k].extents.size(), first.extents.size());
      for (size_t i = 0; i < first.extents.size(); ++i) EXPECT_NEAR(findings[k].extents[i], first.extents[i], 1e-9);
    }
  }
}

}  // namespace
