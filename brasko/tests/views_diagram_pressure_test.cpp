// The pressure-drop and sound diagram of a device: tick formats, sound levels, damper labels and
// the level search as tables; the lines, marks and points as drawn; the interface operation with
// its device airflows and refusals; every catalogue product's diagram as a picture.
#include "views_diagram_support.h"

#include "PTech/PTech.h"
#include "views/internal/DiagramPicture.h"
#include "views/internal/DeviceDiagram.h"

#include <zeftest/metafile.h>
#include <zeftest/windows.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

using diagramtest::ColumnCount;
using diagramtest::ColumnsWith;

TEST(ViewsDiagramPressure, TickFormat) {
  const struct {
    float v;
    int width, decimals;
  } cases[] = {{0.05f, 5, 2}, {0.5f, 4, 1}, {1, 3, 0}, {9, 3, 0}, {10, 4, 0}, {150, 5, 0}, {0.0001f, 7, 4}};
  for (const auto& c : cases) {
    int16_t w, d;
    BL_DiagramTickFormat(c.v, &w, &d);
    EXPECT_EQ(w, c.width) << c.v;
    EXPECT_EQ(d, c.decimals) << c.v;
  }
}

TEST(ViewsDiagramPressure, SoundLevelsOfTheLevelCurves) {
  const struct {
    float lowest, highest;
    std::vector<float> levels;
  } cases[] = {
      {27, 44, {25, 30, 35, 40, 45}},  // span 20: step 5
      {22, 58, {25, 35, 45, 55}},      // 25 to 60, step 10, 65 beyond 61
      {10, 12, {25, 30}},              // at least 25, at least 5 more
      {52, 75, {50, 55, 60}},          // at most 60
  };
  for (const auto& c : cases) {
    float levels[10];
    const int n = BL_DiagramSoundLevels(c.lowest, c.highest, levels);
    EXPECT_EQ(std::vector<float>(levels, levels + n), c.levels) << c.lowest << ".." << c.highest;
  }
}

TEST(ViewsDiagramPressure, DamperLabels) {
  const struct {
    bool first;
    float position;
    const char* label;
    const char* text;
  } cases[] = {{true, 1, "", " 1"},   {true, 90, "deg", "deg 90"}, {false, 2, "deg", "2"},
               {false, 1.5f, "", ""}, {true, 1.5f, "", " 2"},      {false, 35.0004f, "", "35"}};
  for (const auto& c : cases) {
    char text[80] = "x";
    BL_DiagramDamperLabel(text, sizeof text, c.first, c.position, c.label);
    EXPECT_STREQ(text, c.text) << c.position;
  }
}

// Two rows of one group with equal bands: the level runs linearly in lg of the search value.
TEST(ViewsDiagramPressure, LevelSearch) {
  zrca_setroomdamp(0);
  BL_SOUNDROW rows[4] = {};
  auto bands = [](BL_SOUNDROW& r, float lw) {
    for (float& b : r.bands) b = lw;
  };
  rows[0].value = 10;
  bands(rows[0], 20);
  rows[1].value = 100;
  bands(rows[1], 40);
  rows[2] = rows[0];
  rows[2].group = 1;  // a group of one row
  const float low = zrca_LpA(rows[0].bands);
  const struct {
    float target, value;  // 0: not found
    int group;
  } cases[] = {
      {low + 10, 31.62f, 0},   // between the rows
      {low - 10, 3.162f, 0},   // extrapolated down
      {low + 30, 316.2f, 0},   // extrapolated up
      {low - 100, 0, 0},       // below 0.01
      {low + 120, 0, 0},       // above 20000
      {low + 10, 0, 1},        // a single row
      {low + 10, 0, 5},        // no such group
  };
  for (const auto& c : cases) {
    const float v = BL_DiagramFindLevel(3, rows, c.target, c.group);
    if (c.value == 0)
      EXPECT_EQ(v, 0) << c.target - low;
    else
      EXPECT_NEAR(std::log10(v), std::log10(c.value), 0.1 / 20) << c.target - low;
  }
  zrca_setroomdamp(4);
}

