// The web link under load: simulated users of our host on a pool of threads, in three kinds of
// session (a whole run with its PDF printout, the same run without the printout, and a read-only
// page request), each on 1, 2, 4, 8 and 16 threads as far as the machine has cores. For each it
// prints users and calls per second, the gain over one thread, the syncs of the disk each session
// asked for, and each kind of call's latency (p50, p99) on one thread and on the most threads.
//   felkarn_bench [--threads N] [--users M]   (at most N threads; M times the sessions per thread)
#include "felkarn_host.h"

#include <dlfcn.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace {

// Every sync of a file or folder the process asks for, whichever library asks: the program
// exports its own fsync and fdatasync (they stand before the C library's in the lookup order), and
// these count and hand on.
std::atomic<long> syncs{0};

template <class Function>
Function Next(const char* name) {
  return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" __attribute__((visibility("default"))) int fsync(int fd) {
  static const auto next = Next<int (*)(int)>("fsync");
  syncs++;
  return next(fd);
}

extern "C" __attribute__((visibility("default"))) int fdatasync(int fd) {
  static const auto next = Next<int (*)(int)>("fdatasync");
  syncs++;
  return next(fd);
}

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point since) { return std::chrono::duration<double>(Clock::now() - since).count(); }

double Percentile(std::vector<double> values, double p) {
  if (values.empty())
    return 0;
  std::sort(values.begin(), values.end());
  const size_t at = std::min(values.size() - 1, static_cast<size_t>(p * static_cast<double>(values.size())));
  return values[at];
}

struct Kind {
  const char* name;
  bool draw, print;
  felkarnhost::SessionFunction session;
  int perThread;  // sessions per thread of a run, scaled by --users
};

// The users' folders, each with its copy of the sample project for the page requests.
std::vector<felkarnhost::UserPlan> Plans(const std::string& folder, int users, const Kind& kind) {
  std::vector<felkarnhost::UserPlan> plans(static_cast<size_t>(users));
  for (int i = 0; i < users; i++) {
    felkarnhost::UserPlan& plan = plans[static_cast<size_t>(i)];
    plan.index = i;
    plan.folder = folder + "/user" + std::to_string(i);
    plan.sampleProject = FELKARN_SAMPLE;
    plan.draw = kind.draw;
    plan.print = kind.print;
    std::filesystem::create_directories(plan.folder);
    std::filesystem::copy_file(plan.sampleProject, felkarnhost::UserFiles::Project(plan),
                               std::filesystem::copy_options::overwrite_existing);
  }
  return plans;
}

struct Run {
  int threads = 0;
  double wall = 0;
  int users = 0, failed = 0;
  long calls = 0, syncs = 0;
  std::vector<double> kinds[felkarnhost::kCallKinds];
};

Run RunLoad(const felkarnhost::Api& api, const std::string& folder, int threads, int users, const Kind& kind) {
  const auto plans = Plans(folder, users, kind);
  Run run;
  run.threads = threads;
  const long syncsBefore = syncs.load();
  const auto start = Clock::now();
  const auto results = felkarnhost::RunUsers(api, plans, threads, kind.session);
  run.wall = Seconds(start);
  run.syncs = syncs.load() - syncsBefore;
  run.users = users;
  for (const auto& result : results) {
    if (!result.ok && run.failed++ == 0)
      fprintf(stderr, "a session failed: %s\n", result.failure.c_str());
    run.calls += result.calls;
    for (int k = 0; k < felkarnhost::kCallKinds; k++)
      run.kinds[k].insert(run.kinds[k].end(), result.seconds[k].begin(), result.seconds[k].end());
  }
  std::filesystem::remove_all(folder);
  return run;
}

int Option(int argc, char** argv, const char* name, int fallback) {
  for (int i = 1; i + 1 < argc; i++)
    if (strcmp(argv[i], name) == 0)
      return std::max(1, atoi(argv[i + 1]));
  return fallback;
}

// 1, 2, 4, 8, 16 up to the most threads, and the most itself when it is none of them.
std::vector<int> ThreadCounts(int most) {
  std::vector<int> counts;
  for (int n = 1; n <= most && n <= 16; n *= 2)
    counts.push_back(n);
  if (counts.back() != std::min(most, 16))
    counts.push_back(std::min(most, 16));
  return counts;
}

void Print(const Kind& kind, const std::vector<Run>& runs) {
  const Run& one = runs.front();
  const Run& most = runs.back();
  printf("%s:\n", kind.name);
  for (const Run& run : runs) {
    const double users = run.users / run.wall;
    printf("  %2d threads  %8.1f users/s  %9.0f calls/s  x%5.2f  %6.2f syncs per session  (%d in %.1f s%s)\n",
           run.threads, users, static_cast<double>(run.calls) / run.wall, users / (one.users / one.wall),
           static_cast<double>(run.syncs) / run.users, run.users, run.wall, run.failed ? ", some failed" : "");
  }
  printf("  latency by kind of call      1 thread: p50       p99   %2d threads: p50       p99\n", most.threads);
  for (int k = 0; k < felkarnhost::kCallKinds; k++) {
    if (most.kinds[k].empty())
      continue;
    printf("    %-16s %9zu   %9.3f ms %9.3f ms   %9.3f ms %9.3f ms\n", felkarnhost::kCallKindNames[k],
           most.kinds[k].size(), 1e3 * Percentile(one.kinds[k], 0.5), 1e3 * Percentile(one.kinds[k], 0.99),
           1e3 * Percentile(most.kinds[k], 0.5), 1e3 * Percentile(most.kinds[k], 0.99));
  }
}

}  // namespace

int main(int argc, char** argv) {
  const int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  const int most = Option(argc, argv, "--threads", cores);
  const int scale = Option(argc, argv, "--users", 1);
  felkarnhost::Library library(FELKARN_LIBRARY);
  if (!library.ok()) {
    fprintf(stderr, "%s\n", library.error().c_str());
    return 1;
  }
  const felkarnhost::Api& api = library.api();
  char pattern[] = "/tmp/felkarn-bench-XXXXXX";
  if (!mkdtemp(pattern)) {
    perror("mkdtemp");
    return 1;
  }
  const std::string folder = pattern;
  // The first request opens what every later one shares; it is not timed.
  api.lnkReleaseRequest(api.lnkAllocateRequest((folder + "/first.dat").c_str(), "", ""));

  const Kind kinds[] = {
      {"whole runs with a printout", true, true, felkarnhost::RunUser, 8},
      {"whole runs without a printout", true, false, felkarnhost::RunUser, 16},
      {"page requests (allocate, load, three pages read, release)", false, false, felkarnhost::RunPageRequest, 80},
  };
  printf("web link on %d cores: users (sessions) and calls per second, the gain over one thread\n", cores);
  int failed = 0;
  for (const Kind& kind : kinds) {
    std::vector<Run> runs;
    for (int threads : ThreadCounts(most)) {
      const int users = std::max(2 * kind.perThread, kind.perThread * scale * threads);
      runs.push_back(RunLoad(api, folder + "/run", threads, users, kind));
      failed += runs.back().failed;
    }
    Print(kind, runs);
  }
  std::filesystem::remove_all(folder);
  return failed == 0 ? 0 : 1;
}
