/*
 * Tasks start in queue order on a pool that grows on demand: spawn reserves a worker by lowering
 * idle_, and work returns the reservation after the task.
 */
#include "bridge/task_runtime.hpp"

namespace installer {

TaskRuntime::TaskRuntime(unsigned workers) : TaskRuntime(nullptr, workers) {}

TaskRuntime::TaskRuntime(std::function<void()> prepare_worker, unsigned workers)
    : prepare_worker_(std::move(prepare_worker)) {
  std::lock_guard lock(mutex_);
  for (unsigned i = 0; i < workers; ++i) start_worker();
}

void TaskRuntime::start_worker() {
  threads_.emplace_back([this] { work(); });
  ++idle_;
}

TaskRuntime::~TaskRuntime() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  ready_.notify_all();
  for (auto& thread : threads_) thread.join();
}

void TaskRuntime::spawn(std::function<void()> task) {
  {
    std::lock_guard lock(mutex_);
    // With four workers, a fifth unfinished task finds idle_ at 0 and starts a thread, so the
    // decrement below cannot wrap.
    if (idle_ == 0) start_worker();
    --idle_;
    tasks_.push_back(std::move(task));
  }
  ready_.notify_one();
}

void TaskRuntime::work() {
  if (prepare_worker_) prepare_worker_();
  for (;;) {
    std::function<void()> task;
    {
      std::unique_lock lock(mutex_);
      ready_.wait(lock, [this] { return stopping_ || !tasks_.empty(); });
      // The queue is empty here only when stopping, so tasks already queued still run before the
      // join.
      if (tasks_.empty()) return;
      task = std::move(tasks_.front());
      tasks_.pop_front();
    }
    task();
    std::lock_guard lock(mutex_);
    ++idle_;
  }
}

}  // namespace installer