// Flow data of the type on 1..100 l/s and 1..1000 Pa.
zrflowdatatype Flow(int16_t type) {
  zrflowdatatype fd;
  std::memset(&fd, 0, sizeof fd);
  std::memcpy(fd.classid, "ASD     ", 8);
  fd.datatype = type;
  fd.nconn = 1;
  fd.conn = {0, 200, 0, 1, 100, 1, 1000};
  return fd;
}

// A sound row at (q, dp) whose eight bands are lw.
void Sound(zrflowdatatype& fd, float q, float dp, uint8_t lw) {
  zrsoundtype& s = fd.sound[fd.nsound++];
  s.q = q;
  s.dp = dp;
  std::memset(s.lw, lw, sizeof s.lw);
}

// The diagram of the flow data drawn over a w x h canvas with pens of width 1.
struct Drawn {
  BL_DIAGRAMSTATE diagram{0};
  zeftest::Canvas canvas;
  Drawn(const zrflowdatatype& fd, int w = 600, int h = 420, float measuring = 0) : canvas(w, h) {
    BL_DiagramSetLpALabel(&diagram, "Lp10A");
    BL_DiagramSetMeasuringAirflow(&diagram, measuring);
    EXPECT_EQ(diagram.LoadFlowData(fd, "TEST"), 0);
    BL_DiagramResize(&diagram, 0, 0, w, h);
    BL_DiagramCreateTools(&diagram, 1);
    SetBkMode(canvas.dc, TRANSPARENT);
    BL_DiagramDraw(&diagram, canvas.dc);
    BL_DiagramDestroyTools(&diagram);
  }
  int X(float q) { return gwd_X(const_cast<GWDIAGRAM*>(diagram.Plot()), q); }
  int PlotHeight() { return diagram.Plot()->plotBottom - diagram.Plot()->plotTop; }
};

const COLORREF kRed = RGB(255, 0, 0), kGrey = RGB(128, 128, 128), kLightGrey = RGB(192, 192, 192),
               kBlue = RGB(0, 0, 255);

TEST(ViewsDiagramPressure, MeasuringLineAtTheAirflowOfFivePascals) {
  // A k factor of 1.2 l/s at 1 Pa gives 1.2 x sqrt(5) = 2.68 l/s at the measuring pressure.
  zrflowdatatype fd = Flow(10);
  fd.nkpoint = 1;
  fd.kpoint = {10, 100};
  Drawn d(fd, 600, 420, static_cast<float>(1.2 * std::sqrt(5.0)));
  const std::vector<int> red = ColumnsWith(d.canvas, kRed, d.PlotHeight() * 9 / 10);
  ASSERT_EQ(red.size(), 1u);
  EXPECT_EQ(red[0], d.X(2.683f));
  Drawn none(fd, 600, 420, 0);
  EXPECT_EQ(none.canvas.Count(kRed, RECT{0, 0, 600, 420}), 0);
}

// Static pressure: the velocity pressure 0.6 v^2 taken off a supply product's total pressure
// (supply classes ASD and CCB), added to an exhaust product's (AED); other classes unchanged.
TEST(ViewsDiagramPressure, StaticPressureOfTheConstantLine) {
  const struct {
    const char* cls;
    int type;
    float dp;  // at 45 l/s through 0.01 m2: v = 4.5 m/s, 12.15 Pa
  } cases[] = {{"AED     ", 1, 137.15f}, {"ASD     ", 1, 112.85f}, {"CCB     ", 1, 112.85f},
               {"XYZ     ", 1, 125},     {"AED     ", 0, 125}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.cls) + std::to_string(c.type));
    zrflowdatatype fd = Flow(10);
    std::memcpy(fd.classid, c.cls, 8);
    fd.area = 0.01f;
    fd.nkpoint = 1;
    fd.kpoint = {45, 125};
    BL_DIAGRAMSTATE diagram(0);
    BL_DiagramSetPressureType(&diagram, c.type);
    ASSERT_EQ(diagram.LoadFlowData(fd, "TEST"), 0);
    zeftest::Canvas canvas(600, 420);
    BL_DiagramResize(&diagram, 0, 0, 600, 420);
    BL_DiagramCreateTools(&diagram, 1);
    BL_DiagramDraw(&diagram, canvas.dc);
    BL_DiagramDestroyTools(&diagram);
    GWDIAGRAM* plot = const_cast<GWDIAGRAM*>(diagram.Plot());
    const auto black = [&](float dp) {
      const int x = gwd_X(plot, 45), y = gwd_Y(plot, dp);
      return canvas.Count(RGB(0, 0, 0), RECT{x - 1, y - 1, x + 2, y + 2}) > 0;
    };
    EXPECT_TRUE(black(c.dp));
    if (c.dp != 125) {
      EXPECT_FALSE(black(125));
    }
  }
}

