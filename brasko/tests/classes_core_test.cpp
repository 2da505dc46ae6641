// The persistent object core, the object factory and placed parts: attribute bindings read and
// written through the working project database, the factory's sharing and identifiers, and the
// metre/millimetre accessors with the default position.
#include "calc_test_support.h"
#include "classes_host.h"

#include "Classes/DBExhDevice.h"
#include "Classes/DBObstacle.h"
#include "Classes/DBRoom.h"
#include "Classes/DBSupDevice.h"
#include "PProj/PProj.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <random>
#include <set>
#include <string>

namespace {

using modeltest::ModelHost;

// A small object with one binding of each storage kind the model uses.
class Probe : public CDB_Obj {
public:
    // The last two arguments are the number of elements and the size of one in bytes: Point is 3
    // of 8, and Text is 16 of 1. They must match the member declared below, because the binding
    // only gets an address.
    Probe(int32_t id, C_BLDll* owner) : CDB_Obj(id, owner) {
        AddBinding(&Small, 1030, 1, 1);
        AddBinding(&Short, 1100, 1, 2);
        AddBinding(&Long, 1221, 1, 4);
        AddBinding(Point, 1404, 3, 8);
        AddBinding(Text, 1501, sizeof Text, 1);
    }
    // The members start at 7 and "seven", not at zero, so that a load which clears a member can be
    // told from one that leaves it alone.
    uint8_t Small = 7;
    int16_t Short = 7;
    int32_t Long = 7;
    double Point[3] = {7, 7, 7};
    char Text[16] = "seven";
};

// Each test gets its own host and project, and one page with one part made directly in the working
// database. No object in the factory stands for that part, so a Probe can be bound to its number
// without disturbing the model.
class Core : public ::testing::Test {
protected:
    // The page comes before the part, which is created on it. A failed ASSERT here keeps the test
    // body from running on a null project.
    void SetUp() override {
        project_ = host_.MakeProject();
        ASSERT_NE(project_, nullptr);
        ASSERT_GE(Proj_CreatePage(host_.ProjectDb, true, kPage), 0);
        ASSERT_GE(Proj_CreatePart(host_.ProjectDb, "PPA", kPage, kPart), 0);
    }
    // Numbers follow the factory's rule: a multiple of 1000000 is a room, and the numbers after
    // it, up to the next multiple, are its parts.
    static constexpr int kPage = 1000000;
    static constexpr int kPart = 1000001;
    ModelHost host_;
    DB_Project* project_ = nullptr;
};

// SetUp makes the part but writes no attribute to it, so every binding is missing. The -1 does not
// mean that the object was left as it was: each 7 has been replaced by zero.
TEST_F(Core, AMissingAttributeLoadsAsZeroAndTheLoadAnswersMinusOne) {
    Probe probe(kPart, &host_);
    EXPECT_EQ(probe.Load(), -1);
    EXPECT_EQ(probe.Small, 0);
    EXPECT_EQ(probe.Short, 0);
    EXPECT_EQ(probe.Long, 0);
    EXPECT_EQ(probe.Point[0], 0);
    EXPECT_EQ(probe.Point[2], 0);
    EXPECT_STREQ(probe.Text, "");
}

// SetUp does not make part kPart + 1, so the save must also create it. The values need the full
// width of their storage: 200 is above a signed byte, -300 does not fit in one byte, 70000 does
// not fit in 16 bits, and the text has 15 characters plus its terminator, exactly the 16 bytes of
// Text. A second Probe reads them, so nothing can come from the memory of the first.
TEST_F(Core, BindingsWrittenAreReadBackWhole) {
    Probe out(kPart + 1, &host_);
    out.Small = 200;
    out.Short = -300;
    out.Long = 70000;
    out.Point[0] = 1.5;
    out.Point[1] = -2.25;
    out.Point[2] = 1e9;
    std::strcpy(out.Text, "fifteen chars..");
    ASSERT_EQ(out.Save(), 0);
    Probe in(kPart + 1, &host_);
    EXPECT_EQ(in.Load(), 0);
    EXPECT_EQ(in.Small, 200);
    EXPECT_EQ(in.Short, -300);
    EXPECT_EQ(in.Long, 70000);
    EXPECT_EQ(in.Point[1], -2.25);
    EXPECT_EQ(in.Point[2], 1e9);
    EXPECT_STREQ(in.Text, "fifteen chars..");
}

// Only two of the three Point elements are stored, and the third goes from 7 to 0 instead of
// keeping its old value. The text is stored as 40 characters without a terminator, so the load has
// to cut it to 15 and end it itself. The answer of Load is not checked, since the other attributes
// are missing here.
TEST_F(Core, AShortAttributeFillsOnlyItsElementsAndALongTextIsCutInsideTheMember) {
    double two[2] = {4, 5};
    ASSERT_EQ(Proj_SetAtt(host_.ProjectDb, kPart, 1404, 2, two), 0);
    const std::string longText(40, 'x');
    ASSERT_EQ(Proj_SetAtt(host_.ProjectDb, kPart, 1501, static_cast<short>(longText.size()),
                          const_cast<char*>(longText.data())),
              0);
    Probe probe(kPart, &host_);
    probe.Load();
    EXPECT_EQ(probe.Point[0], 4);
    EXPECT_EQ(probe.Point[1], 5);
    EXPECT_EQ(probe.Point[2], 0);
    EXPECT_EQ(std::string(probe.Text), std::string(15, 'x'));  // terminated within its 16 bytes
}

// The handle is swapped for one that names no project, so each kind of object has to pass the
// database's failure on. The checks in between are EXPECT, not ASSERT, so that the handle is put
// back in any case: the last save needs it, and so does the host's destructor, which releases the
// database by it.
TEST_F(Core, AFailedSaveAnswersTheFailure) {
    DB_Room* room = project_->AddRoom();
    ASSERT_NE(room, nullptr);
    room->CreatePart(TYPEID_OBSTACLE, 0, nullptr);
    room->CreatePart(TYPEID_EXHDEVICE, 0, "TEV-100");
    const int hPrj = host_.ProjectDb;
    host_.ProjectDb = hPrj + 1000;  // names no project
    EXPECT_LT(project_->Save(), 0);
    EXPECT_LT(room->Save(), 0);
    EXPECT_LT(room->ExhDevice->Save(), 0);
    EXPECT_LT(room->Obstacles.GetAt(0)->Save(), 0);
    host_.ProjectDb = hPrj;
    EXPECT_EQ(project_->Save(), 0);
}

// The project has no rooms, so the save adds no page. The page made by SetUp would still be
// counted if the database were not emptied first.
TEST_F(Core, SavingTheProjectFirstEmptiesTheWorkingDatabase) {
    ASSERT_EQ(project_->Save(), 0);
    PROJ_HLIST pages;
    Proj_GetPages(host_.ProjectDb, &pages);
    EXPECT_EQ(pages.Count(), 0);
}

// The class is three letters, and the zeroed fourth byte ends the text. A Probe is none of the
// known part types and is stored under the general class PPA, the one SetUp uses too. Its number,
// room + 50, is clear of the three parts made just before.
TEST_F(Core, PartsAreStoredWithTheClassOfTheirObject) {
    DB_Room* room = project_->AddRoom();
    ASSERT_NE(room, nullptr);
    CDB_Part* obstacle = room->CreatePart(TYPEID_OBSTACLE, 0, "Obstacle1");
    CDB_Part* device = room->CreatePart(TYPEID_SUPDEVICE, 0, "TSD-300");
    CDB_Part* exhaust = room->CreatePart(TYPEID_EXHDEVICE, 0, "TEV-100");
    ASSERT_TRUE(obstacle && device && exhaust);
    ASSERT_EQ(project_->Save(), 0);
    char cls[4] = {};
    for (const auto& [part, expected] : {std::pair<CDB_Part*, const char*>{obstacle, "POB"},
                                         {device, "PDS"}, {exhaust, "PDE"}}) {
        ASSERT_EQ(Proj_GetClass(host_.ProjectDb, part->GetId(), cls), 1);
        EXPECT_EQ(std::string(cls, 3), expected);
    }
    Probe other(room->GetId() + 50, &host_);
    ASSERT_EQ(other.Save(), 0);
    ASSERT_EQ(Proj_GetClass(host_.ProjectDb, other.GetId(), cls), 1);
    EXPECT_EQ(std::string(cls, 3), "PPA");
}

// ---- factory ----------------------------------------------------------------------------------

TEST_F(Core, TheFactorySharesAnObjectUntilItsLastDisposal) {
    // The number is a multiple of 1000000, so type 0 is enough to get a room. The second call
    // hands out the same object and adds a holder: the first disposal leaves the count unchanged,
    // the second removes the object, and the third answers -1, as does an object the factory did
    // not make.
    CDB_ObjFactory& factory = *host_.Factory;
    CDB_Obj* first = factory.CreateObject(7000000, &host_, 0, 0, nullptr);
    CDB_Obj* second = factory.CreateObject(7000000, &host_, 0, 0, nullptr);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, second);
    const int held = factory.Count();
    EXPECT_EQ(factory.DisposeObject(first), 0);
    EXPECT_EQ(factory.Count(), held);
    EXPECT_EQ(factory.DisposeObject(first), 0);
    EXPECT_EQ(factory.Count(), held - 1);
    EXPECT_EQ(factory.DisposeObject(first), -1);  // gone now
    Probe never(1, &host_);
    EXPECT_EQ(factory.DisposeObject(&never), -1);
}

