#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <utility>
#include <vector>

#include "bridge/task_runtime.hpp"
#include "support/thread_stack.hpp"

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

// Every worker, also one started later for a busy runtime, is prepared before its first task (the
// crash hook's signal stack) and has the host's stack size, not the system's default for threads
// (512 KiB on macOS).
TEST(TaskRuntime, WorkersArePreparedAndHaveTheHostsStackSize) {
  thread_local bool prepared = false;
  std::mutex mutex;
  std::condition_variable changed;
  std::vector<std::pair<bool, std::size_t>> seen;  // prepared, stack size, per task
  bool released = false;
  constexpr std::size_t kTasks = 3;
  {
    TaskRuntime runtime([] { prepared = true; }, 1);
    for (std::size_t i = 0; i < kTasks; ++i) {
      runtime.spawn([&] {
        const std::size_t stack = installer::testing::current_thread_stack_size();
        std::unique_lock lock(mutex);
        seen.emplace_back(prepared, stack);
        changed.notify_all();
        // Held until all have started, so each task has a worker of its own.
        changed.wait_for(lock, std::chrono::seconds(10), [&] { return released; });
      });
    }
    std::unique_lock lock(mutex);
    ASSERT_TRUE(changed.wait_for(lock, std::chrono::seconds(10), [&] { return seen.size() == kTasks; }));
    released = true;
    changed.notify_all();
  }
  for (const auto& [was_prepared, stack] : seen) {
    EXPECT_TRUE(was_prepared);
    EXPECT_EQ(stack, kThreadStackSize);
  }
}
