// What the room model costs a designer: the automatic device selection over the whole catalogue
// in rooms from a small office to a large hall, and the results of a 100-room project (airflow,
// heat and CO2, the loudest point, the occupied-zone velocity and the plan's throw bubbles of
// every room). One interface object over the shipped databases, one core.
#include "bench_instance.h"

#include "Bl/BLDll.h"
#include "Classes/DBProject.h"
#include "Classes/DBRoom.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include <unistd.h>

namespace {

// An interface object with its first project, made once for the run (its settings in a file of
// a fresh temporary folder).
C_BLDll* Instance() {
  static C_BLDll* bl = benchsupport::MakeInstance(benchsupport::MakeFolder("modelbench"));
  return bl;
}

struct Hall {
  double length, width, height, airflow;  // m, l/s
  int32_t positionGroup, throwType;       // the device criteria
};

// Ceiling four-way devices, as in the selection tests.
const Hall kHalls[] = {{3, 3, 2.7, 30, 11000000, 1500},
                       {12, 4, 2.7, 96, 11000000, 1500},
                       {20, 10, 3, 400, 11000000, 1500},
                       {40, 20, 4, 1600, 11000000, 1500}};

// A new room of the project, made current, of the hall's size, airflow and device criteria.
DB_Room* RoomOf(C_BLDll* bl, const Hall& hall) {
  DB_Room* room = bl->Project->AddRoom();
  if (room == nullptr || bl->Project->SetCurrentRoom(room) != 0)
    std::abort();
  room->Size[0] = hall.length * 1000;
  room->Size[1] = hall.width * 1000;
  room->Size[2] = hall.height * 1000;
  room->SetDefaults(ROOM_DEFAULTS_AIRFLOW);
  room->SetDefaults(ROOM_DEFAULTS_PERSONS);
  room->AirflowGiven = 1;
  room->AirflowEntered = hall.airflow;
  room->PositionGroup = hall.positionGroup;
  room->ThrowType = hall.throwType;
  room->SupplyDamperMode = 1;
  return room;
}

void BM_AutomaticSelection(benchmark::State& state) {
  const Hall& hall = kHalls[state.range(0)];
  C_BLDll* bl = Instance();
  bl->NewProject();
  DB_Room* room = RoomOf(bl, hall);
  for (auto _ : state) {
    if (room->AutomaticDeviceSelection() != 0) {
      state.SkipWithError("the selection failed");
      return;
    }
  }
  state.counters["rows"] = room->Alternatives.Count();
  state.counters["accepted"] = room->AcceptedAlternatives;
  state.SetLabel(std::to_string(static_cast<int>(hall.length)) + " x " + std::to_string(static_cast<int>(hall.width)) +
                 " m");
}

// A project of 100 rooms, a quarter of each hall kind, each with the devices of its most even
// accepted selection placed on the room's grid.
void MakeProject(C_BLDll* bl) {
  bl->NewProject();
  for (int i = 0; i < 100; ++i) {
    DB_Room* room = RoomOf(bl, kHalls[i % 4]);
    if (room->AutomaticDeviceSelection() != 0 || room->AcceptedAlternatives < 1)
      std::abort();
    int pick = 0;
    for (int r = 1; r < room->AcceptedAlternatives; ++r)
      if (room->Alternatives[r].DeviceCount > room->Alternatives[pick].DeviceCount)
        pick = r;
    char code[51] = {};
    std::memcpy(code, room->Alternatives[pick].ProductCode, 50);
    if (room->PlaceSupplyDevices(code, room->Alternatives[pick].DeviceCount, nullptr) != 0)
      std::abort();
  }
}

void BM_ProjectResults(benchmark::State& state) {
  C_BLDll* bl = Instance();
  MakeProject(bl);
  const int rooms = bl->Project->Rooms.size();
  int devices = 0;
  for (int i = 0; i < rooms; ++i)
    devices += bl->Project->Rooms.GetAt(i)->SupDevices.size();
  for (auto _ : state) {
    double sum = 0;
    for (int i = 0; i < rooms; ++i) {
      DB_Room* room = bl->Project->Rooms.GetAt(i);
      room->UpdateResults();
      sum += room->GetMaxSoundLevel(1, 1);
      sum += room->GetMaxOccupiedZoneVelocity(false);
      room->MakeAllBubbles(5, 0.2);
    }
    benchmark::DoNotOptimize(sum);
  }
  state.counters["rooms"] = rooms;
  state.counters["devices"] = devices;
}

BENCHMARK(BM_AutomaticSelection)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProjectResults)->Unit(benchmark::kMillisecond);

}  // namespace
