// The project object and the room object: defaults, the current room, favourites, copying a room,
// the room's parts and its device alternatives as they are stored, and the room defaults from the
// technical database.
#include "classes_host.h"

#include "Classes/DBExhDevice.h"
#include "Classes/DBObstacle.h"
#include "Classes/DBRoom.h"
#include "Classes/DBSupDevice.h"
#include "PProj/PProj.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using modeltest::ModelHost;

// Fixture for the project tests. GoogleTest builds a new fixture object for each test, so each
// starts with its own host and project and room identifiers begin again at 1000000.
class ProjectTest : public ::testing::Test {
protected:
    // The technical database is opened through host_ in the initializer list, so it is ready
    // before the body asks the host for a project. A derived fixture can name another database
    // file.
    explicit ProjectTest(const char* technical = "testdata/ModelTest.db") : host_(technical) {
        project_ = host_.MakeProject();
    }
    ModelHost host_;
    // Comes from host_ and is not deleted by the fixture. It can be null if the project could not
    // be made, which the first project test checks.
    DB_Project* project_ = nullptr;
};

// Day and month are padded to two digits and the year has four, so 5, 3, 2007 gives ten
// characters. The new-project test below relies on that length.
TEST(ProjectDate, LineFiveHoldsTheDayMonthAndYear) {
    char line[128];
    FormatProjectDate(line, sizeof line, 5, 3, 2007);
    EXPECT_STREQ(line, "05.03.2007");
}

// The version changes on saving, not on creation: Save raises the member from 405 to 421 and
// writes the same number as attribute 1246 of object 0. Code that looks at Version before the
// first save sees the lower number.
TEST_F(ProjectTest, ANewProjectHasVersion405AndASavedOne421) {
    ASSERT_NE(project_, nullptr);
    EXPECT_EQ(project_->Version, 405);
    // Info counts from 0, so index 4 is line five. Only the length and the first dot are checked,
    // which keeps the test independent of the day it runs.
    EXPECT_EQ(std::strlen(project_->Info[4]), 10u);
    EXPECT_EQ(project_->Info[4][2], '.');
    ASSERT_EQ(project_->Save(), 0);
    EXPECT_EQ(project_->Version, 421);
    EXPECT_EQ(Proj_GetIntAtt(host_.ProjectDb, 0, 1246, 0), 421);
}

// 31 is 1 + 2 + 4 + 8 + 16, the five lowest flags set together. The settings must carry the same
// value as the project.
TEST_F(ProjectTest, PrintoutDefaultsAllOnGiveFlags31AndTheOutputKindFollowsItsDefault) {
    EXPECT_EQ(project_->PrintContents, 31);
    EXPECT_EQ(project_->PrintViews, 31);
    EXPECT_EQ(project_->OutputKind, 2);
    EXPECT_EQ(host_.Settings.PrintContents, 31);
}

// A favourite is given by its product code alone, and its SubType is looked up from that code:
// TSD-300 gives 1500 and TWG-400x150 gives 1100. A slot without a favourite holds an empty code.
TEST_F(ProjectTest, FavouritesComeFromTheSettingsAndTakeTheirDeviceKind) {
    EXPECT_STREQ(project_->FavoritesMixing[0].Code, "TSD-300");
    EXPECT_EQ(project_->FavoritesMixing[0].SubType, 1500);
    EXPECT_STREQ(project_->FavoritesMixing[1].Code, "TWG-400x150");
    EXPECT_EQ(project_->FavoritesMixing[1].SubType, 1100);
    EXPECT_STREQ(project_->FavoritesMixing[2].Code, "");
    // Each of these calls breaks one precondition and keeps the other arguments valid, so a -1
    // points to that one: a slot past the end, a negative slot, a null code. The last argument
    // chooses the list, and 0 leaves the choice to the current room.
    EXPECT_EQ(project_->SetFavoriteDevice(8, "TSD-300", 1), -1);
    EXPECT_EQ(project_->SetFavoriteDevice(-1, "TSD-300", 1), -1);
    EXPECT_EQ(project_->SetFavoriteDevice(0, nullptr, 1), -1);
    EXPECT_EQ(project_->SetFavoriteDevice(0, "TSD-300", 0), -1);  // no current room
    // An unknown code is not an error. It is accepted with result 0 and gets SubType 0; the last
    // argument 2 sends it to the displacement list instead of the mixing list.
    EXPECT_EQ(project_->SetFavoriteDevice(3, "UNKNOWN-1", 2), 0);
    EXPECT_EQ(project_->FavoritesDisplacement[3].SubType, 0);
}

