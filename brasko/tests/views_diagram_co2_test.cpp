// The carbon-dioxide build-up diagram: its y steps, the data of a room, the axes' ticks and
// labels as drawn, and the two targets (the caller's context or a picture in a stream).
#include "views_diagram_support.h"

#include "PLib/NullValues.h"
#include "PLib/StorageIO.h"
#include "views/internal/CO2Diagram.h"

#include <climits>
#include <cstdio>
#include <cstring>
#include <memory>

namespace {

using diagramtest::FurnishRoom;

TEST(ViewsDiagramCO2, StepGrowsWithTheRange) {
  const struct {
    float range, step;
  } cases[] = {{100, 20},  {101, 50},    {500, 50},     {600, 200},  {1000, 200},  {1100, 300},
               {2000, 300}, {2100, 500}, {5000, 500}, {5100, 1000}, {10000, 1000}, {10100, 2000}};
  for (const auto& c : cases) EXPECT_EQ(BL_CO2Diagram_YStep(c.range), c.step) << c.range;
}

TEST(ViewsDiagramCO2, DataOfARoom) {
  bltest::Instance bl;
  DB_Room* room = FurnishRoom(bl.get(), "TSD-400", 2, 20);
  BL_CO2DIAGRAM d;
  std::memset(&d, 0, sizeof d);
  BL_CO2Diagram_FillData(&d, room);
  ASSERT_EQ(d.count, 16);
  EXPECT_EQ(d.points[0].x, 0);
  EXPECT_EQ(d.points[15].x, 3.75f);  // the curve ends a quarter hour before the axis
  EXPECT_EQ(d.xMax, 4);
  EXPECT_NEAR(d.points[0].y, 400, 1e-3);
  EXPECT_NEAR(d.points[4].y, room->GetCO2Concentration(3600), 1e-2);
  // Below 1800 ppm: the axis 0 to 1800, a range above 1000 with ticks 300 apart.
  EXPECT_EQ(d.yMin, 0);
  EXPECT_EQ(d.yMax, 1800);
  EXPECT_EQ(d.yStep, 300);
  ASSERT_NE(room->TimeTo95CO2, NULLDOUBLE);
  EXPECT_NEAR(d.markX, room->TimeTo95CO2 * 0.95 / 3600, 1e-5);
  EXPECT_NEAR(d.markY, room->GetCO2Concentration(d.markX * 3600.0), 1e-2);

  // A high load raises the axis to the next hundred.
  room->Persons = 12;
  room->UpdateResults();
  std::memset(&d, 0, sizeof d);
  BL_CO2Diagram_FillData(&d, room);
  EXPECT_GT(d.yMax, 1800);
  EXPECT_EQ(static_cast<int>(d.yMax) % 100, 0);
  EXPECT_GE(d.yMax, d.points[15].y);

  // Without a 95 % time the mark stays at the origin; without a concentration the curve is
  // flat at -1 and the axis starts at -100.
  room->TimeTo95CO2 = NULLDOUBLE;
  room->AirflowGiven = 0;
  room->Airflow = NULLDOUBLE;
  std::memset(&d, 0, sizeof d);
  BL_CO2Diagram_FillData(&d, room);
  EXPECT_EQ(d.markX, 0);
  EXPECT_EQ(d.markY, 0);
  EXPECT_EQ(d.points[7].y, -1);
  EXPECT_EQ(d.yMin, -100);
  EXPECT_EQ(d.yStep, 300);
}

// The layout the operation uses for a rectangle, its texts fitted in the context.
BL_CO2DIAGRAM LaidOut(DB_Room* room, HDC dc, int left, int top, int width, int height) {
  BL_CO2DIAGRAM d;
  std::memset(&d, 0, sizeof d);
  std::snprintf(d.xTitle, sizeof d.xTitle, "%s", room->GetOwner()->GetStrParam(50000, nullptr));
  BL_CO2Diagram_FillData(&d, room);
  EXPECT_EQ(BL_CO2Diagram_InitPlot(&d), 0);
  BL_CO2Diagram_Layout(&d, left, top, left + width, top + height);
  BL_CO2Diagram_CreateTools(&d);
  BL_CO2Diagram_FitTexts(&d, dc);
  BL_CO2Diagram_DeleteTools(&d);
  return d;
}

TEST(ViewsDiagramCO2, WholeHoursLabelledAndTheLowestTickNot) {
  bltest::Instance bl;
  DB_Room* room = FurnishRoom(bl.get(), "TSD-400", 2, 20);
  const int w = 800, h = 420;
  zeftest::Canvas canvas(w, h);
  ASSERT_EQ(bl->DrawCO2Diagram(canvas.dc, nullptr, 0, 0, w, h), 0);
  BL_CO2DIAGRAM d = LaidOut(room, canvas.dc, 0, 0, w, h);
  const GWDIAGRAM* p = d.plot;
  const int n = p->xLabelBand, m = p->yLabelBand;
  // x: a longer tick and a label at 0, 1, 2, 3 and 4 hours, a short tick at the quarters.
  for (int quarter = 0; quarter <= 16; ++quarter) {
    const bool hour = quarter % 4 == 0;
    const int X = gwd_X(d.plot, quarter * 0.25f);
    SCOPED_TRACE(quarter);
    EXPECT_GT(diagramtest::Ink(canvas, RECT{X, p->plotBottom + 1, X + 1, p->plotBottom + n / 5}), 0);
    EXPECT_EQ(diagramtest::Ink(canvas, RECT{X, p->plotBottom + n / 5 + 2, X + 1, p->plotBottom + n / 3}) > 0, hour);
    const int labelTop = p->plotBottom + n / 3 + 2;
    EXPECT_EQ(diagramtest::Ink(canvas, RECT{X - 4, labelTop, X + 5, h}) > 0, hour);
  }
  // y: ticks every 300 ppm, labelled from the second on.
  for (int tick = 0; tick <= 6; ++tick) {
    const int Y = gwd_Y(d.plot, tick * 300.0f);
    SCOPED_TRACE(tick);
    EXPECT_GT(diagramtest::Ink(canvas, RECT{p->plotLeft - m / 5 + 1, Y, p->plotLeft - 1, Y + 1}), 0);
    // The label left of its tick, centred on it.
    const RECT label{0, Y - p->labelHeight / 2, p->plotLeft - m / 5 - 1, Y + p->labelHeight / 2};
    EXPECT_EQ(diagramtest::Ink(canvas, label) > 0, tick > 0);
  }
  // The curve is red and starts at 400 ppm on the y axis line.
  EXPECT_GT(canvas.Count(RGB(255, 0, 0), RECT{0, 0, w, h}), 200);
  gwd_release(d.plot);
  diagramtest::ExpectPicture(canvas, "views_diagram_co2");
}

// At each size it is drawn in (the ventilation page's window inside its frame of 3 pixels, the
// web link's and this test's pictures, the printout's picture) nothing lies outside the
// rectangle: the rectangle is drawn in the middle of a larger canvas, whose border must stay blank.
TEST(ViewsDiagramCO2, NothingIsDrawnOutsideItsRectangleAtAnySize) {
  bltest::Instance bl;
  FurnishRoom(bl.get(), "TSD-400", 2, 20);
  const int border = 40;
  const struct {
    int offset, width, height;
  } sizes[] = {{3, 357, 286}, {0, 400, 200}, {0, 800, 420}, {0, 2660, 1400}};
  for (const auto& size : sizes) {
    SCOPED_TRACE(testing::Message() << size.width << " x " << size.height);
    const int left = border + size.offset, right = left + size.width, bottom = left + size.height;
    zeftest::Canvas canvas(right + border, bottom + border);
    SetViewportOrgEx(canvas.dc, border, border, nullptr);
    ASSERT_EQ(bl->DrawCO2Diagram(canvas.dc, nullptr, size.offset, size.offset, size.width, size.height), 0);
    // Dark pixels inside the rectangle and outside it.
    const std::vector<int> grey = zeftest::GreyPixels(canvas);
    int inside = 0, outside = 0;
    for (int y = 0; y < canvas.h; ++y)
      for (int x = 0; x < canvas.w; ++x) {
        if (grey[static_cast<size_t>(y) * canvas.w + x] >= 128) continue;
        const bool in = x >= left && x < right && y >= left && y < bottom;
        ++(in ? inside : outside);
      }
    EXPECT_GT(inside, 0);
    EXPECT_EQ(outside, 0);
  }
}

// No label lies on another, off the drawing or across the plot's frame at the sizes it is drawn:
// the ventilation page's window inside its frame of 3 pixels, the web link's picture, the kept
// picture's and the printout's. Boxes in the drawing's own units, as its layout works.
TEST(ViewsDiagramCO2, LabelsKeepClearOfEachOtherAndTheEdges) {
  bltest::Instance bl;
  DB_Room* room = FurnishRoom(bl.get(), "TSD-400", 2, 20);
  const struct {
    int offset, width, height;
  } sizes[] = {{3, 357, 287}, {0, 480, 360}, {0, 800, 420}, {0, 2660, 1400}};
  for (const auto& size : sizes) {
    const std::string what = std::to_string(size.width) + " x " + std::to_string(size.height);
    const int left = size.offset, top = size.offset, right = left + size.width, bottom = top + size.height;
    const std::vector<zeftest::TextBox> labels = zeftest::RecordedTextBoxes([&](HDC dc) {
      EXPECT_EQ(bl->DrawCO2Diagram(dc, nullptr, left, top, size.width, size.height), 0) << what;
    });
    zeftest::Canvas canvas(right, bottom);
    SetMapMode(canvas.dc, MM_ANISOTROPIC);
    SetWindowExtEx(canvas.dc, size.width, size.height, nullptr);
    SetViewportExtEx(canvas.dc, right, bottom, nullptr);
    BL_CO2DIAGRAM d = LaidOut(room, canvas.dc, left, top, size.width, size.height);
    const RECT frame{d.plot->plotLeft, d.plot->plotTop, d.plot->plotRight, d.plot->plotBottom};
    gwd_release(d.plot);
    EXPECT_GE(labels.size(), 10u) << what;
    diagramtest::ExpectLabelsApart(labels, RECT{left, top, right, bottom}, &frame, what);
  }
}

TEST(ViewsDiagramCO2, DrawsIntoTheContextOrAPictureInTheStream) {
  bltest::Instance bl;
  FurnishRoom(bl.get(), "TSD-400", 2, 20);
  std::unique_ptr<StorageIO> stream(StorageIO::Get(STORAGE_IO_MEMORY));
  ASSERT_EQ(stream->Open("co2.png", STORAGE_IO_WRITE), 0);
  EXPECT_EQ(bl->DrawCO2Diagram(nullptr, nullptr, 0, 0, 400, 200), -1);
  // A corner beyond the int range gives no picture.
  EXPECT_EQ(bl->DrawCO2Diagram(nullptr, stream.get(), INT_MAX, 0, 400, 200), -1);
  EXPECT_EQ(bl->DrawCO2Diagram(nullptr, stream.get(), 0, INT_MAX - 100, 400, 200), -1);
  EXPECT_EQ(stream->Size(), 0);

  // With both a context and a stream only the context is drawn into.
  zeftest::Canvas canvas(400, 200);
  EXPECT_EQ(bl->DrawCO2Diagram(canvas.dc, stream.get(), 0, 0, 400, 200), 0);
  EXPECT_EQ(stream->Size(), 0);
  EXPECT_GT(canvas.Count(RGB(255, 0, 0), RECT{0, 0, 400, 200}), 50);

  // The printout's picture: a PNG of 2660 x 1400 in the stream.
  ASSERT_EQ(bl->DrawCO2Diagram(nullptr, stream.get(), 0, 0, 2660, 1400), 0);
  ASSERT_GT(stream->Size(), 24);
  unsigned char head[24];
  ASSERT_EQ(stream->GetData(head, sizeof head), 24);
  EXPECT_EQ(std::memcmp(head, "\x89PNG\r\n\x1a\n", 8), 0);
  const auto be32 = [&](int at) { return head[at] << 24 | head[at + 1] << 16 | head[at + 2] << 8 | head[at + 3]; };
  EXPECT_EQ(be32(16), 2660);
  EXPECT_EQ(be32(20), 1400);
  diagramtest::KeepForLooking(stream.get(), "views_diagram_co2_printout.png");
}

}  // namespace