TEST(ViewsDiagramPressure, DamperLinesWholeBlackHalfGrey) {
  zrflowdatatype fd = Flow(20);
  fd.ndamper = 3;
  fd.damper[0] = {1, 25, 320};
  fd.damper[1] = {1.5f, 25, 120};
  fd.damper[2] = {2, 25, 35};
  Drawn d(fd);
  // Each line dp = k q^2 crosses the plot; the grey one is the half position's.
  EXPECT_GT(d.canvas.Count(kGrey, RECT{0, 0, 600, 420}), 100);
  GWDIAGRAM* plot = const_cast<GWDIAGRAM*>(d.diagram.Plot());
  const auto passes = [&](float q, float dp, COLORREF colour) {
    const int x = gwd_X(plot, q), y = gwd_Y(plot, dp);
    return d.canvas.Count(colour, RECT{x - 1, y - 1, x + 2, y + 2}) > 0;
  };
  EXPECT_TRUE(passes(25, 120, kGrey));
  EXPECT_FALSE(passes(25, 120, RGB(0, 0, 0)));
  EXPECT_TRUE(passes(25, 320, RGB(0, 0, 0)));
  EXPECT_TRUE(passes(25, 35, RGB(0, 0, 0)));
}

TEST(ViewsDiagramPressure, SoundMarksOnTheSingleCurve) {
  // Constant data: circles at 25, 30, 35 and 40 dB(A) on the curve through (10 l/s, 100 Pa).
  zrflowdatatype fd = Flow(10);
  fd.nkpoint = 1;
  fd.kpoint = {10, 100};
  Sound(fd, 5, 25, 20);
  Sound(fd, 20, 400, 45);
  Drawn constant(fd);
  EXPECT_GT(constant.canvas.Count(kLightGrey, RECT{0, 0, 600, 420}), 40);
  EXPECT_GT(constant.canvas.Count(kRed, RECT{0, 0, 600, 420}), 40);

  // Floating data has points but no constant point: its marks follow its points.
  zrflowdatatype floating = Flow(12);
  floating.nqvdppoints = 3;
  floating.qvdppoints[0] = {5, 25};
  floating.qvdppoints[1] = {10, 100};
  floating.qvdppoints[2] = {20, 400};
  Sound(floating, 5, 25, 20);
  Sound(floating, 20, 400, 45);
  Drawn marked(floating);
  EXPECT_GT(marked.canvas.Count(kLightGrey, RECT{0, 0, 600, 420}), 40);

  // A sound row without airflow suppresses every mark.
  floating.sound[0].q = 0;
  Drawn silent(floating);
  EXPECT_EQ(silent.canvas.Count(kLightGrey, RECT{0, 0, 600, 420}), 0);
  EXPECT_EQ(silent.canvas.Count(kRed, RECT{0, 0, 600, 420}), 0);
}

TEST(ViewsDiagramPressure, LevelCurvesNeedGroupsOfSeveralRows) {
  // Two damper curves, two rows each: red curves of equal level across them.
  zrflowdatatype fd = Flow(20);
  fd.ndamper = 2;
  fd.damper[0] = {1, 10, 400};
  fd.damper[1] = {2, 10, 50};
  Sound(fd, 5, 100, 25);
  Sound(fd, 20, 1600, 50);
  Sound(fd, 5, 12.5f, 20);
  Sound(fd, 20, 200, 45);
  Drawn curves(fd);
  EXPECT_GT(curves.canvas.Count(kRed, RECT{0, 0, 600, 420}), 40);

  // The first group of a single row: no curves at all.
  zrflowdatatype single = fd;
  single.sound[1] = single.sound[2];
  single.sound[2] = single.sound[3];
  single.sound[2].q = 30;
  single.sound[2].dp = 450;
  single.nsound = 3;
  Drawn none(single);
  EXPECT_EQ(none.canvas.Count(kRed, RECT{0, 0, 600, 420}), 0);

  // All rows on one curve: one group, no curve.
  zrflowdatatype one = fd;
  one.nsound = 2;
  Drawn lone(one);
  EXPECT_EQ(lone.canvas.Count(kRed, RECT{0, 0, 600, 420}), 0);
}