TEST_F(Core, AMultipleOfAMillionIsAlwaysARoomAndUnknownTypesMakeNothing) {
    // The number wins over the type: 5000000 gives a room although an obstacle is asked for. A
    // negative number or type 999 gives null, and the unchanged count shows that nothing was
    // registered on the way.
    CDB_ObjFactory& factory = *host_.Factory;
    CDB_Obj* object = factory.CreateObject(5000000, &host_, TYPEID_OBSTACLE, 0, "x");
    EXPECT_NE(dynamic_cast<DB_Room*>(object), nullptr);
    EXPECT_EQ(factory.CreateObject(-5, &host_, TYPEID_ROOM, 0, nullptr), nullptr);
    const int held = factory.Count();
    EXPECT_EQ(factory.CreateObject(5000001, &host_, 999, 0, nullptr), nullptr);
    EXPECT_EQ(factory.Count(), held);
    factory.DisposeObject(object);
}

TEST_F(Core, RoomIdentifiersFollowTheHighestHeldRoom) {
    // With only the project (0) held, the first room is 1000000. With rooms 1000000 and 3000000
    // the next is 4000000, so the free 2000000 is passed over. Once the third is released the next
    // falls back to 2000000, so a number can be used again.
    CDB_ObjFactory& factory = *host_.Factory;
    EXPECT_EQ(factory.NextRoomId(), 1000000);
    CDB_Obj* first = factory.CreateObject(1000000, &host_, 0, 0, nullptr);
    CDB_Obj* third = factory.CreateObject(3000000, &host_, 0, 0, nullptr);
    EXPECT_EQ(factory.NextRoomId(), 4000000);
    factory.DisposeObject(third);
    EXPECT_EQ(factory.NextRoomId(), 2000000);
    factory.DisposeObject(first);
}

