// The host's worker threads: a fixed pool taking jobs from one queue, as a web server's request
// threads take the requests of its users.
#include "felkarn_host.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace felkarnhost {

// Submit queues jobs in order under one lock, workers take them from the front and run them with
// the lock released, and Wait sleeps until the queue is empty and no job is running. Workers and
// waiters share one condition variable, so it is signalled with notify_all and each sleeper
// rechecks its own condition.
struct WorkerPool::State {
  std::mutex lock;
  std::condition_variable changed;
  std::deque<std::function<void()>> jobs;
  int running = 0;
  bool stopping = false;
  std::vector<std::thread> threads;

  void Work() {
    std::unique_lock<std::mutex> guard(lock);
    for (;;) {
      changed.wait(guard, [this] { return stopping || !jobs.empty(); });
      // Tests the queue, not stopping, so jobs still queued at destruction run before the workers
      // leave.
      if (jobs.empty())
        return;
      std::function<void()> job = std::move(jobs.front());
      jobs.pop_front();
      // Counted before the lock is dropped, so Wait cannot miss a job already taken.
      running++;
      guard.unlock();
      job();
      guard.lock();
      running--;
      changed.notify_all();
    }
  }
};

WorkerPool::WorkerPool(int threads) : state_(new State) {
  for (int i = 0; i < threads; i++)
    state_->threads.emplace_back([this] { state_->Work(); });
}

WorkerPool::~WorkerPool() {
  {
    std::lock_guard<std::mutex> guard(state_->lock);
    state_->stopping = true;
  }
  state_->changed.notify_all();
  for (std::thread& t : state_->threads)
    t.join();
  delete state_;
}

void WorkerPool::Submit(std::function<void()> job) {
  {
    std::lock_guard<std::mutex> guard(state_->lock);
    state_->jobs.push_back(std::move(job));
  }
  state_->changed.notify_all();
}

void WorkerPool::Wait() {
  std::unique_lock<std::mutex> guard(state_->lock);
  state_->changed.wait(guard, [this] { return state_->jobs.empty() && state_->running == 0; });
}

std::vector<UserResult> RunUsers(const Api& api, const std::vector<UserPlan>& plans, int threads, SessionFunction session) {
  std::vector<UserResult> results(plans.size());
  WorkerPool pool(threads);
  // Each job writes only its own element of a vector that keeps its size, so the results need no
  // lock.
  for (size_t i = 0; i < plans.size(); i++)
    pool.Submit([&api, &plans, &results, i, session] { results[i] = session(api, plans[i]); });
  pool.Wait();
  return results;
}

}  // namespace felkarnhost
