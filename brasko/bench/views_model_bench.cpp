// What a room view costs the web link and the printout: a furnished office (two swirl diffusers
// with their throw bubbles, a cabinet) drawn through the interface into a PNG memory stream, in
// plan, in section and in 3D, at a screen's and at a printout's picture size. One interface object
// over the shipped databases, one core.
#include "Bl/BLDll.h"
#include "Classes/DBObstacle.h"
#include "Classes/DBProject.h"
#include "Classes/DBRoom.h"
#include "Classes/DBSupDevice.h"
#include "PDraw.h"
#include "PLib/StorageIO.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include <unistd.h>

namespace {

// The office of the picture tests: 8 x 5 x 3 m, 200 l/s at 22/16 degrees, split once along x.
C_BLDll* Office() {
  static C_BLDll* bl = [] {
    const char* tmp = std::getenv("TMPDIR");
    std::string folder = std::string(tmp && *tmp ? tmp : "/tmp") + "/viewbenchXXXXXX";
    if (!mkdtemp(&folder[0])) std::abort();
    C_BLDll* made = C_BLDll::Create(BL_MODE_WEB, (folder + "/settings.bin").c_str());
    if (made == nullptr || made->Init() != 0) std::abort();
    DB_Room* room = made->Project->GetCurrentRoom();
    room->Principle = PRINCIPLE_MIXING;
    room->Size[0] = 8000, room->Size[1] = 5000, room->Size[2] = 3000;
    room->SplitX = 1;
    room->AirflowGiven = room->RoomTempGiven = room->SupplyTempGiven = 1;
    room->AirflowEntered = 200;
    room->RoomTempEntered = 22;
    room->SupplyTempEntered = 16;
    for (double x : {2.0, 6.0}) {
      if (made->AddDevice(210, "TSD-400") != 0) std::abort();
      DB_SupDevice* d = room->SupDevices.GetAt(room->SupDevices.size() - 1);
      d->PositionX(x);
      d->PositionY(2.5);
    }
    if (made->AddObstacle() != 0) std::abort();
    DB_Obstacle* o = room->Obstacles.GetAt(0);
    o->DimensionX(1.0), o->DimensionY(0.6), o->DimensionZ(2.0);
    o->PositionX(7.4), o->PositionY(4.5), o->PositionZ(1.0);
    room->UpdateResults();
    return made;
  }();
  return bl;
}

// Arguments: view code, picture width (the height is 5/8 of it).
void BM_RoomViewToPng(benchmark::State& state) {
  C_BLDll* bl = Office();
  const int view = static_cast<int>(state.range(0));
  RECT rect{0, 0, static_cast<LONG>(state.range(1)), static_cast<LONG>(state.range(1) * 5 / 8)};
  size_t bytes = 0;
  for (auto _ : state) {
    std::unique_ptr<StorageIO> png(StorageIO::Get(STORAGE_IO_MEMORY));
    png->Open("view.png", STORAGE_IO_WRITE);
    if (bl->DrawModel(nullptr, nullptr, nullptr, png.get(), &rect, 0, view, DR_HDC, DR_COLORS_STANDARD) <= 0)
      state.SkipWithError("no picture");
    bytes = static_cast<size_t>(png->Size());
  }
  state.counters["png_bytes"] = static_cast<double>(bytes);
}

BENCHMARK(BM_RoomViewToPng)
    ->ArgsProduct({{5, 4, 7}, {640, 1600}})
    ->ArgNames({"view", "width"})
    ->Unit(benchmark::kMillisecond);

}  // namespace