TEST_F(Core, PartIdentifiersEndWithAFullRoom) {
    // Room 2000000 owns the numbers up to 2999999. The next one is counted from the highest held,
    // so a part at 2999999 makes the room full although nearly all lower numbers are free, and
    // CreatePart then gives null. These parts were made at the factory and are in none of the
    // room's lists, so the test releases them itself.
    CDB_ObjFactory& factory = *host_.Factory;
    auto* room = dynamic_cast<DB_Room*>(factory.CreateObject(2000000, &host_, 0, 0, nullptr));
    ASSERT_NE(room, nullptr);
    EXPECT_EQ(factory.NextPartId(2000000), 2000001);
    CDB_Obj* last = factory.CreateObject(2999998, &host_, TYPEID_OBSTACLE, 0, nullptr);
    EXPECT_EQ(factory.NextPartId(2000000), 2999999);
    CDB_Obj* full = factory.CreateObject(2999999, &host_, TYPEID_OBSTACLE, 0, nullptr);
    EXPECT_EQ(factory.NextPartId(2000000), -1);
    EXPECT_EQ(room->CreatePart(TYPEID_OBSTACLE, 0, nullptr), nullptr);
    factory.DisposeObject(full);
    factory.DisposeObject(last);
    factory.DisposeObject(room);
}

