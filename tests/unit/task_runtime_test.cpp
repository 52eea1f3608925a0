#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>

#include "bridge/task_runtime.hpp"

using namespace installer;

// Background calls that hang (a request to a server that never answers) must not keep later calls,
// such as the installation's download, from starting: every task starts while the others still run.
TEST(TaskRuntime, ATaskNeverWaitsForBusyWorkers) {
  constexpr int kTasks = 7;
  std::mutex mutex;
  std::condition_variable changed;
  int started = 0;
  bool released = false;
  {
    TaskRuntime runtime(2);
    for (int i = 0; i < kTasks; ++i) {
      runtime.spawn([&] {
        std::unique_lock lock(mutex);
        ++started;
        changed.notify_all();
        changed.wait_for(lock, std::chrono::seconds(10), [&] { return released; });
      });
    }
    std::unique_lock lock(mutex);
    EXPECT_TRUE(changed.wait_for(lock, std::chrono::seconds(10), [&] { return started == kTasks; }))
        << started << " of " << kTasks << " tasks started";
    released = true;
    changed.notify_all();
  }  // the runtime joins its workers here
}
