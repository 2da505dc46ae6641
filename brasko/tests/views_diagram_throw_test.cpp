// The throw-length diagram of a device through the interface: the device airflow marked in the
// user's airflow unit and with extra devices, products without throw data, refusals, pictures.
#include "views_diagram_support.h"

#include "PLib/StorageIO.h"

#include <algorithm>
#include <memory>

namespace {

const COLORREF kBlue = RGB(0, 0, 255);

class ViewsDiagramThrow : public ::testing::Test {
protected:
  ViewsDiagramThrow() { room_ = diagramtest::FurnishRoom(bl_.get(), "TSD-400", 2, 200); }

  // The column of the operating airflow's mark (circles on the throw curve, or a line) in the
  // diagram of the code drawn over w x h: the middle of its blue pixels, -1 without any.
  int MarkColumn(const char* code, int extra, int w = 600, int h = 420) {
    zeftest::Canvas canvas(w, h);
    EXPECT_GE(bl_->DrawThrowLengthDiagram(canvas.dc, nullptr, 0, 0, w, h, 210, code, extra), 0);
    int left = w, right = -1;
    for (int x = 0; x < w; ++x)
      if (diagramtest::ColumnCount(canvas, x, 0, h, kBlue) > 0) {
        left = std::min(left, x);
        right = x;
      }
    return right < 0 ? -1 : (left + right) / 2;
  }

  bltest::Instance bl_;
  DB_Room* room_;
};

TEST_F(ViewsDiagramThrow, DeviceAirflowInTheUsersUnit) {
  const int perDevice = MarkColumn("TSD-400", 0);  // 100 l/s
  ASSERT_GT(perDevice, 0);
  // The m3/h axis runs from 3.6 times the l/s limits: the airflow in l/s times 3.6 stands in the
  // same place, but for the plot's margins following the wider labels (an airflow converted twice
  // would lie half a decade, a hundred pixels, away).
  bl_->Settings.FlowUnit = BL_UNIT_M3H;
  EXPECT_NEAR(MarkColumn("TSD-400", 0), perDevice, 8);
  bl_->Settings.FlowUnit = BL_UNIT_CFM;
  EXPECT_NEAR(MarkColumn("TSD-400", 0), perDevice, 8);
  bl_->Settings.FlowUnit = BL_UNIT_LS;
  // One extra device: 200 / 3 l/s, further left.
  const int extra = MarkColumn("TSD-400", 1);
  EXPECT_GT(extra, 0);
  EXPECT_LT(extra, perDevice);
}

TEST_F(ViewsDiagramThrow, ProductsWithoutThrowDataAndRefusals) {
  // Exhaust valves and displacement units have no throw curve: the diagram's refusal, and the
  // white picture still goes into the stream.
  std::unique_ptr<StorageIO> stream(StorageIO::Get(STORAGE_IO_MEMORY));
  ASSERT_EQ(stream->Open("throw.png", STORAGE_IO_WRITE), 0);
  EXPECT_LT(bl_->DrawThrowLengthDiagram(nullptr, stream.get(), 0, 0, 300, 200, 220, "TEV-125", 0), 0);
  EXPECT_GT(stream->Size(), 0);
  zeftest::Canvas canvas(300, 200);
  EXPECT_LT(bl_->DrawThrowLengthDiagram(canvas.dc, nullptr, 0, 0, 300, 200, 210, "TDL-315", 0), 0);
  EXPECT_EQ(bl_->DrawThrowLengthDiagram(nullptr, nullptr, 0, 0, 300, 200, 210, "TSD-400", 0), -1);
  EXPECT_EQ(bl_->DrawThrowLengthDiagram(canvas.dc, nullptr, 0, 0, 300, 200, 210, nullptr, 0), -1);
  EXPECT_EQ(bl_->DrawThrowLengthDiagram(canvas.dc, nullptr, 0, 0, 300, 200, 210, "", 0), -1);
  EXPECT_EQ(bl_->DrawThrowLengthDiagram(canvas.dc, nullptr, 0, 0, 300, 200, 210, "TEV-125", 0), -1);
  EXPECT_EQ(canvas.Count(RGB(255, 255, 255), RECT{0, 0, 300, 200}), 300 * 200);
}

// The supply products' throw diagrams at the printout's size, to look at; two kept as expected.
TEST_F(ViewsDiagramThrow, CataloguePictures) {
  const struct {
    const char* code;
    bool kept;
  } products[] = {{"TSD-250", false},     {"TSD-300", false},    {"TSD-400", true},       {"TSD-500", false},
                  {"TSD-600", false},     {"TWG-300x100", false}, {"TWG-400x150", true}, {"TWG-600x200", false}};
  for (const auto& p : products) {
    SCOPED_TRACE(p.code);
    std::unique_ptr<StorageIO> stream(StorageIO::Get(STORAGE_IO_MEMORY));
    ASSERT_EQ(stream->Open("throw.png", STORAGE_IO_WRITE), 0);
    ASSERT_GE(bl_->DrawThrowLengthDiagram(nullptr, stream.get(), 0, 0, 1512, 1080, 210, p.code, 0), 0);
    diagramtest::KeepForLooking(stream.get(), std::string("views_diagram_throw_") + p.code + ".png");
    if (!p.kept)
      continue;
    zeftest::Canvas canvas(756, 540);
    ASSERT_GE(bl_->DrawThrowLengthDiagram(canvas.dc, nullptr, 0, 0, 756, 540, 210, p.code, 0), 0);
    diagramtest::ExpectPicture(canvas, std::string("views_diagram_throw_") + p.code);
  }
}

// No label of a supply product's throw diagram lies on another or off the drawing, at the sizes it
// is drawn: the printout's picture and the kept pictures.
TEST_F(ViewsDiagramThrow, LabelsKeepClearOfEachOtherAndTheEdges) {
  const struct {
    int width, height;
  } sizes[] = {{1512, 1080}, {756, 540}};
  for (const char* code : {"TSD-200", "TSD-250", "TSD-300", "TSD-400", "TSD-500", "TSD-600", "TWG-300x100", "TWG-400x150",
                           "TWG-600x200"})
    for (const auto& size : sizes) {
      const std::string what = std::string(code) + " at " + std::to_string(size.width);
      const std::vector<zeftest::TextBox> labels = zeftest::RecordedTextBoxes([&](HDC dc) {
        EXPECT_GE(bl_->DrawThrowLengthDiagram(dc, nullptr, 0, 0, size.width, size.height, 210, code, 0), 0) << what;
      });
      EXPECT_GE(labels.size(), 6u) << what;
      diagramtest::ExpectLabelsApart(labels, RECT{0, 0, size.width, size.height}, nullptr, what);
    }
}

}  // namespace
