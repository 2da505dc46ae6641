// Dimension lines: their terminators, extension lines, value texts with tolerance and diameter
// sign, text places and alignments, pens, and the deletion of every dimension line.
#include <string>
#include <vector>

#include "draw_dim_support.h"

namespace {

using dimtest::DimTest;
using drawtest::ExpectPoint;

// Records world lines, texts and tubes as the back end of the GDI mode receives them.
class WorldRecorder : public PDrawBackend {
 public:
  WorldRecorder() { SetDrawBackend(DR_HDC, this); }
  ~WorldRecorder() override { SetDrawBackend(DR_HDC, nullptr); }
  int Polyline(PDraw& d, int n, const double (*points)[3], bool) override {
    for (int k = 0; k + 1 < n; ++k)
      lines.push_back({d.TopCS().Apply(Cgm_point(points[k])), d.TopCS().Apply(Cgm_point(points[k + 1])), d.penId});
    return 0;
  }
  void Text(PDraw& d, const double world[3], const char* text) override {
    texts.push_back({Cgm_point(world), text, d.textAlign, d.textPenId});
  }
  int Tube(PDraw& d, const double* p, const double*, double, double radius, bool) override {
    tubes.push_back({d.TopCS().Apply(Cgm_point(p)), Cgm_point(radius, 0, 0), d.penId});
    return 0;
  }
  struct Line {
    Cgm_point a, b;
    int pen;
  };
  struct Text_ {
    Cgm_point at;
    std::string text;
    int align, pen;
  };
  std::vector<Line> lines, tubes;
  std::vector<Text_> texts;
  bool Has(double ax, double ay, double bx, double by) const {
    for (const Line& l : lines)
      if (std::fabs(l.a.x - ax) < 1e-9 && std::fabs(l.a.y - ay) < 1e-9 && std::fabs(l.b.x - bx) < 1e-9 &&
          std::fabs(l.b.y - by) < 1e-9)
        return true;
    return false;
  }
};

// Fonts that draw texts through the back end, so that the texts themselves are seen.
int PlainFont(PDraw& d, int id) {
  const int previous = d.fontId;
  d.fontId = id;
  d.strokeFont = false;
  d.textAlign = 0;
  return previous;
}

class DimLine : public DimTest {
 protected:
  DimLine() {
    d.SetFunction_SetFont(PlainFont);
    style = d.DimCreateDimStyle();
    d.SetDoubleAtt(style, DRATT_DIMSTYLE_SIZE, 2);
    d.SetDoubleAtt(style, DR_DIMATT_TEXTGAP, 3);
  }
  long Line(double x1, double y1, double x2, double y2, const char* text = nullptr) {
    const double a[3] = {x1, y1, 0}, b[3] = {x2, y2, 0};
    return d.DimInsert_v2(a, b, text, style, 10, nullptr);
  }
  WorldRecorder rec;
  long style = 0;
};

TEST_F(DimLine, ValueTextWithToleranceAndDiameterSign) {
  struct Case {
    const char* text;
    double tolerance;
    int diameter;
    std::string shown;
  } cases[] = {
      {nullptr, 0, 0, "1200"},
      {nullptr, 0.5, 0, "1200\xB1" "0.5"},
      {nullptr, 0.05, 0, "1200\xB1" "0.05"},
      {nullptr, 0.5, 1, "\xD8" "1200\xB1" "0.5"},
      {"A-B", 0, 1, "\xD8" "A-B"},
  };
  for (const Case& c : cases) {
    const long h = Line(0, 0, 1200, 0, c.text);
    d.SetDoubleAtt(h, DR_DIMATT_TOLERANCE, c.tolerance);
    d.SetIntAtt(h, DR_DIMATT_DIAMETER, c.diameter);
    rec.texts.clear();
    EXPECT_EQ(d.DimDrawDimLine_v2(h, 0, 0, 0), 0);
    ASSERT_EQ(rec.texts.size(), 1u);
    EXPECT_EQ(rec.texts[0].text, c.shown);
  }
  // A text longer than a text holds is cut; the diameter sign then no longer fits.
  const std::string longText(3000, 'x');
  const long h = Line(0, 0, 1200, 0, longText.c_str());
  d.SetDoubleAtt(h, DR_DIMATT_TOLERANCE, 0.5);
  d.SetIntAtt(h, DR_DIMATT_DIAMETER, 1);
  rec.texts.clear();
  d.DimDrawDimLine_v2(h, 0, 0, 0);
  EXPECT_EQ(rec.texts[0].text, std::string(1023, 'x'));
}

TEST_F(DimLine, TerminatorsAtBothEnds) {
  struct Case {
    int t1, t2;
    double x1, y1, x2, y2;
    std::vector<std::vector<double>> lines;
  } cases[] = {
      {8, 8, 0, 0, 100, 0, {{4, 2, 0, 0}, {4, -2, 0, 0}, {96, -2, 100, 0}, {96, 2, 100, 0}}},
      {16, 0, 0, 0, 100, 0, {{-4, 2, 0, 0}, {-4, -2, 0, 0}, {-12, 0, 0, 0}}},
      {3, 0, 0, 0, 100, 0, {{0, -2, 0, 2}, {-2, 2, 2, -2}}},
      {4, 0, 0, 0, 100, 0, {{-2, -2, 2, 2}}},
      // A vertical line given downwards gets its first terminator at its lower end, pointing up.
      {8, 0, 0, 100, 0, 0, {{-2, 4, 0, 0}, {2, 4, 0, 0}}},
  };
  for (const Case& c : cases) {
    const long h = Line(c.x1, c.y1, c.x2, c.y2);
    d.SetIntAtt(h, DR_DIMATT_TERM1, c.t1);
    d.SetIntAtt(h, DR_DIMATT_TERM2, c.t2);
    rec.lines.clear();
    d.DimDrawDimLine_v2(h, 0, 0, 0);
    // The line itself, then the terminators.
    EXPECT_EQ(rec.lines.size(), 1 + c.lines.size()) << c.t1;
    for (const auto& l : c.lines) EXPECT_TRUE(rec.Has(l[0], l[1], l[2], l[3])) << c.t1 << ": " << l[0] << " " << l[1];
  }
  // Oblique lines get no terminators, and their text lies at the plane's origin.
  const long oblique = Line(0, 0, 10, 10);
  d.SetIntAtt(oblique, DR_DIMATT_TERM1, 8);
  rec.lines.clear();
  rec.texts.clear();
  d.DimDrawDimLine_v2(oblique, 0, 0, 0);
  EXPECT_EQ(rec.lines.size(), 1u);
  ExpectPoint(rec.texts[0].at, 0, -3, 0);
  // A dot is a short closed duct.
  const long dot = Line(0, 0, 100, 0);
  d.SetIntAtt(dot, DR_DIMATT_TERM1, 32);
  d.DimDrawDimLine_v2(dot, 0, 0, 0);
  ASSERT_EQ(rec.tubes.size(), 1u);
  ExpectPoint(rec.tubes[0].a, 0, 0, 0);
  EXPECT_EQ(rec.tubes[0].b.x, 1.5);
}

TEST_F(DimLine, TextPlacesAndAlignments) {
  struct Case {
    int position, side;
    double x, y;
    int align;
  } cases[] = {
      {4, 0, -3, -3, 2},   // before the start, right-aligned, below the line
      {5, 0, 103, -3, 0},  // beyond the end, left-aligned
      {1, 1, 0, 3, 24},    // at the start, on its baseline above the line
      {0, 1, 50, 3, 30},   // centred
  };
  for (const Case& c : cases) {
    const long h = Line(0, 0, 100, 0);
    d.SetIntAtt(h, DR_DIMATT_TEXTPOS, c.position);
    d.SetIntAtt(h, DR_DIMATT_TEXTSIDE, c.side);
    rec.texts.clear();
    d.DimDrawDimLine_v2(h, 0, 0, 0);
    ExpectPoint(rec.texts[0].at, c.x, c.y, 0);
    EXPECT_EQ(rec.texts[0].align, c.align) << c.position;
  }
  // A vertical line's text reads along it, turned to the left of it when it reads upwards.
  d.SetIntAtt(style, DR_DIMATT_TEXTDIR, 1);
  d.SetIntAtt(style, DR_DIMATT_TEXTSIDE, 1);
  const long up = Line(0, 0, 0, 100);
  rec.texts.clear();
  d.DimDrawDimLine_v2(up, 0, 0, 0);
  ExpectPoint(rec.texts[0].at, -3, 50, 0);
  EXPECT_EQ(rec.texts[0].align, 30);
  ExpectPoint(d.TopCS().X(), 1, 0, 0);  // the systems are popped again
}

TEST_F(DimLine, PensExtensionLinesAndRefusals) {
  d.SetPen(1);
  const long h = Line(100, 0, 0, 0);
  // Reversed ends take their extension lines along.
  d.SetPointAtt(h, DR_DIMLINE_EXT1, Cgm_point(100, -50, 0).data());
  d.SetPointAtt(h, DR_DIMLINE_EXT2, Cgm_point(0, -50, 0).data());
  EXPECT_EQ(d.DimDrawDimLine_v2(h, 3, 4, 5), 0);
  ASSERT_EQ(rec.lines.size(), 3u);
  EXPECT_EQ(rec.lines[0].pen, 3);
  EXPECT_TRUE(rec.Has(0, 0, 0, -50));
  EXPECT_TRUE(rec.Has(100, 0, 100, -50));
  EXPECT_EQ(rec.lines[1].pen, 4);
  EXPECT_EQ(rec.texts[0].pen, 5);
  EXPECT_EQ(d.penId, 1);
  rec.lines.clear();
  d.DimDrawDimLine_v2(h, 0, 0, 0);
  for (const auto& l : rec.lines) EXPECT_EQ(l.pen, 1);

  // An object that is no dimension line is drawn as far as it goes, with a warning.
  const long other = d.CreateObj();
  d.SetCSAtt(other, DRATT_CS, Cgm_coordsystem().m);
  plibtest::Console console;
  EXPECT_EQ(d.DimDrawDimLine_v2(other, 0, 0, 0), 0);
  EXPECT_NE(console.Take().find("PDraw: Dr_DrawDimLine_v2() : hobj = " + std::to_string(other)), std::string::npos);
  // Without its plane nothing is drawn and the pen stays.
  d.DeleteAtt(h, DRATT_CS);
  rec.lines.clear();
  EXPECT_EQ(d.DimDrawDimLine_v2(h, 3, 0, 0), -1);
  EXPECT_TRUE(rec.lines.empty());
  EXPECT_EQ(d.penId, 1);
}

TEST_F(DimLine, DeletingRemovesOnlyDimensionLines) {
  const long box = dimtest::PartBox(d, 1, Cgm_point(0, 0, 0), Cgm_point(1, 1, 1));
  EXPECT_EQ(d.DimDeleteDimLines_v2(), 0);
  Line(0, 0, 10, 0);
  Line(0, 0, 0, 10);
  EXPECT_EQ(d.DimDeleteDimLines_v2(), 0);
  Pvector<long, 32> live;
  ASSERT_EQ(d.GetObjList(live), 1);
  EXPECT_EQ(live[0], box);
}

}  // namespace