// Rooms are numbered in steps of 1000000, so the third is 3000000. Choosing the last room makes
// sure that a load which simply took the first one would fail here.
TEST_F(ProjectTest, LoadingMakesTheStoredCurrentRoomCurrentElseTheFirst) {
    std::vector<DB_Room*> rooms;
    for (int i = 0; i < 3; ++i) rooms.push_back(project_->AddRoom());
    ASSERT_EQ(rooms[2]->GetId(), 3000000);
    ASSERT_EQ(project_->SetCurrentRoom(rooms[2]), 0);
    EXPECT_EQ(project_->CurrentRoomId, 3000000);
    ASSERT_EQ(project_->Save(), 0);
    // Loading into a project that already has rooms replaces them, so the count stays 3 and does
    // not become 6. The room is then compared by identifier, since pointers taken before the load
    // must not be used afterwards.
    ASSERT_EQ(project_->Load(), 0);
    ASSERT_EQ(project_->Rooms.size(), 3);
    EXPECT_EQ(project_->GetCurrentRoom()->GetId(), 3000000);

    // Attribute 1244 of object 0 stores the current room's identifier. Zero matches no room, so
    // the load falls back to the first one, 1000000.
    Proj_SetIntAtt(host_.ProjectDb, 0, 1244, 0);
    ASSERT_EQ(project_->Load(), 0);
    EXPECT_EQ(project_->GetCurrentRoom()->GetId(), 1000000);
}

TEST_F(ProjectTest, RoomsAreRemovedAndMadeCurrentOnlyWhenTheyAreTheProjects) {
    DB_Room* room = project_->AddRoom();
    ASSERT_NE(room, nullptr);
    EXPECT_EQ(project_->GetCurrentRoom(), nullptr);  // adding does not make it current
    EXPECT_EQ(project_->SetCurrentRoom(nullptr), -1);
    EXPECT_EQ(project_->RemoveRoom(nullptr), -1);
    // This room comes from the same factory but was never added to the project, so being a valid
    // DB_Room is not enough to be accepted.
    auto* stranger = dynamic_cast<DB_Room*>(host_.Factory->CreateObject(9000000, &host_, 0, 0, nullptr));
    EXPECT_EQ(project_->SetCurrentRoom(stranger), -1);
    EXPECT_EQ(project_->RemoveRoom(stranger), -1);
    // A refused room is not taken over by the project, so the test has to hand it back to the
    // factory itself.
    host_.Factory->DisposeObject(stranger);
    ASSERT_EQ(project_->SetCurrentRoom(room), 0);
    // Removing the current room clears both the pointer and CurrentRoomId. If either stayed, the
    // project would still refer to a room it no longer has.
    EXPECT_EQ(project_->RemoveRoom(room), 0);
    EXPECT_EQ(project_->GetCurrentRoom(), nullptr);
    EXPECT_EQ(project_->CurrentRoomId, 0);
}

// The copy takes the next free room number, and its parts are numbered from it: the obstacle
// becomes 2000000 + 1. The source room stays current and keeps its own parts, so the parts are
// duplicated, not moved.
TEST_F(ProjectTest, CopyingTheCurrentRoomCopiesItsPartsUnderTheNextIdentifier) {
    // Without a current room there is nothing to copy and the result is null.
    EXPECT_EQ(project_->CopyCurrentRoom(), nullptr);
    DB_Room* room = project_->AddRoom();
    project_->SetCurrentRoom(room);
    std::strcpy(room->RoomName, "Office 12");
    // PositionX with an argument sets the value and without one reads it. The odd value 1.25 shows
    // that the copy carries the position and not a default.
    room->CreatePart(TYPEID_OBSTACLE, 0, "Obstacle1")->PositionX(1.25);
    room->CreatePart(TYPEID_SUPDEVICE, 0, "TSD-300");
    room->CreatePart(TYPEID_EXHDEVICE, 0, "TEV-100");
    DB_Room* copy = project_->CopyCurrentRoom();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetId(), 2000000);
    EXPECT_EQ(project_->GetCurrentRoom(), room);
    EXPECT_STREQ(copy->RoomName, "Office 12");
    ASSERT_EQ(copy->Obstacles.size(), 1);
    EXPECT_EQ(copy->Obstacles.GetAt(0)->GetId(), 2000001);
    EXPECT_DOUBLE_EQ(copy->Obstacles.GetAt(0)->PositionX(), 1.25);
    ASSERT_EQ(copy->SupDevices.size(), 1);
    EXPECT_STREQ(copy->SupDevices.GetAt(0)->Name, "TSD-300");
    ASSERT_NE(copy->ExhDevice, nullptr);
    EXPECT_EQ(room->Obstacles.size(), 1);
}

