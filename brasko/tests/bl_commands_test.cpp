// The project, room and part commands over the room model: Init, rooms, splits, devices and
// obstacles, positions, saving and loading with the modified flag, and eight instances on eight
// threads at once.
#include "bl_test_support.h"

#include "Classes/DBExhDevice.h"
#include "Classes/DBObstacle.h"
#include "Classes/DBProject.h"
#include "Classes/DBRoom.h"
#include "Classes/DBSupDevice.h"
#include "PProj/PProj.h"

#include <zeftest/files.h>

#include <string>
#include <thread>
#include <vector>

namespace {

// Each test gets a fixture of its own, so it starts from a fresh instance in bl_ and nothing
// carries over between tests. The helpers ask the instance anew at every call. This matters
// because adding, deleting or selecting a room changes what room() gives, and a pointer kept from
// before a deletion must not be used.
class BlCommands : public ::testing::Test {
protected:
  bltest::Instance bl_;
  DB_Project* project() const { return bl_->Project; }
  DB_Room* room() const { return bl_->Project->GetCurrentRoom(); }
};

TEST_F(BlCommands, InitMakesOneUnmodifiedRoom) {
  ASSERT_NE(project(), nullptr);
  EXPECT_EQ(project()->Rooms.size(), 1);
  EXPECT_NE(room(), nullptr);
  EXPECT_EQ(project()->Modified, 0);
  EXPECT_EQ(bl_->ErrorListEnabled, 1);
  EXPECT_EQ(bl_->ErrorList_GetCount(), 0);
  // The list was just seen to be empty, so the first entry added gives 1.
  EXPECT_EQ(bl_->ErrorList_Add(1, "a", "b", -1, 0, "c"), 1);
}

TEST_F(BlCommands, DeleteRoomMakesTheFollowingOrTheLastRoomCurrent) {
  ASSERT_EQ(bl_->AddRoom(), 0);
  ASSERT_EQ(bl_->AddRoom(), 0);
  // Ids are kept rather than pointers, since they can still be compared after the rooms themselves
  // are deleted.
  const int first = project()->Rooms.GetAt(0)->GetId();
  const int second = project()->Rooms.GetAt(1)->GetId();
  // The last of three: the new last room.
  EXPECT_EQ(bl_->DeleteRoom(), 0);
  EXPECT_EQ(room()->GetId(), second);
  // The first: the former second.
  ASSERT_EQ(bl_->SetCurrentRoom(first), 0);
  EXPECT_EQ(bl_->DeleteRoom(), 0);
  EXPECT_EQ(room()->GetId(), second);
  EXPECT_EQ(project()->Rooms.size(), 1);
  // The only room: a fresh one, current.
  EXPECT_EQ(bl_->DeleteRoom(), 0);
  EXPECT_EQ(project()->Rooms.size(), 1);
  ASSERT_NE(room(), nullptr);
  EXPECT_NE(room()->GetId(), second);
  EXPECT_EQ(project()->Modified, 1);
  // An id that belongs to no room is refused with -1.
  EXPECT_EQ(bl_->SetCurrentRoom(123), -1);
}

TEST_F(BlCommands, SetRoomSplitKeepsTheRefusedValue) {
  room()->SplitY = 2;
  int horizontal = 3, vertical = 99;
  // Each direction is judged on its own: 3 is stored although 99 is refused, and the refused
  // variable is handed back holding the value still in force, 2.
  EXPECT_EQ(bl_->SetRoomSplit(&horizontal, &vertical), -1);
  EXPECT_EQ(room()->SplitX, 3);
  EXPECT_EQ(room()->SplitY, 2);
  EXPECT_EQ(vertical, 2);
  // The same with the sides swapped: -1 comes back as the stored 3, while 4 is stored even though
  // the call returns -1.
  horizontal = -1, vertical = 4;
  EXPECT_EQ(bl_->SetRoomSplit(&horizontal, &vertical), -1);
  EXPECT_EQ(horizontal, 3);
  EXPECT_EQ(room()->SplitY, 4);
  // Zero is a valid split, so the refusal above concerns the negative value only.
  horizontal = 0;
  EXPECT_EQ(bl_->SetRoomSplit(&horizontal, &vertical), 0);
  EXPECT_EQ(bl_->SetRoomSplit(nullptr, &vertical), -1);
}

TEST_F(BlCommands, AddDeviceRefusals) {
  EXPECT_EQ(bl_->AddDevice(210, ""), -2);
  EXPECT_EQ(project()->Modified, 0);
  EXPECT_EQ(bl_->AddDevice(210, nullptr), -1);
  EXPECT_EQ(bl_->AddDevice(210, "TSD-300"), 0);
  EXPECT_EQ(room()->SupDevices.size(), 1);
  EXPECT_EQ(room()->GetCurrentPart(), room()->SupDevices.GetAt(0));
  EXPECT_EQ(bl_->HasDevices(), 1);
  EXPECT_EQ(project()->Modified, 1);
  // The copy is made from the current part, which AddDevice has just set. After DeleteAllDevices
  // there is none, and the last call of this test gives -1.
  EXPECT_EQ(bl_->CopyDevice(), 0);
  EXPECT_EQ(room()->SupDevices.size(), 2);
  EXPECT_EQ(bl_->DeleteAllDevices(), 0);
  EXPECT_EQ(room()->SupDevices.size(), 0);
  EXPECT_EQ(room()->GetCurrentPart(), nullptr);
  EXPECT_EQ(bl_->HasDevices(), 0);
  EXPECT_EQ(bl_->CopyDevice(), -1);
}

// A product code the technical database does not know, or knows as another kind of device, is
// refused before anything changes.
TEST_F(BlCommands, UnknownProductCodesAreRefused) {
  ASSERT_EQ(bl_->AddDevice(210, "TSD-300"), 0);
  ASSERT_EQ(bl_->AddDevice(220, "TEV-125"), 0);
  ASSERT_NE(room()->ExhDevice, nullptr);
  project()->Modified = 0;
  // The cases are an unknown code, a bare family prefix, and codes that exist but belong to the
  // other device type, tried in both directions.
  const struct {
    int type;
    const char* code;
  } unknown[] = {{210, "NOSUCH-999"}, {210, "TSD-"}, {210, "TEV-125"}, {220, "TSD-300"}, {220, "NOSUCH-999"}};
  for (const auto& c : unknown) {
    EXPECT_EQ(bl_->AddDevice(c.type, c.code), -4) << c.type << " " << c.code;
    EXPECT_EQ(room()->SupDevices.size(), 1);
    // The room has one exhaust device pointer, not a list, so a wrongly accepted code would show
    // as a changed name here.
    EXPECT_STREQ(room()->ExhDevice->Name, "TEV-125");
  }
  DB_SupDevice* device = room()->SupDevices.GetAt(0);
  // UpdateDevice works on the current part, so the supply device is selected explicitly after the
  // exhaust device was added.
  ASSERT_EQ(bl_->SetCurrentPart(device->GetId()), 0);
  project()->Modified = 0;
  for (bool all : {false, true}) {
    EXPECT_EQ(bl_->UpdateDevice("NOSUCH-999", all), -4) << all;
    EXPECT_EQ(bl_->UpdateDevice("TEV-125", all), -4) << all;
    EXPECT_STREQ(device->Name, "TSD-300");
  }
  ASSERT_EQ(bl_->SetCurrentPart(room()->ExhDevice->GetId()), 0);
  // Cleared after the selection, so that the check below sees only what the refused update does.
  project()->Modified = 0;
  EXPECT_EQ(bl_->UpdateDevice("TSD-300", false), -4);
  EXPECT_STREQ(room()->ExhDevice->Name, "TEV-125");
  EXPECT_EQ(project()->Modified, 0);
  EXPECT_EQ(bl_->UpdateDevice("TEV-160", false), 0);
  EXPECT_STREQ(room()->ExhDevice->Name, "TEV-160");
}

TEST_F(BlCommands, ObstaclesAreNumberedAndTouchTheCeiling) {
  for (int i = 1; i <= 3; i++) {
    ASSERT_EQ(bl_->AddObstacle(), 0);
    CDB_Part* part = room()->GetCurrentPart();
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(std::string(part->Name), "Obstacle" + std::to_string(i));
    // PositionZ is the centre of the part, so its top is the centre plus half its height, and that
    // must equal the room's height.
    EXPECT_NEAR(part->PositionZ() + part->DimensionZ() / 2, room()->DimensionZ(), 1e-9);
    EXPECT_NEAR(part->PositionX(), room()->DimensionX() / 2, 1e-9);
  }
  EXPECT_EQ(room()->Obstacles.size(), 3);
  EXPECT_EQ(bl_->DeletePart(), 0);
  EXPECT_EQ(room()->Obstacles.size(), 2);
  EXPECT_EQ(bl_->DeletePart(), -1);  // no current part any more
}

TEST_F(BlCommands, SetPartPosWCSKeepsTheNegativeCoordinates) {
  ASSERT_EQ(bl_->AddObstacle(), 0);
  CDB_Part* part = room()->GetCurrentPart();
  const POINT3D before = part->Cs.GetOrigin();
  // The part id 0 moves the current part here; only y is not negative, so only y changes.
  EXPECT_EQ(bl_->SetPartPosWCS(0, -1, 500, -1), 0);
  const POINT3D after = part->Cs.GetOrigin();
  EXPECT_EQ(after.x, before.x);
  EXPECT_EQ(after.y, 500);
  EXPECT_EQ(after.z, before.z);
  EXPECT_EQ(bl_->SetPartPosWCS(part->GetId() + 77, 1, 1, 1), -2);
}

TEST_F(BlCommands, FavouritesMarkTheProjectEvenWhenRefused) {
  EXPECT_EQ(bl_->SetFavoriteDevice(8, "TSD-300"), -1);
  EXPECT_EQ(project()->Modified, 1);
}

TEST_F(BlCommands, SaveAndLoad) {
  const std::string path = bl_.dir().file("room.ktp");
  ASSERT_EQ(bl_->AddDevice(210, "TSD-300"), 0);
  ASSERT_EQ(bl_->SaveProject(path.c_str()), 0);
  EXPECT_STREQ(bl_->FileName, path.c_str());
  EXPECT_EQ(project()->Modified, 0);

  bltest::Instance other;
  ASSERT_EQ(other->LoadProject(path.c_str(), PROJ_MODE_RDWR), 0);
  EXPECT_EQ(other->Project->Modified, 0);
  EXPECT_STREQ(other->FileName, path.c_str());
  ASSERT_NE(other->Project->GetCurrentRoom(), nullptr);
  EXPECT_EQ(other->Project->GetCurrentRoom()->SupDevices.size(), 1);
  // The file an instance holds open is not in use for that instance, only for the others.
  EXPECT_FALSE(other->IsProjectFileInUse(path.c_str()));
  // A third instance is used because it has neither saved nor opened this path itself.
  bltest::Instance third;
  EXPECT_TRUE(third->IsProjectFileInUse(path.c_str()));

  // A refused load must leave the project file already open in place, name included.
  EXPECT_EQ(other->LoadProject("", PROJ_MODE_READ), -1);
  EXPECT_STREQ(other->FileName, path.c_str());
}

// A save that fails keeps the changes marked, so the user is still asked to save them.
TEST_F(BlCommands, AFailedSaveKeepsTheModifiedFlag) {
  ASSERT_EQ(bl_->AddRoom(), 0);
  // The folder "missing" was never made, so the file cannot be written.
  EXPECT_NE(bl_->SaveProject(bl_.dir().file("missing/room.ktp").c_str()), 0);
  EXPECT_EQ(project()->Modified, 1);
  EXPECT_EQ(bl_->FileName[0], '\0');
}

TEST(BlCommandsDispose, AModifiedProjectIsNotSaved) {
  zeftest::TempDir dir("dispose");
  const std::string path = dir.file("room.ktp");
  {
    // The inner scope ends this instance, with its room and device unsaved, before the reader
    // opens the file.
    bltest::Instance bl;
    ASSERT_EQ(bl->SaveProject(path.c_str()), 0);
    ASSERT_EQ(bl->AddRoom(), 0);
    ASSERT_EQ(bl->AddDevice(210, "TSD-400"), 0);
  }
  bltest::Instance reader;
  ASSERT_EQ(reader->LoadProject(path.c_str(), PROJ_MODE_READ), 0);
  EXPECT_EQ(reader->Project->Rooms.size(), 1);
  EXPECT_EQ(reader->Project->GetCurrentRoom()->SupDevices.size(), 0);
}

// Eight instances on eight threads, each building, saving and reopening its own project again
// and again, write the same files as one instance alone.
TEST(BlCommandsThread, EightInstancesWriteWhatOneWrites) {
  zeftest::TempDir dir("threads");
  // On any failure the bytes stay empty, which the comparison with the non-empty reference then
  // reports.
  const auto work = [&dir](int n, std::string* bytes) {
    bltest::Instance bl;
    if (!bl.get())
      return;
    const std::string path = dir.file("project" + std::to_string(n) + ".ktp");
    // Each round continues from the file just reloaded, so the final project has four rooms: the
    // initial empty one and three with a device and an obstacle.
    for (int round = 0; round < 3; round++) {
      bl->AddRoom();
      bl->AddDevice(210, "TSD-300");
      bl->AddObstacle();
      if (bl->SaveProject(path.c_str()) != 0 || bl->LoadProject(path.c_str(), PROJ_MODE_RDWR) != 0)
        return;
    }
    // The project was reopened for reading and writing, so it is closed before the file is read
    // back.
    bl->CloseProject();
    *bytes = zeftest::ReadWholeFile(path);
  };
  std::string alone;
  // The reference run finishes before any thread starts, and its number keeps its file apart from
  // those numbered 0 to 7.
  work(100, &alone);
  ASSERT_FALSE(alone.empty());
  // Sized in full beforehand, so the element addresses given to the threads stay valid, and each
  // thread writes only its own element without a lock.
  std::vector<std::string> results(8);
  std::vector<std::thread> threads;
  for (int i = 0; i < 8; i++)
    threads.emplace_back(work, i, &results[i]);
  // Results may be read only after every thread has been joined.
  for (std::thread& t : threads)
    t.join();
  for (int i = 0; i < 8; i++)
    EXPECT_TRUE(results[i] == alone) << "thread " << i << " wrote another file";
}

}  // namespace
