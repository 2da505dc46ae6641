// The exports of the web link through a host: the decorated names, the record copies and the
// arrays they check, loading with its fallback, pictures into files, the current room, the text
// buffers a host passes, the printouts' own folders and a borrowed text handle.
#include "felkarn_api.h"

#include <zeftest/files.h>

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <filesystem>
#include <vector>

// Defined in felkarn_c_host.c, which is compiled as C; without the C linkage here the linker would
// look for a C++ name.
extern "C" int felkarn_c_host_record_sizes(void);

namespace {

using felkarntest::Request;
using felkarntest::TheApi;

// Gives each test a request and a folder of its own, with a copy of the sample project loaded, so
// a test may change or save the project without touching the sample or another test.
class FelkarnExports : public testing::Test {
protected:
  // The request is a member and so exists before this runs; only its number can be checked here.
  // The project must be copied before it is loaded.
  void SetUp() override {
    ASSERT_TRUE(felkarntest::LoadLibraryOnce());
    ASSERT_GT(request_.id(), 0);
    zeftest::WriteWholeFile(project(), zeftest::ReadWholeFile(felkarntest::SampleProject()));
    ASSERT_EQ(api().LoadProject(id(), project().c_str()), 0);
  }
  const felkarnhost::Api& api() const { return TheApi(); }
  int id() const { return request_.id(); }
  std::string project() const { return dir_.file("sample.zwp"); }
  // The list ends at the first entry with an empty text, and a null list counts as no rooms. The
  // entries are counted before MenuAndTab_FreeVar gives them up.
  int Rooms() {
    DLG_MENU_AND_TAB menu{};
    EXPECT_EQ(api().MenuAndTab_UpdateCurrentRoomList(id(), &menu), 0);
    int n = 0;
    while (menu.rooms && menu.rooms[n].text[0] != '\0')
      n++;
    api().MenuAndTab_FreeVar(id(), &menu);
    return n;
  }

