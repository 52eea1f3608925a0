#pragma once
// The worker threads for the long commands (download, verification, placement) and the page's HTTP
// requests. A task never waits for a free worker: a request that hangs on an unresponsive server
// (telemetry has no time-out) must not hold back the installation's own work, so when every worker
// is busy a new one is started. Workers stay for later tasks.
// Workers have the stack size of SizedStackThread on every platform.

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <vector>

#include "core/sized_stack_thread.hpp"

namespace installer {

class TaskRuntime {
 public:
  // Starts `workers` idle workers at once; more come when tasks outnumber them.
  explicit TaskRuntime(unsigned workers = 4);
  // The same, with `prepare_worker` run first on each worker (the crash hook's per-thread setup).
  explicit TaskRuntime(std::function<void()> prepare_worker, unsigned workers = 4);
  ~TaskRuntime();
  TaskRuntime(const TaskRuntime&) = delete;
  TaskRuntime& operator=(const TaskRuntime&) = delete;

  void spawn(std::function<void()> task);

 private:
  void work();
  void start_worker();  // with mutex_ held

  const std::function<void()> prepare_worker_;
  std::mutex mutex_;
  std::condition_variable ready_;
  std::deque<std::function<void()>> tasks_;
  bool stopping_ = false;
  std::size_t idle_ = 0;  // workers waiting for a task, less the tasks already queued for them
  std::vector<SizedStackThread> threads_;
};

}  // namespace installer