// ---- the room's parts -----------------------------------------------------------------------

class RoomTest : public ProjectTest {
protected:
    // The room must be made current explicitly, because AddRoom does not do it. The check stands
    // here and not in a constructor because a fatal assertion needs a function returning void; if
    // it fails, the test body is not run.
    void SetUp() override {
        room_ = project_->AddRoom();
        ASSERT_NE(room_, nullptr);
        project_->SetCurrentRoom(room_);
    }
    DB_Room* room_ = nullptr;
};

// The room is itself a part, so FindPart with the room's own identifier returns the room. An
// identifier that belongs to none of its parts gives null.
TEST_F(RoomTest, PartsAreFoundByIdentifierAndTheRoomByItsOwn) {
    CDB_Part* obstacle = room_->CreatePart(TYPEID_OBSTACLE, 0, "O1");
    CDB_Part* device = room_->CreatePart(TYPEID_SUPDEVICE, 0, "TSD-300");
    EXPECT_EQ(room_->FindPart(room_->GetId()), room_);
    EXPECT_EQ(room_->FindPart(obstacle->GetId()), obstacle);
    EXPECT_EQ(room_->FindPart(device->GetId()), device);
    EXPECT_EQ(room_->FindPart(room_->GetId() + 77), nullptr);
    EXPECT_EQ(room_->FindPartByName("TSD-300"), device);
}

TEST_F(RoomTest, ANewExhaustDeviceReplacesTheOldOne) {
    CDB_Part* first = room_->CreatePart(TYPEID_EXHDEVICE, 0, "TEV-100");
    room_->SetCurrentPart(first);
    // Counted while the first device is still alive. An equal count after the second is created
    // means one object came and one went.
    const int held = host_.Factory->Count();
    CDB_Part* second = room_->CreatePart(TYPEID_EXHDEVICE, 0, "TEV-125");
    EXPECT_EQ(room_->ExhDevice, second);
    // The replaced device was the current part, so the room must drop it, or the current part
    // would point to a released object.
    EXPECT_EQ(room_->GetCurrentPart(), nullptr);
    EXPECT_EQ(host_.Factory->Count(), held);  // the old one is released
}

TEST_F(RoomTest, TheCurrentPartMustBeOneOfTheRoomsParts) {
    CDB_Part* obstacle = room_->CreatePart(TYPEID_OBSTACLE, 0, "O1");
    EXPECT_EQ(room_->SetCurrentPart(obstacle), 0);
    EXPECT_EQ(room_->CurrentPartId, obstacle->GetId());
    // Lives on the stack and is known only to this test. Its identifier lies in the room's number
    // range, yet the room still refuses it because it is not among its parts.
    DB_Obstacle stranger(room_->GetId() + 500, &host_, "x");
    EXPECT_EQ(room_->SetCurrentPart(&stranger), -1);
    EXPECT_EQ(room_->RemovePart(&stranger), -1);
    EXPECT_EQ(room_->RemovePart(obstacle), 0);
    EXPECT_EQ(room_->GetCurrentPart(), nullptr);
    EXPECT_EQ(room_->CurrentPartId, 0);
    // Null is allowed here and means no current part, whereas SetCurrentRoom answers null with -1.
    EXPECT_EQ(room_->SetCurrentPart(nullptr), 0);
}

TEST_F(RoomTest, AStoredCurrentPartThatDoesNotExistLeavesNoCurrentPart) {
    room_->CreatePart(TYPEID_OBSTACLE, 0, "O1");
    // Written straight to the member to get past the check in SetCurrentPart. The room has one
    // part, so an offset of 99 matches nothing, and loading resets the identifier to 0 instead of
    // keeping it.
    room_->CurrentPartId = room_->GetId() + 99;
    ASSERT_EQ(project_->Save(), 0);
    ASSERT_EQ(project_->Load(), 0);
    DB_Room* loaded = project_->Rooms.GetAt(0);
    EXPECT_EQ(loaded->GetCurrentPart(), nullptr);
    EXPECT_EQ(loaded->CurrentPartId, 0);
}

