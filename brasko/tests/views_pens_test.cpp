// Tests of the model drawing's hooks: the pen of each id in the standard and the CAD colours,
// the release of pens, the OpenGL colours, the text alignment of the font ids, the font kept by a
// drawing object, and drawings on two threads that set the CAD colours and fonts at once.
#include "bl_test_support.h"

#include "views/BLDrawHooks.h"

#include <zeftest/canvas.h>

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

constexpr int kZfw = ('Z' << 16) | ('F' << 8) | 'W';

LOGPEN PenOf(HPEN pen) {
  LOGPEN lp{};
  EXPECT_EQ(GetObjectA(pen, sizeof lp, &lp), static_cast<int>(sizeof lp));
  return lp;
}

// Sets the whole CAD table back to black, as a test found it.
void ClearCadColours() {
  unsigned long black[20] = {};
  SetACADDrawColors(black, 20);
}

TEST(ViewsPens, StandardPensByIdFromTheSettingsAndDefaults) {
  bltest::Instance bl;
  ASSERT_NE(bl.get(), nullptr);
  bl->Settings.BubbleColor1 = 0x112233;
  bl->Settings.BubbleColor2 = 0x445566;
  PDraw draw(kZfw, DR_HDC, DR_COLORS_STANDARD);
  draw.SetCustomPointer(static_cast<C_BLDll*>(bl.get()));
  // The technical data names no pen colours, so obstacles, the selection and devices keep their
  // defaults.
  struct Row {
    int id;
    UINT style;
    COLORREF colour;
  };
  const Row rows[] = {{1, PS_SOLID, 0x000000}, {2, PS_SOLID, 0x000000},  {3, PS_SOLID, 0xC8C8C8},
                      {4, PS_SOLID, 0xC6C3C6}, {5, PS_SOLID, 0x0082FF},  {6, PS_SOLID, 0x000000},
                      {7, PS_SOLID, 0x0082FF}, {8, PS_DASH, 0x808080},   {9, PS_SOLID, 0x112233},
                      {10, PS_SOLID, 0x112233}, {11, PS_SOLID, 0x445566}, {12, PS_SOLID, 0x445566},
                      {13, PS_DASH, 0x000000}};
  for (const Row& row : rows) {
    HPEN pen = BL_CreatePen(draw, row.id);
    ASSERT_NE(pen, nullptr) << row.id;
    const LOGPEN lp = PenOf(pen);
    EXPECT_EQ(lp.lopnStyle, row.style) << row.id;
    EXPECT_EQ(lp.lopnColor, row.colour) << row.id;
    EXPECT_LE(lp.lopnWidth.x, 1) << row.id;
    EXPECT_EQ(draw.penId, row.id);
    EXPECT_EQ(draw.penHandle, pen);
  }
}

TEST(ViewsPens, ReleaseAndIdsWithoutAPen) {
  bltest::Instance bl;
  ASSERT_NE(bl.get(), nullptr);
  zeftest::Canvas canvas(20, 20);
  PDraw draw(kZfw, DR_HDC, DR_COLORS_STANDARD);
  draw.SetHDC(canvas.dc);
  draw.SetCustomPointer(static_cast<C_BLDll*>(bl.get()));

  HPEN first = BL_CreatePen(draw, 5);
  ASSERT_NE(first, nullptr);
  SelectObject(canvas.dc, first);
  // 14 and -1 have no pen but become the drawing object's pen id; the pen before is deleted.
  for (int id : {14, -1}) {
    EXPECT_EQ(BL_CreatePen(draw, id), nullptr) << id;
    EXPECT_EQ(draw.penId, id);
    EXPECT_EQ(draw.penHandle, nullptr);
  }
  EXPECT_EQ(GetObjectType(first), 0u);
  EXPECT_EQ(GetCurrentObject(canvas.dc, OBJ_PEN), GetStockObject(NULL_PEN));
  // Id 0 releases the pen and clears the id.
  HPEN second = BL_CreatePen(draw, 3);
  EXPECT_EQ(BL_CreatePen(draw, 0), nullptr);
  EXPECT_EQ(GetObjectType(second), 0u);
  EXPECT_EQ(draw.penId, 0);
  EXPECT_EQ(draw.penHandle, nullptr);
  // Without a business-logic object there is no pen, and the id is not taken.
  draw.SetCustomPointer(nullptr);
  EXPECT_EQ(BL_CreatePen(draw, 1), nullptr);
  EXPECT_EQ(draw.penId, 0);
}

