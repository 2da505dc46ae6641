// What the web link pays on every request: an interface object created over the shipped
// databases, given its first project (Init) and disposed, on one core. Reported as instances per
// second of wall time, with the mean time of each of the three steps; the settings are kept in a file, as the
// web server passes one, and once in the registry, as the desktop program keeps them.
#include "Bl/BLDll.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <unistd.h>

namespace {

// A settings file in a fresh temporary folder, removed at the end of the run.
std::string SettingsFile() {
  static const std::string path = [] {
    const char* tmp = std::getenv("TMPDIR");
    std::string folder = std::string(tmp && *tmp ? tmp : "/tmp") + "/blbenchXXXXXX";
    if (!mkdtemp(&folder[0]))
      std::abort();
    return folder + "/settings.bin";
  }();
  return path;
}

void Lifecycle(benchmark::State& state, const char* settings) {
  using Clock = std::chrono::steady_clock;
  Clock::duration steps[3] = {};  // Create, Init, Dispose
  for (auto _ : state) {
    const Clock::time_point start = Clock::now();
    C_BLDll* bl = C_BLDll::Create(BL_MODE_WEB, settings);
    if (bl == nullptr) {
      state.SkipWithError("Create gave no instance");
      return;
    }
    const Clock::time_point created = Clock::now();
    bl->Init();
    const Clock::time_point initialised = Clock::now();
    C_BLDll::Dispose(bl);
    steps[0] += created - start;
    steps[1] += initialised - created;
    steps[2] += Clock::now() - initialised;
  }
  state.counters["instances/s"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                                     benchmark::Counter::kIsRate);
  const char* names[3] = {"Create_ms", "Init_ms", "Dispose_ms"};
  for (int i = 0; i < 3; ++i)
    state.counters[names[i]] =
        std::chrono::duration<double, std::milli>(steps[i]).count() / static_cast<double>(state.iterations());
}

void BM_CreateInitDispose_SettingsFile(benchmark::State& state) { Lifecycle(state, SettingsFile().c_str()); }
void BM_CreateInitDispose_Registry(benchmark::State& state) { Lifecycle(state, ""); }

BENCHMARK(BM_CreateInitDispose_SettingsFile)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseRealTime();
BENCHMARK(BM_CreateInitDispose_Registry)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