TEST_F(Core, DisposingAllReleasesEveryObjectOnce) {
    // The room's first part has the number room + 1, so the extra CreateObject finds that obstacle
    // and gives it a second holder. The project goes with the rest, which is why the host's
    // pointer to it is cleared.
    DB_Room* room = project_->AddRoom();
    ASSERT_NE(room, nullptr);
    for (int i = 0; i < 3; ++i) room->CreatePart(TYPEID_OBSTACLE, 0, nullptr);
    room->CreatePart(TYPEID_SUPDEVICE, 0, "TSD-300");
    // A part shared by a second holder is still deleted once.
    host_.Factory->CreateObject(room->GetId() + 1, &host_, 0, 0, nullptr);
    host_.Factory->DisposeAll();
    host_.Project = nullptr;
    EXPECT_EQ(host_.Factory->Count(), 0);
}

// Rooms and parts made and released in a mixed order: the next room and part identifiers are
// always those of the rule over the identifiers held (the highest held room + 1000000; the
// highest held identifier of a room + 1, or -1 when the room is full).
TEST_F(Core, NextIdentifiersFollowTheHeldObjectsThroughAnyOrderOfMakingAndReleasing) {
    CDB_ObjFactory& factory = *host_.Factory;
    ASSERT_EQ(factory.Count(), 1);  // the project
    // The model of the expected state: 0 stands for the project, which is held throughout.
    std::set<int32_t> held = {0};
    std::map<int32_t, CDB_Obj*> objects;
    const int32_t rooms[] = {1000000, 2000000, 3000000, 5000000};
    const int32_t parts[] = {1, 2, 3, 500, 999998, 999999};
    // A set runs in ascending order, so the last match is the highest. With no room held, the
    // project's 0 gives 1000000.
    auto nextRoom = [&] {
        int32_t highest = 0;
        for (int32_t id : held)
            if (id % ROOM_ID_STEP == 0) highest = id;
        return highest + ROOM_ID_STEP;
    };
    // The search starts from the room's own number, so a room that is not held still answers room
    // + 1. With parts 3 and 500 of room 2000000 held, the answer is 2000501.
    auto nextPart = [&](int32_t room) {
        int32_t highest = room;
        for (int32_t id : held)
            if (id >= room && id < room + ROOM_ID_STEP) highest = id;
        return highest + 1 < room + ROOM_ID_STEP ? highest + 1 : -1;
    };
    // The seed is fixed, so a failing step number can be reached again.
    std::mt19937 random(62);
    for (int step = 0; step < 400; ++step) {
        const int32_t room = rooms[random() % 4];
        // A third of the steps pick a room and the rest one of its six part numbers. That makes 28
        // numbers in 400 steps, so the same ones are made and released repeatedly.
        const int32_t id = random() % 3 == 0 ? room : room + parts[random() % 6];
        if (held.count(id)) {
            ASSERT_EQ(factory.DisposeObject(objects[id]), 0);
            held.erase(id);
        } else {
            // The obstacle type is passed for rooms too, since the number decides. The parts are
            // not entered in a room's lists, so releasing a room leaves its parts held.
            objects[id] = factory.CreateObject(id, &host_, TYPEID_OBSTACLE, 0, nullptr);
            ASSERT_NE(objects[id], nullptr);
            held.insert(id);
        }
        ASSERT_EQ(factory.Count(), static_cast<int>(held.size()));
        ASSERT_EQ(factory.NextRoomId(), nextRoom()) << "step " << step;
        // Rooms 4000000 and 6000000 are not among those made, so the loop also asks for rooms
        // without any object.
        for (int32_t r = ROOM_ID_STEP; r <= 6 * ROOM_ID_STEP; r += ROOM_ID_STEP)
            ASSERT_EQ(factory.NextPartId(r), nextPart(r)) << "step " << step << ", room " << r;
    }
}