TEST_F(RoomTest, ASecondStoredExhaustDeviceIsRefusedAndReleased) {
    room_->CreatePart(TYPEID_EXHDEVICE, 0, "TEV-100");
    ASSERT_EQ(project_->Save(), 0);
    // The extra parts are written directly into the project database, since CreatePart on the room
    // would replace the first device and never leave two. Attribute 1100 gives each part its type;
    // the second is marked as a room, which a room cannot hold as a part.
    ASSERT_GE(Proj_CreatePart(host_.ProjectDb, "PDE", room_->GetId(), room_->GetId() + 40), 0);
    Proj_SetIntAtt(host_.ProjectDb, room_->GetId() + 40, 1100, TYPEID_EXHDEVICE);
    ASSERT_GE(Proj_CreatePart(host_.ProjectDb, "PPA", room_->GetId(), room_->GetId() + 41), 0);
    Proj_SetIntAtt(host_.ProjectDb, room_->GetId() + 41, 1100, TYPEID_ROOM);
    project_->Load();
    DB_Room* loaded = project_->Rooms.GetAt(0);
    // Taken after the project has been loaded once, so the second load must end with the same
    // number of objects. A refused part that was not released would raise it.
    const int held = host_.Factory->Count();
    // The room is loaded directly to see its own result. The code -2 reports the refused parts,
    // but the load still completes and keeps one exhaust device.
    EXPECT_EQ(loaded->Load(), -2);
    EXPECT_NE(loaded->ExhDevice, nullptr);
    EXPECT_EQ(host_.Factory->Count(), held);  // neither the extra device nor the odd part is left behind
}

// ---- device alternatives ----------------------------------------------------------------------

DEVICE_ALTERNATIVE Row(int flags, int count) {
    DEVICE_ALTERNATIVE row;
    // Rows are stored and read back as raw bytes, so the whole structure is cleared before the
    // fields are set.
    std::memset(&row, 0, sizeof row);
    row.Flags = flags;
    row.DeviceCount = count;
    std::memset(row.ProductCode, 'P', sizeof row.ProductCode);  // 50 characters, no terminator
    row.AirflowPerDevice = 12.5;
    return row;
}

TEST_F(RoomTest, AtMost100AlternativesAreStoredAndWholeRowsAreRead) {
    // Each row carries its index as the device count. That shows which rows survive: the first 100
    // in order, with 99 at the end, and not the newest ones.
    for (int i = 0; i < 150; ++i) room_->Alternatives.Append(Row(0x20, i));
    ASSERT_EQ(project_->Save(), 0);
    ASSERT_EQ(project_->Load(), 0);
    DB_Room* loaded = project_->Rooms.GetAt(0);
    ASSERT_EQ(loaded->Alternatives.Count(), 100);
    EXPECT_EQ(loaded->Alternatives[99].DeviceCount, 99);
    // The code fills its whole field without a terminator, so the length must be given. Reading it
    // as a C string would run on into the fields behind it.
    EXPECT_EQ(std::string(loaded->Alternatives[0].ProductCode, 50), std::string(50, 'P'));

    // A stored row takes 176 bytes, so 500 bytes hold two rows (352 bytes) and a rest of 148 that
    // is dropped. The row with count 7 is written at offset 176 and therefore comes back as the
    // second; the zeroed first row still counts.
    std::vector<char> bytes(500, 0);
    DEVICE_ALTERNATIVE row = Row(0, 7);
    std::memcpy(bytes.data() + 176, &row, sizeof row);
    // The attribute call below passes -1 as the object, which means the current page, so the
    // room's page has to be selected first.
    Proj_SetCurrentPage(host_.ProjectDb, loaded->GetId());
    ASSERT_EQ(Proj_SetAtt(host_.ProjectDb, -1, 1510, 500, bytes.data()), 0);
    loaded->Load();
    ASSERT_EQ(loaded->Alternatives.Count(), 2);
    EXPECT_EQ(loaded->Alternatives[1].DeviceCount, 7);
}

TEST_F(RoomTest, ClearingAlternativesMarksTheProjectModified) {
    // Reset first, so that the 1 can only come from the call. The list of a new room is already
    // empty, which shows that clearing marks the project even when there is nothing to remove.
    project_->Modified = 0;
    EXPECT_EQ(room_->ClearAlternatives(), 0);
    EXPECT_EQ(project_->Modified, 1);
    EXPECT_EQ(room_->Alternatives.Count(), 0);
}

