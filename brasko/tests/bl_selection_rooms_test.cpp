// Automatic selection over typical rooms, through the interface object with the shipped
// catalogue: offices, a classroom and a canteen, mixing and displacement, at three to six air
// changes an hour (a small room at two to four), each get at least one accepted layout, and the
// accepted layouts are ones a designer would take.
#include "bl_test_support.h"

#include "Classes/DBProject.h"
#include "Classes/DBRoom.h"
#include "Classes/DBSupDevice.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

struct TypicalRoom {
  const char* name;
  double length, width, height;  // m
  int principle;                 // 1 mixing, 2 displacement
  double changes[3];             // air changes an hour tried
};

const TypicalRoom kRooms[] = {
    {"small office", 3, 3, 2.7, 1, {2, 3, 4}},
    {"office", 6, 4, 2.8, 1, {3, 4.5, 6}},
    {"office", 8, 5, 2.8, 1, {3, 4.5, 6}},
    {"classroom", 9, 7, 3.0, 1, {3, 4.5, 6}},
    {"canteen", 12, 8, 3.2, 1, {3, 4.5, 6}},
    {"office", 6, 4, 2.8, 2, {3, 4.5, 6}},
    {"office", 8, 5, 2.8, 2, {3, 4.5, 6}},
    {"classroom", 9, 7, 3.0, 2, {3, 4.5, 6}},
    {"canteen", 12, 8, 3.2, 2, {3, 4.5, 6}},
};

TEST(BlSelectionRooms, EveryTypicalRoomGetsALayoutADesignerWouldTake) {
  bltest::Instance bl;
  DB_Room* room = bl->Project->GetCurrentRoom();
  for (const TypicalRoom& r : kRooms) {
    for (double changes : r.changes) {
      const double airflow = r.length * r.width * r.height * changes / 3.6;
      const std::string label = std::string(r.name) + " " + std::to_string(r.length) + " x " +
                                std::to_string(r.width) + (r.principle == 1 ? " mixing " : " displacement ") +
                                std::to_string(changes) + " /h";
      room->Size[0] = r.length * 1000;
      room->Size[1] = r.width * 1000;
      room->Size[2] = r.height * 1000;
      room->Principle = r.principle;
      room->SetDefaults(ROOM_DEFAULTS_VENTILATION);
      room->SetDefaults(ROOM_DEFAULTS_AIRFLOW);
      // The criteria a designer picks on the selection page: ceiling swirl diffusers for mixing,
      // floor-standing units without damper for displacement; the room's own damper mode.
      room->PositionGroup = r.principle == 1 ? 11000000 : 14000000;
      room->ThrowType = r.principle == 1 ? 1500 : 1100;
      room->DamperChoice = r.principle == 1 ? 1 : 2;
      room->AirflowGiven = 1;
      room->AirflowEntered = airflow;
      room->UpdateResults();
      ASSERT_EQ(room->AutomaticDeviceSelection(), 0) << label;
      ASSERT_GT(room->AcceptedAlternatives, 0) << "no accepted layout for the " << label;
      for (int i = 0; i < room->AcceptedAlternatives; ++i) {
        const DEVICE_ALTERNATIVE& row = room->Alternatives[i];
        const std::string code(row.ProductCode, strnlen(row.ProductCode, sizeof row.ProductCode));
        EXPECT_EQ(code.substr(0, 4), r.principle == 1 ? "TSD-" : "TDL-") << label;
        EXPECT_NEAR(row.AirflowPerDevice * row.DeviceCount, room->Airflow, 1e-6) << label;
        // A layout with a throw, a pressure drop and a sound level to show, and a throw that stays
        // within the room.
        const double throwLength = std::atof(row.ThrowText);
        EXPECT_GT(throwLength, 0.3) << label << " " << code;
        EXPECT_LT(throwLength, std::max(r.length, r.width)) << label << " " << code;
        EXPECT_STRNE(row.PressureText, "no data") << label << " " << code;
        EXPECT_STRNE(row.SoundText, "no data") << label << " " << code;
      }
    }
  }
}

}  // namespace