TEST(ViewsDiagramPressure, AFailedLoadDrawsNothing) {
  zrflowdatatype fd = Flow(10);
  fd.conn.qmax = fd.conn.qmin;
  BL_DIAGRAMSTATE diagram(0);
  EXPECT_EQ(diagram.LoadFlowData(fd, "TEST"), -1);
  EXPECT_FALSE(diagram.Valid());
  zeftest::Canvas canvas(200, 100);
  BL_DiagramResize(&diagram, 0, 0, 200, 100);
  BL_DiagramCreateTools(&diagram, 1);
  BL_DiagramDraw(&diagram, canvas.dc);
  BL_DiagramDestroyTools(&diagram);
  EXPECT_EQ(canvas.Count(RGB(255, 255, 255), RECT{0, 0, 200, 100}), 200 * 100);
}

// The interface object with a room of two TSD-400 and 200 l/s.
class ViewsDiagramPressureRoom : public ::testing::Test {
protected:
  ViewsDiagramPressureRoom() { room_ = diagramtest::FurnishRoom(bl_.get(), "TSD-400", 2, 200); }

  // The device column of the product's diagram drawn over w x h at the airflow.
  // The airflow unit's factor is the diagram's own: m3/h 3.6 times the l/s.
  int ColumnOf(int type, const char* code, float q, int w, int h, int unit = 0, float factor = 1) {
    BL_ProductRecord record(bl_->KandoriDb, type, code);
    EXPECT_NE(record.get(), nullptr);
    BL_DIAGRAMSTATE diagram(Tech_GetDbHandle(bl_->KandoriDb));
    BL_DiagramSetAirflowUnit(&diagram, unit);
    EXPECT_EQ(BL_DiagramLoadProduct(&diagram, record.get()), 0);
    Tech_ReleaseDbHandle(bl_->KandoriDb);
    BL_DiagramResize(&diagram, 0, 0, w, h);
    return gwd_X(const_cast<GWDIAGRAM*>(diagram.Plot()), q * factor);
  }

  // The diagram of the record drawn over w x h, with a product parameter when one is named.
  void DrawWith(zeftest::Canvas& canvas, const char* code, const char* parameter, const char* value) {
    BL_ProductRecord record(bl_->KandoriDb, 210, code);
    ASSERT_NE(record.get(), nullptr);
    BL_DIAGRAMSTATE diagram(Tech_GetDbHandle(bl_->KandoriDb));
    if (parameter)
      BL_DiagramSetParameter(&diagram, parameter, value);
    EXPECT_EQ(BL_DiagramLoadProduct(&diagram, record.get()), 0);
    Tech_ReleaseDbHandle(bl_->KandoriDb);
    BL_DiagramResize(&diagram, 0, 0, canvas.w, canvas.h);
    BL_DiagramCreateTools(&diagram, 1);
    BL_DiagramDraw(&diagram, canvas.dc);
    BL_DiagramDestroyTools(&diagram);
    plot_ = *diagram.Plot();
  }

  GWDIAGRAM plot_{};

  bltest::Instance bl_;
  DB_Room* room_;
};

TEST_F(ViewsDiagramPressureRoom, OperatingAirflowOfOneDevice) {
  const struct {
    int type;
    const char* code;
    int devices;
    float airflow;
  } cases[] = {
      {210, "TSD-400", 0, 100},       // the room's two devices
      {210, "TSD-400", -1, 66.667f},  // one more
      {210, "TSD-400", 4, 50},        // the count given
      {220, "TEV-125", 0, 20},        // 40 l/s of exhaust over two devices
  };
  room_->ExhaustCount = 2;
  room_->ExhaustAirflow = 40;
  const int w = 600, h = 420;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.devices);
    zeftest::Canvas canvas(w, h);
    ASSERT_EQ(bl_->DrawPressureDropDiagram(canvas.dc, nullptr, 0, 0, w, h, c.type, c.code, c.devices, true, 1), 0);
    const std::vector<int> blue = ColumnsWith(canvas, kBlue, 100);
    ASSERT_EQ(blue.size(), 1u);
    EXPECT_EQ(blue[0], ColumnOf(c.type, c.code, c.airflow, w, h));
    zeftest::Canvas off(w, h);
    ASSERT_EQ(bl_->DrawPressureDropDiagram(off.dc, nullptr, 0, 0, w, h, c.type, c.code, c.devices, false, 1), 0);
    EXPECT_EQ(off.Count(kBlue, RECT{0, 0, w, h}), 0);
  }
}