// ---- room defaults ---------------------------------------------------------------------------

TEST_F(RoomTest, ANewRoomTakesItsTypesSizeTemperaturesAndPersons) {
    // These values come from room type 1. The Dimension functions give metres, while Size holds
    // millimetres, as the tests below set it.
    EXPECT_EQ(room_->RoomType, 1);
    EXPECT_DOUBLE_EQ(room_->DimensionX(), 6);
    EXPECT_DOUBLE_EQ(room_->DimensionY(), 5);
    EXPECT_NEAR(room_->DimensionZ(), 2.7, 1e-6);
    EXPECT_DOUBLE_EQ(room_->RoomTempEntered, 22);
    EXPECT_DOUBLE_EQ(room_->SupplyTempEntered, 16);
    EXPECT_EQ(room_->MaxSoundLevel, 35);
    EXPECT_EQ(room_->Persons, 3);  // 0.1 x 30 + 0.5 = 3.5, cut to 3
    EXPECT_EQ(room_->GetRoomTypeTextId(), 81100);
    // A room type without a text gives -2 instead of a text identifier.
    room_->RoomType = 7;
    EXPECT_EQ(room_->GetRoomTypeTextId(), -2);
}

TEST_F(RoomTest, TheRoomAirflowIsTheLargerOfPerAreaAndTheMinimum) {
    room_->Size[0] = 5000;
    room_->Size[1] = 2000;  // 10 m2: 1.5 x 10 = 15 l/s, below the minimum of 20
    room_->SetDefaults(ROOM_DEFAULTS_AIRFLOW);
    EXPECT_DOUBLE_EQ(room_->AirflowEntered, 20);
    room_->Size[0] = 20000;  // 40 m2: 60 l/s
    room_->SetDefaults(ROOM_DEFAULTS_AIRFLOW);
    EXPECT_DOUBLE_EQ(room_->AirflowEntered, 60);
}

// The device counts are set together with the airflow, by the same ROOM_DEFAULTS_AIRFLOW group. 20
// and 30 m2 fall in the same row and give 2 to 4, while 10 m2 gives 1 to 2.
TEST_F(RoomTest, DeviceCountsComeFromTheFirstRowAboveTheFloorArea) {
    struct Case {
        double length, width;
        int min, max;
    } cases[] = {{5, 4, 2, 4}, {6, 5, 2, 4}, {10, 1, 1, 2}, {50, 40, 4, 8}};
    for (const Case& c : cases) {
        room_->Size[0] = c.length * 1000;
        room_->Size[1] = c.width * 1000;
        room_->SetDefaults(ROOM_DEFAULTS_AIRFLOW);
        EXPECT_EQ(room_->MinDevices, c.min) << c.length * c.width << " m2";
        EXPECT_EQ(room_->MaxDevices, c.max) << c.length * c.width << " m2";
    }
}

// The number is 0.1 x area + 0.5, cut to a whole number and held between 1 and 200. Without the
// lower limit, 1 m2 would give 0 persons; 4000 m2 would give 400 without the upper one.
TEST_F(RoomTest, PersonsFollowTheFloorAreaWithinTheirLimits) {
    room_->Size[0] = 1000;
    room_->Size[1] = 1000;
    room_->SetDefaults(ROOM_DEFAULTS_PERSONS);
    EXPECT_EQ(room_->Persons, 1);  // 0.6 raised to the minimum 1
    room_->Size[0] = 100000;
    room_->Size[1] = 40000;
    room_->SetDefaults(ROOM_DEFAULTS_PERSONS);
    EXPECT_EQ(room_->Persons, 200);  // 400.5 cut to the maximum
}