TEST(ViewsPens, InstalledHooksDrawThroughTheDrawingObject) {
  bltest::Instance bl;
  ASSERT_NE(bl.get(), nullptr);
  zeftest::Canvas canvas(40, 40);
  PDraw draw(kZfw, DR_HDC, DR_COLORS_STANDARD);
  draw.SetHDC(canvas.dc);
  draw.SetCustomPointer(static_cast<C_BLDll*>(bl.get()));
  BL_SetDrawHooks(draw);
  draw.SetPen(4);
  const HPEN pen = draw.penHandle;
  ASSERT_NE(pen, nullptr);
  EXPECT_EQ(PenOf(pen).lopnColor, 0xC6C3C6u);
  EXPECT_EQ(GetCurrentObject(canvas.dc, OBJ_PEN), pen);
  draw.SetPen(7);
  EXPECT_EQ(PenOf(draw.penHandle).lopnColor, 0x0082FFu);
  EXPECT_EQ(GetObjectType(pen), 0u);
  EXPECT_EQ(draw.SetFont(104), 0);
  EXPECT_EQ(draw.textAlign, 14);
}

// Runs first among the CAD tests: every test that sets the table sets it back to black.
TEST(ViewsPens, CadColoursAreBlackUntilSetAndKeepTwenty) {
  bltest::Instance bl;
  ASSERT_NE(bl.get(), nullptr);
  PDraw draw(kZfw, DR_HDC, DR_COLORS_CAD);
  draw.SetCustomPointer(static_cast<C_BLDll*>(bl.get()));
  // Every id has a solid pen in the CAD scheme, black until a host sets colours.
  for (int id : {1, 2, 4, 6, 9, 13, 14}) {
    HPEN pen = BL_CreatePen(draw, id);
    ASSERT_NE(pen, nullptr) << id;
    EXPECT_EQ(PenOf(pen).lopnStyle, static_cast<UINT>(PS_SOLID)) << id;
    EXPECT_EQ(PenOf(pen).lopnColor, 0u) << id;
  }

  // 25 colours: the first 20 are kept (the sanitizer sees any write past the table). Pens 1 and 4
  // take the third colour, every other pen the second.
  std::vector<unsigned long> colours(25);
  for (size_t k = 0; k < colours.size(); ++k) colours[k] = 0x010101 * (k + 1);
  SetACADDrawColors(colours.data(), 25);
  auto colourOf = [&](int id) { return PenOf(BL_CreatePen(draw, id)).lopnColor; };
  EXPECT_EQ(colourOf(1), 0x030303u);
  EXPECT_EQ(colourOf(4), 0x030303u);
  EXPECT_EQ(colourOf(2), 0x020202u);
  EXPECT_EQ(colourOf(8), 0x020202u);

  // Two colours replace the first two only; none, a negative count or no table change nothing.
  unsigned long two[2] = {0xAA, 0xBB};
  SetACADDrawColors(two, 2);
  EXPECT_EQ(colourOf(2), 0xBBu);
  EXPECT_EQ(colourOf(1), 0x030303u);
  SetACADDrawColors(colours.data(), 0);
  SetACADDrawColors(colours.data(), -3);
  SetACADDrawColors(nullptr, 5);
  EXPECT_EQ(colourOf(2), 0xBBu);
  ClearCadColours();
  EXPECT_EQ(colourOf(1), 0u);
}