TEST_F(ViewsDiagramPressureRoom, AirflowInTheUsersUnit) {
  const int w = 600, h = 420;
  const struct {
    int32_t unit;
    int code;
    float factor;
  } cases[] = {{BL_UNIT_LS, 0, 1}, {BL_UNIT_M3H, 3, 3.6f}, {BL_UNIT_CFM, 4, 2.118644f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    bl_->Settings.FlowUnit = c.unit;
    zeftest::Canvas canvas(w, h);
    ASSERT_EQ(bl_->DrawPressureDropDiagram(canvas.dc, nullptr, 0, 0, w, h, 210, "TSD-400", 0, true, 1), 0);
    const std::vector<int> blue = ColumnsWith(canvas, kBlue, 100);
    ASSERT_EQ(blue.size(), 1u);
    EXPECT_EQ(blue[0], ColumnOf(210, "TSD-400", 100, w, h, c.code, c.factor));
  }
}

// The grille's blade setting G of 45 degrees adds 0.0006 Pa per (l/s)^2 to every damper line.
TEST_F(ViewsDiagramPressureRoom, ProductParameterRaisesTheCurves) {
  const float q = 115, throttled = 68.8776f / (90 * 90) * q * q, raised = throttled + 0.0006f * q * q;
  const auto black = [&](const zeftest::Canvas& c, float dp) {
    const int x = gwd_X(&plot_, q), y = gwd_Y(&plot_, dp);
    return c.Count(RGB(0, 0, 0), RECT{x - 1, y - 1, x + 2, y + 2}) > 0;
  };
  zeftest::Canvas plain(756, 540), deflected(756, 540);
  DrawWith(plain, "TWG-400x150", nullptr, nullptr);
  EXPECT_TRUE(black(plain, throttled));
  EXPECT_FALSE(black(plain, raised));
  DrawWith(deflected, "TWG-400x150", "G", "45");
  EXPECT_TRUE(black(deflected, raised));
  EXPECT_FALSE(black(deflected, throttled));
}

TEST_F(ViewsDiagramPressureRoom, AWindowShowsTheDiagramItIsGiven) {
  BL_DiagramRegisterClass(nullptr);
  HWND window = CreateWindowExA(0, "ZRDDGR", "", WS_POPUP | WS_VISIBLE, 0, 0, 400, 300, nullptr, nullptr,
                                BL_LibraryInstance(), nullptr);
  ASSERT_TRUE(window);
  const auto dark = [&] {
    UpdateWindow(window);
    HDC dc = GetDC(window);
    int n = 0;
    for (int y = 0; y < 300; y += 2)
      for (int x = 0; x < 400; x += 2) n += GetPixel(dc, x, y) != RGB(255, 255, 255);
    ReleaseDC(window, dc);
    return n;
  };
  EXPECT_EQ(dark(), 0) << "no diagram: the window's background";
  BL_ProductRecord record(bl_->KandoriDb, 210, "TSD-400");
  BL_DIAGRAMSTATE diagram(Tech_GetDbHandle(bl_->KandoriDb));
  ASSERT_EQ(BL_DiagramLoadProduct(&diagram, record.get()), 0);
  Tech_ReleaseDbHandle(bl_->KandoriDb);
  SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&diagram));
  InvalidateRect(window, nullptr, TRUE);
  EXPECT_GT(dark(), 500) << "frame, grid, labels and the damper lines";
  zeftest::DestroyAndSettle(window);
}