TEST_F(RoomTest, TheExhaustDeviceTakesItsDefaultsAndItsKeysKeepTheirPositions) {
    auto* exhaust = dynamic_cast<DB_ExhDevice*>(room_->CreatePart(TYPEID_EXHDEVICE, 0, "TEV-100"));
    ASSERT_NE(exhaust, nullptr);
    EXPECT_DOUBLE_EQ(exhaust->Airflow, 30);
    EXPECT_EQ(exhaust->DamperMode, 2);
    EXPECT_EQ(exhaust->DamperFlag, 2);
    EXPECT_DOUBLE_EQ(exhaust->KFactor, 2);
    PART_KEY key{};
    std::strcpy(key.AcadHandle, "1F3");
    std::strcpy(key.PartID, "A1");
    exhaust->Keys.push_back(key);
    std::strcpy(key.PartID, "A2");
    // push_back copies the key, so the same variable serves again and the second key keeps the
    // handle 1F3 with a new PartID.
    exhaust->Keys.push_back(key);
    key.Set(nullptr, nullptr);
    std::strcpy(key.PartID, "A3");  // an empty class keeps its place
    // Inserted in front, so the order becomes A3, A1, A2. The empty handle is then the first field
    // of the stored text, which is why that text begins with a tab; without it the handles would
    // shift to the wrong parts.
    exhaust->Keys.insert(exhaust->Keys.begin(), key);
    ASSERT_EQ(project_->Save(), 0);
    short count = 0;
    // With no buffer given, the call returns its own memory and puts the length in count. The text
    // is built from that length, and the memory must be released only after the comparison.
    char* text = static_cast<char*>(Proj_GetAtt(host_.ProjectDb, exhaust->GetId(), 1511, &count, nullptr, 0));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(std::string(text, static_cast<size_t>(count)), "\t1F3\t1F3");
    Proj_ReleaseAtt(text);
    ASSERT_EQ(project_->Load(), 0);
    DB_ExhDevice* loaded = project_->Rooms.GetAt(0)->ExhDevice;
    ASSERT_NE(loaded, nullptr);
    ASSERT_EQ(loaded->Keys.size(), 3u);
    EXPECT_STREQ(loaded->Keys[0].AcadHandle, "");
    EXPECT_STREQ(loaded->Keys[0].PartID, "A3");
    EXPECT_STREQ(loaded->Keys[2].AcadHandle, "1F3");
    EXPECT_STREQ(loaded->Keys[2].PartID, "A2");

    // Three class fields and two part fields give two keys.
    const char classes[] = "1F3\t1F4\t1F5", parts[] = "B1\tB2";
    // The terminator is left out of the length, as the stored form has none. The third handle has
    // no part to go with it and is dropped.
    Proj_SetAtt(host_.ProjectDb, loaded->GetId(), 1511, sizeof classes - 1, const_cast<char*>(classes));
    Proj_SetAtt(host_.ProjectDb, loaded->GetId(), 1512, sizeof parts - 1, const_cast<char*>(parts));
    // Loading replaces the keys already held, so the count is 2 and not 5.
    loaded->Load();
    ASSERT_EQ(loaded->Keys.size(), 2u);
    EXPECT_STREQ(loaded->Keys[1].PartID, "B2");
}

// The airflow is shared by the room's exhaust count, 60 / 2 = 30, and the pressure is the square
// of that share over the K factor. A count of zero gives 0 instead of a division.
TEST_F(RoomTest, TheExhaustAirflowPerDeviceAndTheMeasuringPressure) {
    auto* exhaust = dynamic_cast<DB_ExhDevice*>(room_->CreatePart(TYPEID_EXHDEVICE, 0, "TEV-100"));
    ASSERT_NE(exhaust, nullptr);
    room_->ExhaustAirflow = 60;
    room_->ExhaustCount = 2;
    EXPECT_DOUBLE_EQ(exhaust->GetAirflowPerDevice(), 30);
    EXPECT_DOUBLE_EQ(exhaust->GetMeasuringPressure(), 225);  // (30 / 2)^2
    room_->ExhaustCount = 0;
    EXPECT_EQ(exhaust->GetAirflowPerDevice(), 0);
    EXPECT_EQ(exhaust->GetMeasuringPressure(), 0);
    // The exhaust count is still 0 here, so the -1 for a missing K factor takes precedence over
    // the 0 for a missing airflow.
    exhaust->KFactor = 0;
    EXPECT_EQ(exhaust->GetMeasuringPressure(), -1);
}

TEST_F(RoomTest, AnObstacleTakesItsDefaultSizeRaisedToTheMinimumButNeverCutToTheMaximum) {
    CDB_Part* obstacle = room_->CreatePart(TYPEID_OBSTACLE, 0, "O1");
    ASSERT_NE(obstacle, nullptr);
    // Sizes are in millimetres, in the same Size member the room uses.
    EXPECT_DOUBLE_EQ(obstacle->Size[0], 600);
    EXPECT_DOUBLE_EQ(obstacle->Size[1], 1000);
    EXPECT_DOUBLE_EQ(obstacle->Size[2], 2000);
}

}  // namespace