TEST(ViewsPens, OpenGLColoursAndMaterial) {
  zeftest::Canvas canvas(40, 40);
  PDraw draw(kZfw, DR_OPENGL, DR_COLORS_STANDARD);
  const double eye[3] = {0, 0, 0}, dir[3] = {0, 0, -1}, up[3] = {0, 1, 0};
  const double lo[3] = {0, 0, 0}, hi[3] = {40, 40, 0};
  draw.SetHDC(canvas.dc);
  draw.SetViewpoint(eye, dir, up);
  draw.SetDevice(lo, hi, 1);
  // Without a rendering context the hook sets nothing and answers 0.
  EXPECT_EQ(BL_CreateGLPen(draw, 5), 0);
  ASSERT_EQ(draw.GlInitOpenGL(false), 0);
  BL_SetDrawHooks(draw);
  glEnable(GL_LINE_STIPPLE);
  glLineWidth(3);
  struct Row {
    int id;
    float r, g, b;
  };
  // Pen 0, the face pen of solids, takes the material's grey (colour material is on).
  const Row rows[] = {{3, 200, 200, 200}, {4, 128, 128, 128}, {8, 128, 128, 128}, {5, 192, 0, 0}, {7, 192, 0, 0},
                      {10, 192, 0, 0},    {12, 192, 0, 0},    {1, 0, 0, 0},       {9, 0, 0, 0},   {99, 0, 0, 0},
                      {0, 128, 128, 128}};
  for (const Row& row : rows) {
    draw.SetPen(row.id);
    GLfloat c[4];
    glGetFloatv(GL_CURRENT_COLOR, c);
    EXPECT_NEAR(c[0] * 255, row.r, 0.01) << row.id;
    EXPECT_NEAR(c[1] * 255, row.g, 0.01) << row.id;
    EXPECT_NEAR(c[2] * 255, row.b, 0.01) << row.id;
  }
  EXPECT_FALSE(glIsEnabled(GL_LINE_STIPPLE));
  GLfloat width = 0, shininess = 0, specular[4], emission[4];
  glGetFloatv(GL_LINE_WIDTH, &width);
  glGetMaterialfv(GL_FRONT, GL_SHININESS, &shininess);
  // Ambient and diffuse follow the colour (colour material is on); the specular part is the hook's.
  glGetMaterialfv(GL_FRONT, GL_SPECULAR, specular);
  glGetMaterialfv(GL_FRONT, GL_EMISSION, emission);
  EXPECT_EQ(width, 1.0f);
  EXPECT_EQ(shininess, 50.0f);
  EXPECT_FLOAT_EQ(specular[0], 0.5f);
  EXPECT_FLOAT_EQ(emission[0], 0.0f);
  draw.GlCloseOpenGL();
}

TEST(ViewsPens, FontIdsGiveTheirAlignment) {
  PDraw draw(kZfw, DR_HDC, DR_COLORS_STANDARD);
  draw.penId = 6;
  draw.strokeFont = true;
  draw.fontHeight = 12;
  struct Row {
    int id, align;
  };
  const Row rows[] = {{101, 30}, {102, 6}, {103, 26}, {104, 14}, {105, 10},
                      {106, 0},  {107, 24}, {0, 6},    {100, 6},  {-5, 6}};
  int previous = 0;
  for (const Row& row : rows) {
    EXPECT_EQ(BL_SetFont(draw, row.id), previous) << row.id;
    EXPECT_EQ(draw.textAlign, row.align) << row.id;
    EXPECT_EQ(draw.fontId, row.id);
    EXPECT_EQ(draw.previousFontId, previous);
    EXPECT_FALSE(draw.strokeFont);
    EXPECT_EQ(draw.fontHeight, 0.0);
    EXPECT_EQ(draw.fontFace, nullptr);
    EXPECT_EQ(draw.textPenId, 6);
    previous = row.id;
  }
  // 101 also sets the stroke measures; the others clear them.
  BL_SetFont(draw, 101);
  EXPECT_DOUBLE_EQ(draw.strokeCharHeight, 45.0 / 24);
  EXPECT_DOUBLE_EQ(draw.strokeCharWidth, 45.0 / 24);
  EXPECT_DOUBLE_EQ(draw.strokeCharSpacing, 9.0);
  BL_SetFont(draw, 103);
  EXPECT_EQ(draw.strokeCharHeight, 0.0);
  EXPECT_EQ(draw.strokeCharSpacing, 0.0);
}