TEST_F(ViewsDiagramPressureRoom, Refusals) {
  zeftest::Canvas canvas(200, 100);
  std::unique_ptr<StorageIO> stream(StorageIO::Get(STORAGE_IO_MEMORY));
  ASSERT_EQ(stream->Open("pd.png", STORAGE_IO_WRITE), 0);
  EXPECT_EQ(bl_->DrawPressureDropDiagram(nullptr, nullptr, 0, 0, 200, 100, 210, "TSD-400", 0, true, 1), -1);
  EXPECT_EQ(bl_->DrawPressureDropDiagram(canvas.dc, nullptr, 0, 0, 200, 100, 210, nullptr, 0, true, 1), -1);
  EXPECT_EQ(bl_->DrawPressureDropDiagram(canvas.dc, nullptr, 0, 0, 200, 100, 210, "", 0, true, 1), -1);
  EXPECT_EQ(bl_->DrawPressureDropDiagram(canvas.dc, nullptr, 0, 0, 200, 100, 210, "XYZ-1", 0, true, 1), -1);
  EXPECT_EQ(bl_->DrawPressureDropDiagram(canvas.dc, nullptr, 0, 0, 200, 100, 220, "TSD-400", 0, true, 1), -1);
  EXPECT_EQ(canvas.Count(RGB(255, 255, 255), RECT{0, 0, 200, 100}), 200 * 100);
  // The family's head record has no flow data: the load fails and says so; the white picture
  // still goes into the stream.
  EXPECT_EQ(bl_->DrawPressureDropDiagram(nullptr, stream.get(), 0, 0, 200, 100, 210, "TSD-*", 0, true, 1), -1);
  EXPECT_GT(stream->Size(), 0);
}

// A host's dialog with a size list box (id 100) and a combo box (id 7).
class ChoiceDialog {
public:
  ChoiceDialog() {
    dialog_ = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 200, 200, nullptr, nullptr, nullptr, nullptr);
    list_ = CreateWindowExA(0, "LISTBOX", "", WS_CHILD, 0, 0, 100, 100, dialog_,
                            reinterpret_cast<HMENU>(static_cast<INT_PTR>(100)), nullptr, nullptr);
    combo_ = CreateWindowExA(0, "COMBOBOX", "", WS_CHILD | CBS_DROPDOWNLIST, 100, 0, 100, 100, dialog_,
                             reinterpret_cast<HMENU>(static_cast<INT_PTR>(7)), nullptr, nullptr);
  }
  ~ChoiceDialog() { zeftest::DestroyAndSettle(dialog_); }
  ChoiceDialog(const ChoiceDialog&) = delete;
  ChoiceDialog& operator=(const ChoiceDialog&) = delete;
  HWND dialog() const { return dialog_; }
  HWND list() const { return list_; }
  HWND combo() const { return combo_; }

private:
  HWND dialog_, list_, combo_;
};

// The product-data library's diagram of this thread drawn over 300 x 200, pixel by pixel.
std::vector<COLORREF> LibraryDiagram() {
  zeftest::Canvas canvas(300, 200);
  zrdg_resize(0, 0, canvas.w, canvas.h);
  zrdg_create_drawing_tools();
  zrdg_draw_diagram(canvas.dc);
  zrdg_destroy_drawing_tools();
  std::vector<COLORREF> pixels;
  for (int y = 0; y < canvas.h; ++y)
    for (int x = 0; x < canvas.w; ++x) pixels.push_back(canvas.At(x, y));
  return pixels;
}

