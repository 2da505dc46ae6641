// Furnished rooms drawn through the interface as a designer sees them: in plan, in section and in
// 3D, with devices, obstacles and throw bubbles, kept as expected pictures; the same picture into
// a PNG stream; and two rooms drawn on two threads at once giving the pixels of one at a time.
#include "views_model_rooms.h"
#include "views_model_support.h"

#include <thread>
#include <vector>

namespace {

constexpr int kWidth = 640, kHeight = 400;

// The current room drawn into a fresh canvas; the drawn view's scale.
double Draw(C_BLDll2* bl, zeftest::Canvas& canvas, int part, int view, int mode = DR_HDC) {
  RECT r{0, 0, canvas.w, canvas.h};
  return bl->DrawModel(nullptr, nullptr, canvas.dc, nullptr, &r, part, view, mode, DR_COLORS_STANDARD);
}

class ModelRooms : public ::testing::Test {
 protected:
  bltest::Instance office_, classroom_;
  ModelRooms() {
    viewtest::MixingOffice(office_.get());
    viewtest::DisplacementClassroom(classroom_.get());
  }
};

TEST_F(ModelRooms, ViewsOfAMixingOffice) {
  struct Row {
    int part, view, mode;
    const char* name;
  } const rows[] = {
      {0, 5, DR_HDC, "views_model_office_plan"},          // bubbles in plan
      {0, 4, DR_HDC, "views_model_office_section"},       // bubbles in section, looking north
      {-1, 8, DR_HDC, "views_model_office_3d"},           // devices with their throw arrows
      {0, 7, DR_HDC, "views_model_office_3d_bubbles"},    // bubbles level with the diffusers
      {-1, 7, DR_ACTIVE2D, "views_model_office_3d_hidden"},  // hidden lines in 3D
      {-1, 7, DR_OPENGL, "views_model_office_3d_opengl"},    // lit grey faces, their edges in the pens
      {0, 5, DR_ACTIVE2D, "views_model_office_hidden"},   // hidden lines, hatched faces
  };
  for (const Row& row : rows) {
    zeftest::Canvas canvas(kWidth, kHeight);
    EXPECT_GT(Draw(office_.get(), canvas, row.part, row.view, row.mode), 0) << row.name;
    viewtest::ExpectPicture(canvas, row.name, 0.004);
  }
  // The plan recomputed the bubbles for the view: each diffuser has its throw bubble.
  for (DB_SupDevice* d : viewtest::CurrentRoom(office_.get())->SupDevices) EXPECT_GE(d->Bubbles.Count(), 1);
}

TEST_F(ModelRooms, ViewsOfADisplacementClassroom) {
  struct Row {
    int part, view;
    const char* name;
  } const rows[] = {
      {0, 5, "views_model_classroom_plan"},
      {0, 1, "views_model_classroom_section"},  // looking west: the temperature scale above the room
      {0, 7, "views_model_classroom_3d"},       // the unit standing at the wall, its bubble before it
  };
  for (const Row& row : rows) {
    zeftest::Canvas canvas(kWidth, kHeight);
    EXPECT_GT(Draw(classroom_.get(), canvas, row.part, row.view), 0) << row.name;
    viewtest::ExpectPicture(canvas, row.name, 0.004);
  }
}

TEST_F(ModelRooms, OneDeviceAloneAndThePictureStream) {
  const int device = viewtest::CurrentRoom(office_.get())->SupDevices.GetAt(0)->GetId();
  zeftest::Canvas alone(kWidth, kHeight);
  EXPECT_GT(Draw(office_.get(), alone, device, 5), 0);
  viewtest::ExpectPicture(alone, "views_model_office_device", 0.004);

  zeftest::Canvas canvas(kWidth, kHeight);
  const double scale = Draw(office_.get(), canvas, 0, 5);
  std::unique_ptr<StorageIO> png = viewtest::PngStream();
  RECT r{0, 0, kWidth, kHeight};
  EXPECT_DOUBLE_EQ(office_->DrawModel(nullptr, nullptr, nullptr, png.get(), &r, 0, 5, DR_HDC, DR_COLORS_STANDARD),
                   scale);
  EXPECT_EQ(viewtest::PngPixels(*png), canvas.Pixels());
}

// Each room drawn in its views on its own thread at once gives the pixels drawn one at a time.
TEST_F(ModelRooms, TwoRoomsDrawnOnTwoThreadsAtOnce) {
  constexpr int kViews[] = {5, 4, 7};
  C_BLDll2* const rooms[2] = {office_.get(), classroom_.get()};
  std::vector<std::vector<COLORREF>> expected;
  for (C_BLDll2* bl : rooms)
    for (int view : kViews) {
      zeftest::Canvas canvas(kWidth / 2, kHeight / 2);
      Draw(bl, canvas, 0, view);
      expected.push_back(canvas.Pixels());
    }
  std::vector<std::unique_ptr<zeftest::Canvas>> canvases;
  for (int i = 0; i < 6 * 3; ++i) canvases.push_back(std::make_unique<zeftest::Canvas>(kWidth / 2, kHeight / 2));
  std::vector<std::thread> threads;
  for (int t = 0; t < 2; ++t)
    threads.emplace_back([&, t] {
      for (int round = 0; round < 3; ++round)
        for (int v = 0; v < 3; ++v) Draw(rooms[t], *canvases[(t * 3 + v) * 3 + round], 0, kViews[v]);
    });
  for (std::thread& t : threads) t.join();
  for (int i = 0; i < 6; ++i)
    for (int round = 0; round < 3; ++round)
      EXPECT_EQ(canvases[i * 3 + round]->Pixels(), expected[i]) << "room " << i / 3 << " view " << kViews[i % 3];
}

}  // namespace