TEST(ViewsPens, FontIsKeptForItsIdAndReplacedOrReleased) {
  HFONT kept = nullptr;
  {
    PDraw draw(kZfw, DR_HDC, DR_COLORS_STANDARD);
    BL_SetDrawHooks(draw);
    BL_SetFont(draw, 102);
    HFONT first = BL_CreateFont(draw, 102);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(GetObjectType(first), static_cast<DWORD>(OBJ_FONT));
    EXPECT_EQ(BL_CreateFont(draw, 102), first);
    // Another id deletes the first font.
    HFONT second = BL_CreateFont(draw, 103);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(GetObjectType(first), 0u);
    // Id 0 deletes it too and gives null; the next call makes a new one.
    EXPECT_EQ(BL_CreateFont(draw, 0), nullptr);
    EXPECT_EQ(GetObjectType(second), 0u);
    kept = BL_CreateFont(draw, 103);
    ASSERT_NE(kept, nullptr);
    // A second drawing object has a font of its own.
    PDraw other(kZfw, DR_HDC, DR_COLORS_STANDARD);
    BL_SetDrawHooks(other);
    HFONT otherFont = BL_CreateFont(other, 103);
    EXPECT_NE(otherFont, kept);
    EXPECT_EQ(BL_CreateFont(other, 0), nullptr);
    EXPECT_EQ(GetObjectType(kept), static_cast<DWORD>(OBJ_FONT));
  }
  // The font goes with its drawing object.
  EXPECT_EQ(GetObjectType(kept), 0u);
}

// Two drawings on two threads switch fonts and pens while a third thread sets CAD colours: each
// drawing's font stays its own and alive while it is used, and the table is read whole.
TEST(ViewsPensThread, FontsAndCadColoursOfConcurrentDrawings) {
  bltest::Instance bl;
  ASSERT_NE(bl.get(), nullptr);
  std::atomic<bool> stop{false};
  std::atomic<int> faults{0};
  auto drawing = [&](int firstId) {
    PDraw draw(kZfw, DR_HDC, DR_COLORS_CAD);
    draw.SetCustomPointer(static_cast<C_BLDll*>(bl.get()));
    BL_SetDrawHooks(draw);
    for (int k = 0; k < 400; ++k) {
      const int id = firstId + k % 3;
      BL_SetFont(draw, id);
      HFONT font = BL_CreateFont(draw, id);
      HPEN pen = BL_CreatePen(draw, 2);
      LOGFONTA lf;
      LOGPEN lp;
      if (!font || GetObjectA(font, sizeof lf, &lf) == 0) ++faults;
      if (!pen || GetObjectA(pen, sizeof lp, &lp) == 0) ++faults;
      // The colours are set in whole tables of one grey: the second entry is 0 or such a grey.
      else if (lp.lopnColor % 0x010101 != 0) ++faults;
      if (BL_CreateFont(draw, id) != font) ++faults;
    }
  };
  std::thread host([&] {
    unsigned long table[20];
    for (unsigned long g = 0; !stop; g = (g + 1) % 256) {
      for (unsigned long& c : table) c = 0x010101 * g;
      SetACADDrawColors(table, 20);
    }
  });
  std::thread a(drawing, 101), b(drawing, 104);
  a.join();
  b.join();
  stop = true;
  host.join();
  EXPECT_EQ(faults.load(), 0);
  ClearCadColours();
}

}  // namespace
