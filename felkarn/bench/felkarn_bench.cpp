// The web link under load: simulated users of our host on a pool of threads (16 threads and 1000
// users unless given: --threads N --users M), each a whole session of its own, printed as users
// and calls per second and each kind of call's latency (p50, p99); beside it what one request's
// allocation and release (an interface object made and disposed of) costs on its own, and the
// users per second of one thread, so that the scaling shows.
#include "felkarn_host.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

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

std::vector<felkarnhost::UserPlan> Plans(const std::string& folder, int users) {
  std::vector<felkarnhost::UserPlan> plans(static_cast<size_t>(users));
  for (int i = 0; i < users; i++) {
    felkarnhost::UserPlan& plan = plans[static_cast<size_t>(i)];
    plan.index = i;
    plan.folder = folder + "/user" + std::to_string(i);
    std::filesystem::create_directories(plan.folder);
    plan.sampleProject = FELKARN_SAMPLE;
  }
  return plans;
}

struct Run {
  double wall = 0;
  int users = 0, failed = 0;
  long calls = 0;
  std::vector<double> kinds[felkarnhost::kCallKinds];
};

Run RunLoad(const felkarnhost::Api& api, const std::string& folder, int threads, int users) {
  const auto plans = Plans(folder, users);
  Run run;
  const auto start = Clock::now();
  const auto results = felkarnhost::RunUsers(api, plans, threads);
  run.wall = Seconds(start);
  run.users = users;
  for (const auto& result : results) {
    if (!result.ok && run.failed++ == 0)
      fprintf(stderr, "a user failed: %s\n", result.failure.c_str());
    run.calls += result.calls;
    for (int k = 0; k < felkarnhost::kCallKinds; k++)
      run.kinds[k].insert(run.kinds[k].end(), result.seconds[k].begin(), result.seconds[k].end());
  }
  return run;
}

int Option(int argc, char** argv, const char* name, int fallback) {
  for (int i = 1; i + 1 < argc; i++)
    if (strcmp(argv[i], name) == 0)
      return std::max(1, atoi(argv[i + 1]));
  return fallback;
}

}  // namespace

int main(int argc, char** argv) {
  const int threads = Option(argc, argv, "--threads", 16);
  const int users = Option(argc, argv, "--users", 1000);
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

  // One request made and released on its own, with a settings file of its own.
  const std::string settings = folder + "/idle.dat";
  api.lnkReleaseRequest(api.lnkAllocateRequest(settings.c_str(), "", ""));
  std::vector<double> idle;
  for (int i = 0; i < 40; i++) {
    const auto start = Clock::now();
    api.lnkReleaseRequest(api.lnkAllocateRequest(settings.c_str(), "", ""));
    idle.push_back(Seconds(start));
  }

  const Run one = RunLoad(api, folder + "/one", 1, std::min(users, 32));
  const Run load = RunLoad(api, folder + "/load", threads, users);
  std::filesystem::remove_all(folder);

  printf("web link: %d users on %d threads, each a whole session (%ld calls in all, %d failed)\n", load.users,
         threads, load.calls, load.failed);
  printf("  %-30s %8.1f users/s  %9.0f calls/s  (%.1f s)\n", "on the pool", load.users / load.wall,
         static_cast<double>(load.calls) / load.wall, load.wall);
  printf("  %-30s %8.1f users/s  %9.0f calls/s\n", "one thread", one.users / one.wall,
         static_cast<double>(one.calls) / one.wall);
  printf("  %-30s p50 %8.2f ms  p99 %8.2f ms  (allocate + release alone)\n", "interface object made and gone",
         1e3 * Percentile(idle, 0.5), 1e3 * Percentile(idle, 0.99));
  printf("  latency by kind of call on the pool, and alone:\n");
  for (int k = 0; k < felkarnhost::kCallKinds; k++)
    printf("    %-16s %7zu calls  p50 %9.3f ms  p99 %9.3f ms   alone p50 %9.3f ms\n", felkarnhost::kCallKindNames[k],
           load.kinds[k].size(), 1e3 * Percentile(load.kinds[k], 0.5), 1e3 * Percentile(load.kinds[k], 0.99),
           1e3 * Percentile(one.kinds[k], 0.5));
  return load.failed == 0 ? 0 : 1;
}
