// The model drawing's pictures through the interface: the sample of a throw-bubble fill in each
// pattern, into a device context and into a PNG stream; the drawing's target, background and
// result for an empty project; a caller's drawing object keeping its view.
#include "bl_test_support.h"
#include "views_model_support.h"

#include "Classes/DBProject.h"
#include "views/internal/BLDrawList.h"

#include <memory>

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kRed = RGB(255, 0, 0);

TEST(ModelIsovelSample, EachPatternFillsTheInsetRectangleInTheColour) {
  bltest::Instance bl;
  constexpr int kCell = 80, kHeight = 60;
  zeftest::Canvas canvas(6 * kCell, kHeight);
  struct Row {
    int pattern;
    int minRed, maxRed;  // red pixels strictly inside the sample's outline
  } const rows[] = {
      {1, 200, 900},              // horizontal lines every few pixels
      {2, 200, 900},              // vertical
      {3, 200, 900},              // diagonal
      {4, 200, 900},              // the other diagonal
      {5, 62 * 42, 62 * 42},      // solid
      {6, 0, 0},                  // white inside its outline
  };
  for (int i = 0; i < 6; ++i) {
    RECT r{i * kCell, 0, (i + 1) * kCell, kHeight};
    ASSERT_EQ(bl->DrawIsovelSample(nullptr, canvas.dc, nullptr, &r, rows[i].pattern, static_cast<int>(kRed)), 0);
    const RECT inside{r.left + 9, 9, r.right - 9, kHeight - 9};
    const int red = canvas.Count(kRed, inside);
    EXPECT_GE(red, rows[i].minRed) << "pattern " << rows[i].pattern;
    EXPECT_LE(red, rows[i].maxRed) << "pattern " << rows[i].pattern;
    EXPECT_EQ(canvas.At(r.left + 8, 30), kRed) << "the outline, pattern " << rows[i].pattern;
    EXPECT_EQ(canvas.At(r.left + 3, 3), kWhite) << "the margin, pattern " << rows[i].pattern;
  }
  viewtest::ExpectPicture(canvas, "views_model_isovel_samples", 0.002);
}

TEST(ModelIsovelSample, APictureStreamGetsTheSamePixels) {
  bltest::Instance bl;
  RECT r{0, 0, 90, 50};
  zeftest::Canvas canvas(90, 50);
  ASSERT_EQ(bl->DrawIsovelSample(nullptr, canvas.dc, nullptr, &r, 3, static_cast<int>(RGB(0, 0, 255))), 0);
  std::unique_ptr<StorageIO> png = viewtest::PngStream();
  ASSERT_EQ(bl->DrawIsovelSample(nullptr, nullptr, png.get(), &r, 3, static_cast<int>(RGB(0, 0, 255))), 0);
  int w = 0, h = 0;
  EXPECT_EQ(viewtest::PngPixels(*png, &w, &h), canvas.Pixels());
  EXPECT_EQ(w, 90);
  EXPECT_EQ(h, 50);
  // Nothing to draw on: no device context, no window, or a picture without size.
  EXPECT_EQ(bl->DrawIsovelSample(nullptr, nullptr, nullptr, &r, 3, 0), -1);
  std::unique_ptr<StorageIO> empty = viewtest::PngStream();
  EXPECT_EQ(bl->DrawIsovelSample(nullptr, nullptr, empty.get(), nullptr, 3, 0), -1);
  EXPECT_EQ(empty->Size(), 0);
}

TEST(ModelDrawing, AnEmptyProjectGivesAWhitePictureAndTheDefaultFit) {
  bltest::Instance bl;
  bl->CloseProject();
  zeftest::Canvas canvas(600, 400);
  HBRUSH grey = CreateSolidBrush(RGB(90, 90, 90));
  RECT all{0, 0, 600, 400};
  FillRect(canvas.dc, &all, grey);
  DeleteObject(grey);
  // 2000 mm each way into 600 x 400 pixels.
  EXPECT_DOUBLE_EQ(bl->DrawModel(nullptr, nullptr, canvas.dc, nullptr, &all, 0, 5, DR_HDC, DR_COLORS_STANDARD), 0.2);
  EXPECT_EQ(canvas.Count(kWhite, all), 600 * 400);
  EXPECT_DOUBLE_EQ(bl->DrawModel(nullptr, nullptr, canvas.dc, nullptr, &all, 0, 5, DR_ACTIVE2D, DR_COLORS_STANDARD),
                   0.2);
  // A picture without size cannot be made.
  std::unique_ptr<StorageIO> png = viewtest::PngStream();
  EXPECT_EQ(bl->DrawModel(nullptr, nullptr, nullptr, png.get(), nullptr, 0, 5, DR_HDC, DR_COLORS_STANDARD), -1);
  EXPECT_EQ(png->Size(), 0);
}

TEST(ModelDrawing, ACallersDrawingObjectKeepsItsViewAndIsEmptiedAfterwards) {
  bltest::Instance bl;
  auto own = std::make_unique<PDraw>(ZFW, DR_HDC, DR_COLORS_STANDARD);
  PDraw& draw = *own;
  const double eye[3] = {0, 0, 0}, along[3] = {1, 0, 0}, up[3] = {0, 0, 1};
  draw.SetViewpoint(eye, along, up);
  draw.CreateObj();
  zeftest::Canvas canvas(300, 200);
  RECT r{0, 0, 300, 200};
  EXPECT_GT(bl->DrawModel(&draw, nullptr, canvas.dc, nullptr, &r, -1, 5, DR_ACTIVE2D, DR_COLORS_CAD), 0);
  EXPECT_DOUBLE_EQ(draw.view.viewDirection.x, 1);
  EXPECT_EQ(draw.drawMode, DR_HDC);
  EXPECT_EQ(draw.GetCustomPointer(), static_cast<C_BLDll*>(bl.get()));
  EXPECT_EQ(draw.hdc, nullptr);
  Pvector<long, 32> left;
  EXPECT_EQ(draw.GetObjList(left), 0);
}

}  // namespace