// Everything goes in creation order, whatever the identifiers: a part made before its room is
// deleted first, so the room's own release of it later finds it gone (reported, not deleted
// twice); objects released by a destructor during the walk leave it at once.
TEST_F(Core, DisposingAllGoesInCreationOrderAndSkipsWhatDestructorsReleased) {
    CDB_ObjFactory& factory = *host_.Factory;
    CDB_Obj* early = factory.CreateObject(4000001, &host_, TYPEID_OBSTACLE, 0, nullptr);
    auto* room = dynamic_cast<DB_Room*>(factory.CreateObject(4000000, &host_, 0, 0, nullptr));
    ASSERT_NE(room, nullptr);
    ASSERT_EQ(factory.CreateObject(4000001, &host_, 0, 0, nullptr), early);  // shared by the room
    // The second CreateObject counted the room as a holder, and this entry makes the room release
    // that hold in its destructor.
    room->Obstacles.push_back(static_cast<DB_Obstacle*>(early));
    // Made after the room and released by its destructor before the walk reaches them.
    for (int i = 0; i < 3; ++i) ASSERT_NE(room->CreatePart(TYPEID_SUPDEVICE, 0, "TSD-300"), nullptr);
    // The project, the early part, the room and its three devices.
    ASSERT_EQ(factory.Count(), 6);
    calctest::Reports reports;
    factory.DisposeAll();
    const std::string reported = reports.Take();
    host_.Project = nullptr;
    EXPECT_EQ(factory.Count(), 0);
    EXPECT_NE(reported.find("CDB_ObjFactory::DisposeObject Object not exists"), std::string::npos) << reported;
}

// ---- placed parts -----------------------------------------------------------------------------

TEST_F(Core, PartAccessorsTakeAndGiveMetres) {
    // An accessor called with a value in metres stores it in millimetres and returns it in metres;
    // without a value, or with NULLDOUBLE, it only reads. So 1234 reads as 1.234 and stays 1234,
    // while 2.7 is stored as 2700 in the fourth column of Cs, with x and y untouched.
    DB_Obstacle part(1000005, &host_, "box");
    part.Size[0] = 1234;
    EXPECT_DOUBLE_EQ(part.DimensionX(NULLDOUBLE), 1.234);
    EXPECT_EQ(part.Size[0], 1234);
    const double x = part.PositionX(), y = part.PositionY();
    EXPECT_DOUBLE_EQ(part.PositionZ(2.7), 2.7);
    EXPECT_DOUBLE_EQ(part.Cs.m[2][3], 2700);
    EXPECT_EQ(part.PositionX(), x);
    EXPECT_EQ(part.PositionY(), y);
    EXPECT_DOUBLE_EQ(part.DimensionY(0.25), 0.25);
    EXPECT_DOUBLE_EQ(part.Size[1], 250);
}

// The name of 200 characters is cut to 127. Moving the part writes the fourth column only, so the
// 3 x 3 axes stay exact.
TEST_F(Core, ANewPartHasIdentityAxesAndANameOfAtMost127Characters) {
    const std::string name(200, 'n');
    DB_Obstacle part(1000006, &host_, name.c_str());
    EXPECT_EQ(std::string(part.Name), name.substr(0, 127));
    part.PositionX(3);
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column) EXPECT_EQ(part.Cs.m[row][column], row == column ? 1 : 0);
}

// This uses another technical database than Core and makes no project, so the position comes from
// the defaults alone. Half the clamped width of 5 m gives y = 2500 mm, where the unclamped 4 m
// would have given 2000.
TEST(CorePosition, TheDefaultWidthIsClampedToItsMinimumForTheDefaultPosition) {
    ModelHost host("testdata/ModelTest.db");
    DB_Obstacle part(1000001, &host, nullptr);
    EXPECT_DOUBLE_EQ(part.Cs.m[1][3], 2500);  // width 4 raised to its minimum 5
    EXPECT_DOUBLE_EQ(part.Cs.m[0][3], 3000);
    EXPECT_EQ(part.Cs.m[2][3], 0);
}

}  // namespace
