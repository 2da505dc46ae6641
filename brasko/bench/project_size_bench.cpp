// What a large project costs a designer: a project of 10, 100 and 998 rooms with 10 supply devices
// a room built through the interface (new project, add room, add device), saved to a file and
// opened again. Reported per run and per room, so that costs growing faster than the project
// show as a rising ms/room; one interface object over the shipped databases, one core.
#include "bench_instance.h"

#include "Bl/BLDll.h"
#include "PProj/PProj.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int kDevicesPerRoom = 10;

const std::string& Folder() {
  static const std::string folder = benchsupport::MakeFolder("projectbench");
  return folder;
}

C_BLDll* Instance() {
  static C_BLDll* bl = benchsupport::MakeInstance(Folder());
  return bl;
}

// A new project of that many rooms (its first room included), each with its devices.
void Build(C_BLDll* bl, int rooms) {
  if (bl->NewProject() != 0)
    std::abort();
  for (int r = 0; r < rooms; ++r) {
    if (r > 0 && bl->AddRoom() != 0)
      std::abort();
    for (int d = 0; d < kDevicesPerRoom; ++d)
      if (bl->AddDevice(210, "TSD-400") != 0)
        std::abort();
  }
}

// The project file of that many rooms, built and saved once for the run.
std::string Saved(C_BLDll* bl, int rooms) {
  const std::string path = Folder() + "/rooms" + std::to_string(rooms) + ".zwp";
  struct stat info;
  if (stat(path.c_str(), &info) != 0) {
    Build(bl, rooms);
    if (bl->SaveProject(path.c_str()) != 0)
      std::abort();
  }
  return path;
}

double FileMegabytes(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0 ? static_cast<double>(info.st_size) / 1e6 : 0;
}

using Clock = std::chrono::steady_clock;

double Milliseconds(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// The mean time of a step per room, from the steps' total.
void PerRoom(benchmark::State& state, int rooms, Clock::duration total) {
  state.counters["rooms"] = rooms;
  state.counters["ms/room"] = Milliseconds(total) / static_cast<double>(state.iterations()) / rooms;
}

void BM_BuildProject(benchmark::State& state) {
  C_BLDll* bl = Instance();
  const int rooms = static_cast<int>(state.range(0));
  Clock::duration building{};
  for (auto _ : state) {
    const Clock::time_point start = Clock::now();
    Build(bl, rooms);
    building += Clock::now() - start;
    state.PauseTiming();
    bl->CloseProject();
    state.ResumeTiming();
  }
  PerRoom(state, rooms, building);
}

void BM_SaveProject(benchmark::State& state) {
  C_BLDll* bl = Instance();
  const int rooms = static_cast<int>(state.range(0));
  Build(bl, rooms);
  const std::string path = Folder() + "/save" + std::to_string(rooms) + ".zwp";
  Clock::duration saving{};
  for (auto _ : state) {
    const Clock::time_point start = Clock::now();
    if (bl->SaveProject(path.c_str()) != 0)
      state.SkipWithError("the save failed");
    saving += Clock::now() - start;
  }
  bl->CloseProject();
  PerRoom(state, rooms, saving);
  state.counters["MB"] = FileMegabytes(path);
}

// Opening read-only, as the printout and the web link do; closing the project is timed apart.
void BM_OpenProject(benchmark::State& state) {
  C_BLDll* bl = Instance();
  const int rooms = static_cast<int>(state.range(0));
  const std::string path = Saved(bl, rooms);
  bl->CloseProject();
  Clock::duration opening{}, closing{};
  for (auto _ : state) {
    const Clock::time_point start = Clock::now();
    if (bl->LoadProject(path.c_str(), PROJ_MODE_READ) != 0)
      state.SkipWithError("the open failed");
    const Clock::time_point opened = Clock::now();
    opening += opened - start;
    state.PauseTiming();
    bl->CloseProject();
    closing += Clock::now() - opened;
    state.ResumeTiming();
  }
  PerRoom(state, rooms, opening);
  state.counters["MB"] = FileMegabytes(path);
  state.counters["close_ms"] = Milliseconds(closing) / static_cast<double>(state.iterations());
}

BENCHMARK(BM_BuildProject)->Arg(10)->Arg(100)->Arg(998)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveProject)->Arg(10)->Arg(100)->Arg(998)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenProject)->Arg(10)->Arg(100)->Arg(998)->Unit(benchmark::kMillisecond);

}  // namespace
