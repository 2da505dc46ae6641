// A room with two ceiling devices and a cabinet, dimensioned automatically by its parts and
// drawn by the GDI back end in plan and in section: dimension lines on levels beside the room,
// devices nearer to it than the room's own and the total dimensions, none overlapping.
#include <zeftest/canvas.h>

#include <cstdlib>
#include <string>

#include "draw_dim_support.h"
#include "proj_test_support.h"

namespace {

constexpr int kWidth = 640, kHeight = 480;

std::string Expected(const std::string& name) { return std::string(KORMEL_TEST_PICTURES) + "/" + name + ".png"; }
bool Update() { return std::getenv("KORMEL_UPDATE_PICTURES") != nullptr; }

// Dimension texts in a stroke font tall enough to be read at the picture's scale.
int ReadableFont(PDraw& d, int id) {
  const int previous = PDraw::DefaultSetFont(d, id);
  d.UpdateLineFontDimensions(180, 0, 30);
  return previous;
}

class DimRoom : public dimtest::DimTest {
 protected:
  struct Part {
    int typeId;
    Cgm_point centre, size;
    int objectType, pen;
  };
  DimRoom() {
    Proj_CreatePage(prj, true, 0);
    const Part parts[] = {
        {200, Cgm_point(3000, 2000, 1350), Cgm_point(6000, 4000, 2700), DROBJ_RECTANGLE, 1},  // the room
        {181, Cgm_point(1500, 2000, 2625), Cgm_point(600, 600, 150), DROBJ_CUBE, 3},        // devices
        {181, Cgm_point(4500, 2000, 2625), Cgm_point(600, 600, 150), DROBJ_CUBE, 3},
        {210, Cgm_point(800, 3700, 1000), Cgm_point(800, 600, 2000), DROBJ_CUBE, 7},         // a cabinet
    };
    for (const Part& p : parts) {
      const int h = Proj_CreatePart(prj, "PPA", -1, 0);
      Proj_SetIntAtt(prj, h, 1100, p.typeId);
      Cgm_point size = p.size;
      Proj_SetAtt(prj, h, 1404, 3, size.data());
      objects.push_back({dimtest::PartBox(d, h, p.centre, p.size, 0, p.objectType), p.pen});
    }
    style = d.DimCreateDimStyle();
    d.SetIntAtt(style, DR_DIMATT_TEXTSIDE, 1);
    d.SetIntAtt(style, DR_DIMATT_TEXTDIR, 1);
    d.SetIntAtt(style, DR_DIMATT_FONT, 3);
    d.SetIntAtt(style, DR_DIMATT_TERM1, DR_TERM_SLASH | DR_TERM_TICK);
    d.SetIntAtt(style, DR_DIMATT_TERM2, DR_TERM_SLASH | DR_TERM_TICK);
    d.SetDoubleAtt(style, DR_DIMATT_TEXTGAP, 50);
    d.SetDoubleAtt(style, DRATT_DIMSTYLE_SIZE, 60);
    settings = d.dimSettings;
    settings.dimStyle = static_cast<int32_t>(style);
    settings.levelSpacing = 400;
    settings.firstLevelGap = 500;
    settings.extensionLines = 1;
    settings.shortLength = 400;  // short lines get their texts beside them
    d.SetFunction_SetFont(ReadableFont);
  }

  void View(HDC dc, const double eye[3], const double dir[3], const double up[3]) {
    const double lo[3] = {0, 0, 0}, hi[3] = {kWidth, kHeight, 0};
    d.SetHDC(dc);
    d.SetViewpoint(eye, dir, up);
    d.SetDevice(lo, hi, 1);
    d.SetScale(0.06);
  }