  // Members are destroyed in reverse order, so the request is released before the folder that
  // holds its project goes. Keep this order.
  zeftest::TempDir dir_{"exports"};
  Request request_;
};

TEST(FelkarnHeader, PlainCForHosts) {
  // The C host sees the records as the library does.
  EXPECT_EQ(felkarn_c_host_record_sizes(), 308 + 52 + 334);
}

// The plain names must not resolve, while the host's table must still reach both functions by
// their decorated ones.
TEST_F(FelkarnExports, DevicesHeightByDecoratedNamesOnly) {
  EXPECT_EQ(felkarntest::LibrarySymbol("DevicesHeight_ReadVar"), nullptr);
  EXPECT_EQ(felkarntest::LibrarySymbol("DevicesHeight_WriteVar"), nullptr);
  ASSERT_NE(api().DevicesHeight_ReadVar, nullptr);
  DLG_DEVICES_HEIGHT height{};
  ASSERT_EQ(api().DevicesHeight_ReadVar(id(), &height), 0);
  // The plus makes a plain value of the member: gtest's macros bind their arguments by reference,
  // which a packed record's member does not allow.
  EXPECT_EQ(+height.unit, 30001);
  EXPECT_LT(+height.height, -1e37) << "no height given";
  height.height = 2.4;
  EXPECT_EQ(api().DevicesHeight_WriteVar(id(), &height), 0);
  // Numbers are drawn one after another, so one 1000 higher belongs to no request and the lookup
  // fails.
  EXPECT_EQ(api().DevicesHeight_ReadVar(id() + 1000, &height), -1);
}

TEST_F(FelkarnExports, RecordCopiesOnlyOfArraysHandedOut) {
  DLG_DEVICE_POSITION position{};
  ASSERT_EQ(api().DevicePosition_ReadVar(id(), &position), 0);
  ASSERT_GT(+position.deviceCount, 0);
  ASSERT_GT(+position.obstacleCount, 0);
  const DLG_DEVICE_RECORD* devices = position.devices;
  DLG_DEVICE_RECORD device;
  DLG_OBSTACLE_RECORD obstacle;
  // Index 0 is valid memory here, so a refusal can come only from the array missing in the
  // request's list.
  const DLG_DEVICE_RECORD mine[1] = {};
  // The result and the copy are separate expectations, because index -1 answers 0 without copying,
  // while an index at or past the count answers -1. With 3 devices, 0 to 2 are copied and 3 is
  // refused.
  struct Case {
    const char* name;
    const DLG_DEVICE_RECORD* array;
    int index;
    int result;
    bool copied;
  } cases[] = {
      {"index -1", devices, -1, 0, false},
      {"the first", devices, 0, 0, true},
      {"the last", devices, position.deviceCount - 1, 0, true},
      {"beyond the count", devices, position.deviceCount, -1, false},
      {"an array not handed out", mine, 0, -1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A known pattern in every byte shows that a refused copy wrote nothing at all, not even part
    // of a record.
    memset(&device, 0xAB, sizeof device);
    EXPECT_EQ(api().GetDlgDeviceRecord(id(), &device, c.array, c.index), c.result);
    if (c.copied) {
      EXPECT_EQ(memcmp(&device, &devices[c.index], sizeof device), 0);
    } else {
      EXPECT_TRUE(std::all_of(reinterpret_cast<unsigned char*>(&device),
                              reinterpret_cast<unsigned char*>(&device) + sizeof device,
                              [](unsigned char b) { return b == 0xAB; }));
    }
  }
  // Obstacles come from their own array only.
  EXPECT_EQ(api().GetDlgObstacleRecord(id(), &obstacle, position.obstacles, 0), 0);
  EXPECT_EQ(memcmp(&obstacle, &position.obstacles[0], sizeof obstacle), 0);
  // The address was handed out, but as devices; an array is matched by kind as well as by address.
  EXPECT_EQ(api().GetDlgObstacleRecord(id(), &obstacle, reinterpret_cast<const DLG_OBSTACLE_RECORD*>(devices), 0), -1);
  // Once the record is freed its arrays are gone.
  ASSERT_EQ(api().DevicePosition_FreeVar(id(), &position), 0);
  // The old address is only compared with the list, never read, so a stale pointer is answered
  // with -1.
  EXPECT_EQ(api().GetDlgDeviceRecord(id(), &device, devices, 0), -1);

  // The results' rows likewise.
  ASSERT_EQ(api().AutomaticDeviceSelection_Search(id()), 0);
  DLG_DEVICE_RESULTS results{};
  // The answer is the number of rows: rows - 1 is the last valid index and rows the first one
  // refused.
  const int rows = api().DeviceResults_ReadVar(id(), &results, 1);
  ASSERT_GT(rows, 0);
  DLG_RESULT_RECORD row;
  EXPECT_EQ(api().GetDlgResultRecord(id(), &row, results.rows, rows - 1), 0);
  EXPECT_EQ(memcmp(&row, &results.rows[rows - 1], sizeof row), 0);
  EXPECT_EQ(api().GetDlgResultRecord(id(), &row, results.rows, rows), -1);
  // Saved before the free, so that the last check does not depend on what the record holds
  // afterwards.
  const DLG_RESULT_RECORD* old = results.rows;
  ASSERT_EQ(api().DeviceResults_FreeVar(id(), &results), 0);
  EXPECT_EQ(api().GetDlgResultRecord(id(), &row, old, 0), -1);
}

TEST_F(FelkarnExports, LoadProjectThatFailsAnswersSoAndLeavesAnEmptyProject) {
  const std::string sample = zeftest::ReadWholeFile(project());
  ASSERT_GT(sample.size(), 5000u);
  const std::string cut = dir_.file("cut.zwp");
  zeftest::WriteWholeFile(cut, sample.substr(0, 5000));
  // Four ways to fail: no such file, an empty path, a folder, and a project cut off after 5000
  // bytes. The size check above makes sure that the cut really drops something.
  for (const std::string& path : {dir_.file("missing.zwp"), std::string(), dir_.path(), cut}) {
    SCOPED_TRACE(path);
    // The whole project is loaded again in each turn. Otherwise the empty project left by the
    // previous failure would satisfy the checks below even if this load changed nothing.
    ASSERT_EQ(api().LoadProject(id(), project().c_str()), 0);
    ASSERT_EQ(Rooms(), 5);
    ASSERT_EQ(api().HasDevices(id()), 1);
    EXPECT_LT(api().LoadProject(id(), path.c_str()), 0);
    // The front end may go on with the empty project.
    EXPECT_EQ(Rooms(), 1);
    EXPECT_EQ(api().HasDevices(id()), 0);
    EXPECT_GT(api().GetCurrentRoom(id()), 0);
  }
  EXPECT_EQ(zeftest::ReadWholeFile(cut).size(), 5000u) << "the cut file is left as it is";
}

TEST_F(FelkarnExports, GetCurrentRoomReadsTheProject) {
  const int first = api().GetCurrentRoom(id());
  ASSERT_GT(first, 0);
  EXPECT_EQ(first % 1000000, 0);
  ASSERT_EQ(api().AddRoom(id()), 0);
  // A new room becomes the current one, so the number differs until the first room is set again.
  const int added = api().GetCurrentRoom(id());
  EXPECT_NE(added, first);
  ASSERT_EQ(api().SetCurrentRoom(id(), first), 0);
  EXPECT_EQ(api().GetCurrentRoom(id()), first);
}

// Compares the eight bytes of the PNG signature. A shorter or empty file compares unequal, so it
// needs no check of its own.
bool IsPng(const std::string& path) { return zeftest::ReadWholeFile(path).compare(0, 8, "\x89PNG\r\n\x1a\n") == 0; }

// The picture of each export into the file, with the rectangle given.
struct PictureExport {
  const char* name;
  // Double for every export, since DrawModel answers a scale and the others are converted; -1 then
  // means failure for each of them.
  std::function<double(const felkarnhost::Api&, int, const char*, int x, int y, int w, int h)> draw;
};
// The arguments after the rectangle are fixed to ones that draw, so in the tests below only the
// file and the rectangle decide the outcome.
const PictureExport kPictures[] = {
    {"DrawModel",
     [](const felkarnhost::Api& a, int r, const char* f, int x, int y, int w, int h) {
       return a.DrawModel(r, f, x, y, w, h, 0, 5);
     }},
    {"DrawCO2Diagram",
     [](const felkarnhost::Api& a, int r, const char* f, int x, int y, int w, int h) {
       return double(a.DrawCO2Diagram(r, f, x, y, w, h));
     }},
    {"DrawPressureDropDiagram",
     [](const felkarnhost::Api& a, int r, const char* f, int x, int y, int w, int h) {
       return double(a.DrawPressureDropDiagram(r, f, x, y, w, h, 210, "TSD-400", 0, 1, 2));
     }},
    {"DrawIsovelSample",
     [](const felkarnhost::Api& a, int r, const char* f, int x, int y, int w, int h) {
       return double(a.DrawIsovelSample(r, f, x, y, w, h, 3, 0xFF8200));
     }},
};

TEST_F(FelkarnExports, PicturesIntoFiles) {
  // Its folder does not exist, so the file cannot be created; the export must report this and
  // leave nothing behind.
  const std::string unwritable = dir_.file("no-such-folder/picture.png");
  for (const PictureExport& c : kPictures) {
    SCOPED_TRACE(c.name);
    const auto draw = [&](const char* file) { return c.draw(api(), id(), file, 0, 0, 320, 240); };
    EXPECT_EQ(draw(unwritable.c_str()), -1.0);
    EXPECT_FALSE(std::filesystem::exists(unwritable));
    EXPECT_EQ(draw(nullptr), -1.0);
    const std::string file = dir_.file(std::string(c.name) + ".png");
    EXPECT_GE(draw(file.c_str()), 0.0);
    EXPECT_TRUE(IsPng(file));
  }
  // The model picture answers its scale.
  EXPECT_GT(api().DrawModel(id(), dir_.file("plan.png").c_str(), 0, 0, 320, 240, 0, 5), 0.0);
}

TEST_F(FelkarnExports, AFailedPictureLeavesTheFileAsItWas) {
  const std::string file = dir_.file("picture.png");
  // Each entry breaks a rule of the size or corner checks. The last one takes the full side and
  // the smallest height that exceeds the pixel bound: with a side of 20 and a bound of 100 it
  // would be 100 / 20 + 1 = 6, and 20 x 6 = 120 pixels.
  const struct {
    const char* name;
    int x, y, width, height;
  } rectangles[] = {
      {"width -1", 0, 0, -1, 240},
      {"no height", 0, 0, 320, 0},
      {"a corner beyond the int range", INT_MAX, 0, 320, 240},
      {"a corner beyond the int range below", 0, INT_MAX - 10, 320, 240},
      {"a side beyond the bound", 0, 0, FELKARN_PICTURE_SIDE_MAX + 1, 16},
      {"more pixels than the bound", 0, 0, FELKARN_PICTURE_SIDE_MAX, FELKARN_PICTURE_PIXELS_MAX / FELKARN_PICTURE_SIDE_MAX + 1},
  };
  for (const PictureExport& picture : kPictures) {
    SCOPED_TRACE(picture.name);
    // A good picture comes first, so that there are contents a refused call could damage.
    ASSERT_GE(picture.draw(api(), id(), file.c_str(), 0, 0, 32, 24), 0.0);
    const std::string old = zeftest::ReadWholeFile(file);
    ASSERT_TRUE(IsPng(file));
    for (const auto& r : rectangles) {
      SCOPED_TRACE(r.name);
      EXPECT_EQ(picture.draw(api(), id(), file.c_str(), r.x, r.y, r.width, r.height), -1.0);
      EXPECT_EQ(zeftest::ReadWholeFile(file), old);
    }
  }
  // A drawing that fails on its own: a product the catalogue does not hold.
  const std::string old = zeftest::ReadWholeFile(file);
  // The rectangle is valid here, so the call gets past the size checks and fails in the drawing
  // itself. The file must not be touched before the drawing has succeeded.
  EXPECT_EQ(api().DrawPressureDropDiagram(id(), file.c_str(), 0, 0, 320, 240, 210, "NO-SUCH", 0, 1, 2), -1);
  EXPECT_EQ(zeftest::ReadWholeFile(file), old);
  // A picture at the side's bound is drawn.
  EXPECT_EQ(api().DrawIsovelSample(id(), file.c_str(), 0, 0, FELKARN_PICTURE_SIDE_MAX, 16, 3, 0xFF8200), 0);
  // Changed contents show that the side's bound is inclusive and that a successful call does
  // replace the file.
  EXPECT_NE(zeftest::ReadWholeFile(file), old);
}

TEST_F(FelkarnExports, PlanRectanglesBeyondTheIntRangeAreRefused) {
  double point[3] = {-1, -1, -1};
  EXPECT_EQ(api().TranslateDCStoMM(id(), 160, 120, point, INT_MAX, 0, 320, 240), -1.0);
  // The other end of the range: a top of INT_MIN with a height of -240 would give a bottom below
  // the smallest int.
  EXPECT_EQ(api().TranslateDCStoMM(id(), 160, 120, point, 0, INT_MIN, 320, -240), -1.0);
  EXPECT_EQ(point[0], -1.0);
  DLG_DEVICE_POSITION position{};
  ASSERT_EQ(api().DevicePosition_ReadVar(id(), &position), 0);
  ASSERT_GT(+position.deviceCount, 0);
  // A copy, because the array may not be used once DevicePosition_FreeVar has been called.
  const DLG_DEVICE_RECORD before = position.devices[0];
  api().DevicePosition_FreeVar(id(), &position);
  // The last four arguments are the plan's rectangle: a top of INT_MAX - 5 plus a height of 240
  // passes the largest int, so the move is refused before the part changes.
  EXPECT_EQ(api().SetPartPosDimDCS(id(), before.id, 10, 10, 0, 0, 0, 0, 0, INT_MAX - 5, 320, 240), -1);
  ASSERT_EQ(api().DevicePosition_ReadVar(id(), &position), 0);
  EXPECT_EQ(memcmp(&position.devices[0], &before, sizeof before), 0) << "the part stays where it was";
  api().DevicePosition_FreeVar(id(), &position);
}

TEST_F(FelkarnExports, DeviceCountsOutsideTheirLimitsAreRefused) {
  DLG_AUTOMATIC_SELECTION selection{};
  ASSERT_EQ(api().AutomaticDeviceSelection_ReadVar(id(), &selection), 0);
  const int min = selection.minDevices, max = selection.maxDevices;
  selection.minDevices = 20000;
  selection.maxDevices = 20000;
  // With both counts too high the answer is 20049. Once the minimum is back at 1, the maximum is
  // refused by itself with 20050.
  EXPECT_EQ(api().AutomaticDeviceSelection_WriteVar(id(), &selection), 20049);
  selection.minDevices = 1;
  EXPECT_EQ(api().AutomaticDeviceSelection_WriteVar(id(), &selection), 20050);
  api().AutomaticDeviceSelection_FreeVar(id(), &selection);
  // Read afresh, since the record still holds the refused counts; the project must have kept the
  // old ones.
  ASSERT_EQ(api().AutomaticDeviceSelection_ReadVar(id(), &selection), 0);
  EXPECT_EQ(+selection.minDevices, min);
  EXPECT_EQ(+selection.maxDevices, max);
  api().AutomaticDeviceSelection_FreeVar(id(), &selection);

  DLG_DEVICE_POSITION position{};
  ASSERT_EQ(api().DevicePosition_ReadVar(id(), &position), 0);
  const int devices = position.deviceCount;
  api().DevicePosition_FreeVar(id(), &position);
  EXPECT_EQ(api().DeviceResults_SaveSelectedResult(id(), "TSD-400", 20000), -1);
  ASSERT_EQ(api().DevicePosition_ReadVar(id(), &position), 0);
  EXPECT_EQ(+position.deviceCount, devices);
  api().DevicePosition_FreeVar(id(), &position);
}

TEST_F(FelkarnExports, PlanCoordinatesLieInTheRoom) {
  double point[3] = {-1, -1, -1};
  // The point 160, 120 is the middle of the 320 x 240 picture.
  ASSERT_EQ(api().TranslateDCStoMM(id(), 160, 120, point, 0, 0, 320, 240), 0.0);
  DLG_ROOM_DESCRIPTION room{};
  ASSERT_EQ(api().RoomDescription_ReadVar(id(), &room), 0);
  api().RoomDescription_FreeVar(id(), &room);
  // The middle of a plan picture is the middle of the room's floor, in millimetres.
  EXPECT_NEAR(point[0], +room.length * 500, +room.length * 100);
  // Metres times 1000, halved, is the factor 500; the tolerance is a tenth of the side. A width of
  // 6 expects 3000, give or take 600.
  EXPECT_NEAR(point[1], +room.width * 500, +room.width * 100);
}

TEST_F(FelkarnExports, TextBuffersAreNeverOverrun) {
  // The sound text into 8 bytes of a larger buffer.
  std::vector<char> text(64, 'Z');
  // The size given includes the terminating zero, so at most 7 characters may arrive, and bytes 8
  // to 63 must keep their fill.
  ASSERT_EQ(api().CalculateSoundLevelStringAtPoint(id(), -1, -1, 1100, text.data(), 8), 0);
  EXPECT_LT(strlen(text.data()), 8u);
  EXPECT_TRUE(std::all_of(text.begin() + 8, text.end(), [](char c) { return c == 'Z'; }));

  // The printout's name block of 2048 bytes, with bytes of ours behind it.
  std::vector<char> block(2048 + 64, 'Z');
  std::fill(block.begin(), block.begin() + 2048, '\0');
  // The longest name that fits: 1023 characters and the zero fill the first 1024 bytes exactly.
  // The path begins right behind them, at 1024.
  strcpy(block.data(), std::string(1023, 'p').c_str());
  DLG_PRINTOUT_OPTIONS options{};
  strcpy(options.productCode, "TSD-400");
  options.deviceOnly = 1;
  ASSERT_EQ(api().Print_CreatePrintout(id(), block.data(), options), 0);
  EXPECT_TRUE(std::all_of(block.begin() + 2048, block.end(), [](char c) { return c == 'Z'; }));
  EXPECT_NE(std::string(block.data() + 1024).find("ZeforaWebPrintout.pdf"), std::string::npos);
}

// The library may answer paths with backslashes, which std::filesystem does not take as separators
// on a POSIX system.
std::string NativePath(std::string path) {
  for (char& c : path)
    if (c == '\\')
      c = '/';
  return path;
}

TEST_F(FelkarnExports, PrintoutsWithoutFolderGoToTheRequestsOwn) {
  Request other;
  ASSERT_GT(other.id(), 0);
  DLG_PRINTOUT_OPTIONS options{};
  strcpy(options.productCode, "TSD-400");
  options.deviceOnly = 1;
  std::string paths[2];
  const int requests[2] = {id(), other.id()};
  for (int i = 0; i < 2; i++) {
    std::vector<char> block(2048, '\0');
    ASSERT_EQ(api().Print_CreatePrintout(requests[i], block.data(), options), 0);
    paths[i] = NativePath(block.data() + 1024);
    EXPECT_TRUE(std::filesystem::exists(paths[i])) << paths[i];
  }
  // Both requests write the same file name, so only separate folders keep one printout from
  // replacing the other.
  EXPECT_NE(paths[0], paths[1]);
  const auto folder = std::filesystem::path(paths[1]).parent_path();
  // The slash added before parent_path makes the comparison independent of whether the temporary
  // folder's name ends in one.
  EXPECT_EQ(folder.parent_path(), std::filesystem::path(NativePath(zeftest::TempFolder() + "/")).parent_path());
  // A folder the host gives is taken as it is.
  std::vector<char> block(2048, '\0');
  // The second half of the block works both ways: the folder goes in here and the full path of the
  // printout comes back in the same place.
  strcpy(block.data() + 1024, dir_.path().c_str());
  ASSERT_EQ(api().Print_CreatePrintout(other.id(), block.data(), options), 0);
  EXPECT_EQ(NativePath(block.data() + 1024), dir_.file("ZeforaWebPrintout.pdf"));
  // The request's own folder goes with it.
  EXPECT_EQ(other.Release(), 0);
  EXPECT_FALSE(std::filesystem::exists(folder));
  // Releasing one request removes only its own folder; the printout of the request still open
  // remains.
  EXPECT_TRUE(std::filesystem::exists(paths[0]));
}

// The sound label of the room page, a text of the request's text database.
std::string SoundLabel(int request) {
  DLG_ROOM_DESCRIPTION room{};
  EXPECT_EQ(TheApi().RoomDescription_ReadVar(request, &room), 0);
  TheApi().RoomDescription_FreeVar(request, &room);
  return room.soundLabel;
}

TEST_F(FelkarnExports, BorrowedTextHandleStaysTheHosts) {
  const int own = api().utilGetPTextHandle(id());
  ASSERT_GT(own, 0);
  const std::string label = SoundLabel(id());
  ASSERT_FALSE(label.empty());
  {
    Request borrower;
    ASSERT_GT(borrower.id(), 0);
    // Each request starts with a text database of its own, so the equality after the call below
    // proves the handle was replaced.
    EXPECT_NE(api().utilGetPTextHandle(borrower.id()), own);
    EXPECT_EQ(api().utilSetPTextHandle(borrower.id(), own), 0);
    EXPECT_EQ(api().utilGetPTextHandle(borrower.id()), own);
    EXPECT_EQ(SoundLabel(borrower.id()), label);
    // The release puts the borrower's own handle back before disposing of its object, so that one
    // is closed and not the lent one.
    EXPECT_EQ(borrower.Release(), 0);
  }
  // The lender's texts are still there: the borrower closed only its own handle.
  EXPECT_EQ(api().utilGetPTextHandle(id()), own);
  // The handle is only a number and would compare equal even if its database were closed; reading
  // a text through it shows that it is still open.
  EXPECT_EQ(SoundLabel(id()), label);
  EXPECT_EQ(api().utilSetPTextHandle(id() + 1000, own), -1);
}

}  // namespace