// The family's sizes go into the list box, the first selected; the size chosen there reaches the
// library's diagram as that size's record loaded directly would; without a list box the product
// is loaded at once with the library's answer.
TEST_F(ViewsDiagramPressureRoom, SizesOfTheFamilyChosenInAListBox) {
  ChoiceDialog host;
  BL_ProductRecord family(bl_->KandoriDb, 210, "TSD-*"), size(bl_->KandoriDb, 210, "TSD-500");
  ASSERT_NE(family.get(), nullptr);
  ASSERT_NE(size.get(), nullptr);
  BL_DIAGRAMSTATE diagram(Tech_GetDbHandle(bl_->KandoriDb));
  EXPECT_EQ(BL_DiagramFillSizeList(&diagram, host.dialog()), -1) << "no product yet";
  EXPECT_EQ(BL_DiagramInitProduct(&diagram, nullptr, 100), -1);
  EXPECT_EQ(BL_DiagramInitProduct(&diagram, family.get(), 555), 0);
  EXPECT_EQ(BL_DiagramFillSizeList(&diagram, host.dialog()), -1) << "no such list box";
  EXPECT_EQ(BL_DiagramLoadSelectedSize(&diagram, host.dialog()), -1);

  ASSERT_EQ(BL_DiagramInitProduct(&diagram, family.get(), 100), 0);
  ASSERT_EQ(BL_DiagramFillSizeList(&diagram, host.dialog()), 6);
  std::vector<std::string> codes;
  for (int i = 0; i < SendMessageA(host.list(), LB_GETCOUNT, 0, 0); ++i) {
    char text[64] = {};
    SendMessageA(host.list(), LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
    codes.push_back(text);
  }
  EXPECT_EQ(codes, (std::vector<std::string>{
                       "TSD-200 ceiling swirl diffuser, 200x200", "TSD-250 ceiling swirl diffuser, 250x250",
                       "TSD-300 ceiling swirl diffuser, 300x300",
                       "TSD-400 ceiling swirl diffuser, 400x400", "TSD-500 ceiling swirl diffuser, 500x500",
                       "TSD-600 ceiling swirl diffuser, 600x600"}));
  EXPECT_EQ(SendMessageA(host.list(), LB_GETCURSEL, 0, 0), 0);
  ASSERT_EQ(BL_DiagramLoadSelectedSize(&diagram, host.dialog()), 0);
  const std::vector<COLORREF> first = LibraryDiagram();
  SendMessageA(host.list(), LB_SETCURSEL, 4, 0);
  ASSERT_EQ(BL_DiagramLoadSelectedSize(&diagram, host.dialog()), 0);
  const std::vector<COLORREF> chosen = LibraryDiagram();
  EXPECT_NE(chosen, first);
  ASSERT_EQ(zrdg_initdiagramdata(size.get()), 0);
  EXPECT_EQ(LibraryDiagram(), chosen) << "the record of TSD-500";
  SendMessageA(host.list(), LB_SETCURSEL, static_cast<WPARAM>(-1), 0);
  EXPECT_EQ(BL_DiagramLoadSelectedSize(&diagram, host.dialog()), -1) << "no selection";

  // Without a list box: the head of the family has no flow data to draw.
  EXPECT_EQ(BL_DiagramInitProduct(&diagram, family.get(), 0), -1);
  EXPECT_EQ(BL_DiagramInitProduct(&diagram, size.get(), 0), 0);
  EXPECT_EQ(LibraryDiagram(), chosen);
  zrdg_release();
  Tech_ReleaseDbHandle(bl_->KandoriDb);
}

// The blade setting chosen in the combo box raises the grille's damper lines at once.
TEST_F(ViewsDiagramPressureRoom, ParameterValueChosenInAComboBox) {
  ChoiceDialog host;
  BL_ProductRecord record(bl_->KandoriDb, 210, "TWG-400x150");
  ASSERT_NE(record.get(), nullptr);
  BL_DIAGRAMSTATE diagram(Tech_GetDbHandle(bl_->KandoriDb));
  ASSERT_EQ(BL_DiagramLoadProduct(&diagram, record.get()), 0);
  Tech_ReleaseDbHandle(bl_->KandoriDb);
  for (const char* value : {"0", "45"})
    SendMessageA(host.combo(), CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(value));
  EXPECT_EQ(BL_DiagramApplyParameterValue(&diagram, host.dialog(), 7), -1) << "no selection";
  EXPECT_EQ(BL_DiagramApplyParameterValue(&diagram, host.dialog(), 8), -1) << "no such combo box";
  SendMessageA(host.combo(), CB_SETCURSEL, 1, 0);
  ASSERT_EQ(BL_DiagramApplyParameterValue(&diagram, host.dialog(), 7), 0);

  zeftest::Canvas canvas(756, 540);
  BL_DiagramResize(&diagram, 0, 0, canvas.w, canvas.h);
  BL_DiagramCreateTools(&diagram, 1);
  BL_DiagramDraw(&diagram, canvas.dc);
  BL_DiagramDestroyTools(&diagram);
  GWDIAGRAM plot = *diagram.Plot();
  const float q = 115, throttled = 68.8776f / (90 * 90) * q * q, raised = throttled + 0.0006f * q * q;
  const auto black = [&](float dp) {
    const int x = gwd_X(&plot, q), y = gwd_Y(&plot, dp);
    return canvas.Count(RGB(0, 0, 0), RECT{x - 1, y - 1, x + 2, y + 2}) > 0;
  };
  EXPECT_TRUE(black(raised));
  EXPECT_FALSE(black(throttled));
}

// The catalogue's products, four of whose diagrams are kept as expected pictures.
const struct {
  int type;
  const char* code;
  bool kept;
} kCatalogue[] = {{210, "TSD-200", false},    {210, "TSD-250", false},     {210, "TSD-300", false},
                  {210, "TSD-400", true},     {210, "TSD-500", false},     {210, "TSD-600", false},
                  {210, "TWG-300x100", false}, {210, "TWG-400x150", true}, {210, "TWG-600x200", false},
                  {210, "TDL-200", false},    {210, "TDL-315", true},      {220, "TEV-100", false},
                  {220, "TEV-125", true},     {220, "TEV-160", false}};

// Every catalogue product's diagram at the printout's size, to look at; four kept as expected.
TEST_F(ViewsDiagramPressureRoom, CataloguePictures) {
  room_->ExhaustCount = 2;
  room_->ExhaustAirflow = 40;
  for (const auto& p : kCatalogue) {
    SCOPED_TRACE(p.code);
    std::unique_ptr<StorageIO> stream(StorageIO::Get(STORAGE_IO_MEMORY));
    ASSERT_EQ(stream->Open("pd.png", STORAGE_IO_WRITE), 0);
    ASSERT_EQ(bl_->DrawPressureDropDiagram(nullptr, stream.get(), 0, 0, 1512, 1080, p.type, p.code, 0, true, 10), 0);
    diagramtest::KeepForLooking(stream.get(), std::string("views_diagram_pressure_") + p.code + ".png");
    if (!p.kept)
      continue;
    zeftest::Canvas canvas(756, 540);
    ASSERT_EQ(bl_->DrawPressureDropDiagram(canvas.dc, nullptr, 0, 0, 756, 540, p.type, p.code, 0, true, 5), 0);
    diagramtest::ExpectPicture(canvas, std::string("views_diagram_pressure_") + p.code);
  }
}

// No label of a catalogue product's diagram lies on another, off the drawing or across the plot's
// frame, at each size it is drawn: the printout's, the kept pictures', the web link's, and the
// device properties dialog's and the product catalogue's windows inside their frame of 3 pixels.
// Title, axis titles, tick labels, damper and level labels.
TEST_F(ViewsDiagramPressureRoom, CatalogueLabelsKeepClearOfEachOtherAndTheEdges) {
  room_->ExhaustCount = 2;
  room_->ExhaustAirflow = 40;
  const struct {
    int offset, width, height, option;
  } sizes[] = {{0, 1512, 1080, 10}, {0, 756, 540, 5}, {0, 480, 360, 2}, {3, 339, 271, 3}, {3, 371, 270, 3}};
  for (const auto& p : kCatalogue)
    for (const auto& size : sizes) {
      const std::string what = std::string(p.code) + " at " + std::to_string(size.width);
      const int left = size.offset, top = size.offset, right = left + size.width, bottom = top + size.height;
      BL_ProductRecord record(bl_->KandoriDb, p.type, p.code);
      BL_DIAGRAMSTATE diagram(Tech_GetDbHandle(bl_->KandoriDb));
      ASSERT_EQ(BL_DiagramLoadProduct(&diagram, record.get()), 0) << what;
      Tech_ReleaseDbHandle(bl_->KandoriDb);
      BL_DiagramResize(&diagram, left, top, right, bottom);
      const GWDIAGRAM* plot = diagram.Plot();
      const RECT frame{plot->plotLeft, plot->plotTop, plot->plotRight, plot->plotBottom};
      const std::vector<zeftest::TextBox> labels = zeftest::RecordedTextBoxes([&](HDC dc) {
        EXPECT_EQ(bl_->DrawPressureDropDiagram(dc, nullptr, left, top, size.width, size.height, p.type, p.code, 0, true,
                                               size.option),
                  0)
            << what;
      });
      EXPECT_GE(labels.size(), 8u) << what;
      diagramtest::ExpectLabelsApart(labels, RECT{left, top, right, bottom}, &frame, what);
    }
}

}  // namespace