  // Dimensions the parts, draws them and their dimension lines. In the hidden-line mode the room
  // is drawn by its edges, so that it hides nothing inside it.
  void DimensionAndDraw() {
    ASSERT_EQ(d.DimAutoUpdateDimensions(prj, &settings, nullptr), 0);
    d.Dim3DAutoSelectDimensions(&settings);
    d.DimProjectDimensionsTo2D(&settings);
    d.Dim2DAutoPositionDimensionLines(&settings, nullptr);
    d.DimGenerateDimensionLines(&settings, nullptr);
    for (const auto& [h, pen] : objects) {
      double m[4][4];
      Cgm_point size;
      d.GetCSAtt(h, DRATT_CS, m);
      d.GetPointAtt(h, DRATT_GEOMETRY, size.data());
      d.SetPen(pen);
      d.PushCS();
      d.LoadCS(m);
      const double zero[3] = {0, 0, 0};
      if (d.drawMode == DR_ACTIVE2D && d.GetIntAtt(h, DRATT_OBJTYPE) == DROBJ_RECTANGLE) {
        for (int e = 0; e < 12; ++e) {
          // Edge e runs along axis e / 4 from the corner picked by the two other axes' signs.
          const int axis = e / 4, a = (axis + 1) % 3, b = (axis + 2) % 3;
          double p[3], q[3];
          p[axis] = -size.data()[axis] / 2, q[axis] = size.data()[axis] / 2;
          p[a] = q[a] = (e & 1 ? 0.5 : -0.5) * size.data()[a];
          p[b] = q[b] = (e & 2 ? 0.5 : -0.5) * size.data()[b];
          d.DrawLine(p, q);
        }
      } else {
        d.DrawCube(zero, size.data());
      }
      d.PopCS();
    }
    Pvector<long, 32> list;
    d.GetObjList(list);
    for (int k = 0; k < list.Count(); ++k)
      if (d.GetIntAtt(list[k], DRATT_OBJTYPE) == DROBJ_DIMLINE) {
        EXPECT_EQ(d.DimDrawDimLine_v2(list[k], 5, 6, 5), 0);
        ++lines;
      }
  }

  // No two dimension lines of one level overlap; every level lies outside the room.
  void ExpectLevelsApart() {
    for (int t = 0; t < 4; ++t)
      for (int l = 0; l < 20 && d.dimLevels[t][l].count > 0; ++l) {
        const DR_DIMLEVEL& level = d.dimLevels[t][l];
        for (int i = 0; i < level.count; ++i)
          for (int j = i + 1; j < level.count; ++j) {
            const DR_DIMENSION a = *level.lines[i].dims[0], b = *level.lines[j].dims[0];
            EXPECT_TRUE(a.end <= b.start || b.end <= a.start) << t << " " << l;
          }
      }
  }

  projtest::Project prj;
  std::vector<std::pair<long, int>> objects;
  long style = 0;
  CDimensionsSettings settings{};
  int lines = 0;
};

TEST_F(DimRoom, PlanShowsTheDimensionsOnLevels) {
  zeftest::Canvas canvas(kWidth, kHeight);
  const double eye[3] = {3000, 2000, 10000}, dir[3] = {0, 0, -1}, up[3] = {0, 1, 0};
  View(canvas.dc, eye, dir, up);
  DimensionAndDraw();
  ExpectLevelsApart();
  // Below: the devices nearest, then the room with its total; the cabinet's width above.
  EXPECT_EQ(dimtest::Levels(d.dimLevels[0]), (std::vector<std::string>{"1200-1800 4200-4800", "0-6000"}));
  EXPECT_EQ(dimtest::Levels(d.dimLevels[1]), (std::vector<std::string>{"400-1200"}));
  EXPECT_GT(lines, 6);
  zeftest::ExpectPicture(canvas, Expected("dim_room_plan"), "dim_room_plan", 0.003, Update());
}

TEST_F(DimRoom, SectionShowsTheHeights) {
  zeftest::Canvas canvas(kWidth, kHeight);
  const double eye[3] = {3000, -10000, 1350}, dir[3] = {0, 1, 0}, up[3] = {0, 0, 1};
  View(canvas.dc, eye, dir, up);
  DimensionAndDraw();
  ExpectLevelsApart();
  EXPECT_GT(lines, 6);
  zeftest::ExpectPicture(canvas, Expected("dim_room_section"), "dim_room_section", 0.003, Update());
}

TEST_F(DimRoom, HiddenLinePlanOfAPrintout) {
  zeftest::Canvas canvas(kWidth, kHeight);
  d.SetDrawMode(DR_ACTIVE2D, DR_COLORS_STANDARD);
  const double eye[3] = {3000, 2000, 10000}, dir[3] = {0, 0, -1}, up[3] = {0, 1, 0};
  View(canvas.dc, eye, dir, up);
  d.A2InitActive2D();
  DimensionAndDraw();
  EXPECT_EQ(d.A2DrawHDC(), 0);
  d.A2CloseActive2D();
  zeftest::ExpectPicture(canvas, Expected("dim_room_hiddenline"), "dim_room_hiddenline", 0.003, Update());
}

}  // namespace
