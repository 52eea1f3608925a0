#pragma once
// The worker threads for the long commands (download, verification, placement) and the page's HTTP
// requests. A task never waits for a free worker: a request that hangs on an unresponsive server
// (telemetry has no time-out) must not hold back the installation's own work, so when every worker
// is busy a new one is started. Workers stay for later tasks.

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace installer {

class TaskRuntime {
 public:
  // Starts `workers` idle workers at once; more come when tasks outnumber them.
  explicit TaskRuntime(unsigned workers = 4);
  ~TaskRuntime();
  TaskRuntime(const TaskRuntime&) = delete;
  TaskRuntime& operator=(const TaskRuntime&) = delete;

  void spawn(std::function<void()> task);

 private:
  void work();
  void start_worker();  // with mutex_ held

  std::mutex mutex_;
  std::condition_variable ready_;
  std::deque<std::function<void()>> tasks_;
  bool stopping_ = false;
  std::size_t idle_ = 0;  // workers waiting for a task, less the tasks already queued for them
  std::vector<std::thread> threads_;
};

}  // namespace installer
