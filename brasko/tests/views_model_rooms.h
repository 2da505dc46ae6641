// Two furnished rooms for the model drawing's tests, each the current room of its own interface
// object: an office ventilated by mixing (two ceiling swirl diffusers, one cell split, a
// cabinet) and a classroom ventilated by displacement (a wall unit, a table), with their results
// computed so that the devices have their throw bubbles.
#pragma once

#include "bl_test_support.h"

#include "Classes/DBObstacle.h"
#include "Classes/DBProject.h"
#include "Classes/DBRoom.h"
#include "Classes/DBSupDevice.h"
#include "PDraw.h"

namespace viewtest {

inline DB_Room* CurrentRoom(C_BLDll2* bl) { return bl->Project->GetCurrentRoom(); }

// The room's size (m), airflow (l/s) and temperatures (degrees Celsius) as entered.
inline void Describe(DB_Room* room, int principle, double l, double w, double h, double airflow, double roomTemp,
                     double supplyTemp) {
  room->Principle = principle;
  room->Size[0] = l * 1000, room->Size[1] = w * 1000, room->Size[2] = h * 1000;
  room->CO2SteadyGiven = room->CoolingGiven = room->AirflowPerAreaGiven = room->GradientGiven = 0;
  room->AirflowGiven = room->RoomTempGiven = room->SupplyTempGiven = 1;
  room->AirflowEntered = airflow;
  room->RoomTempEntered = roomTemp;
  room->SupplyTempEntered = supplyTemp;
}

// A supply device of the product at (x, y) m turned by angle degrees, at its own height.
inline DB_SupDevice* Device(C_BLDll2* bl, const char* code, double x, double y, int angle) {
  EXPECT_EQ(bl->AddDevice(210, code), 0);
  DB_Room* room = CurrentRoom(bl);
  DB_SupDevice* d = room->SupDevices.GetAt(room->SupDevices.size() - 1);
  d->PlanAngle = angle;
  d->PositionX(x);
  d->PositionY(y);
  bl->FitPartToRoom(d);
  return d;
}

// An obstacle of the size (m) standing on the floor with its centre at (x, y) m.
inline DB_Obstacle* Obstacle(C_BLDll2* bl, double x, double y, double sx, double sy, double sz) {
  EXPECT_EQ(bl->AddObstacle(), 0);
  DB_Room* room = CurrentRoom(bl);
  DB_Obstacle* o = room->Obstacles.GetAt(room->Obstacles.size() - 1);
  o->DimensionX(sx);
  o->DimensionY(sy);
  o->DimensionZ(sz);
  o->PositionX(x);
  o->PositionY(y);
  o->PositionZ(sz / 2);
  return o;
}

// 8 x 5 x 3 m office, split once along x, 120 l/s at 22/16 degrees, bubbles to 0.3 m/s: a swirl
// diffuser in each half under the ceiling and a cabinet in a corner. The first diffuser is the
// current part.
inline void MixingOffice(C_BLDll2* bl) {
  DB_Room* room = CurrentRoom(bl);
  Describe(room, PRINCIPLE_MIXING, 8, 5, 3, 120, 22, 16);
  room->BubbleEndVelocity = 0.3;
  room->SplitX = 1;
  room->SplitY = 0;
  DB_SupDevice* first = Device(bl, "TSD-400", 2, 2.5, 0);
  Device(bl, "TSD-400", 6, 2.5, 0);
  Obstacle(bl, 7.4, 4.5, 1.0, 0.6, 2.0);
  room->SetCurrentPart(first);
  room->UpdateResults();
}

// 7 x 6 x 3.2 m classroom, 100 l/s at 23/19 degrees with a gradient of 1 K/m, bubbles to
// 0.25 m/s: a displacement unit at the south wall blowing into the room and a teacher's table.
inline void DisplacementClassroom(C_BLDll2* bl) {
  DB_Room* room = CurrentRoom(bl);
  Describe(room, PRINCIPLE_DISPLACEMENT, 7, 6, 3.2, 100, 23, 19);
  room->GradientGiven = 1;
  room->GradientEntered = 1;
  room->BubbleEndVelocity = 0.25;
  room->SplitX = room->SplitY = 0;
  Device(bl, "TDL-315", 3.5, 0.3, 270);
  Obstacle(bl, 3.5, 4.8, 1.6, 0.8, 0.75);
  room->SetCurrentPart(nullptr);
  room->UpdateResults();
}

}  // namespace viewtest
