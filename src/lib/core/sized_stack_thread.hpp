#pragma once
// A thread whose stack size the host chooses instead of the system: macOS gives secondary threads
// 512 KiB, Linux as much as the main thread. The host's threads get what the main thread has on both,
// so code that runs on either (the commands, libcurl, JSON documents) has the same room everywhere.

#include <pthread.h>

#include <cstddef>
#include <functional>

namespace installer {

inline constexpr std::size_t kThreadStackSize = 8 * 1024 * 1024;

class SizedStackThread {
 public:
  // Starts `body`; throws std::system_error when the system cannot make the thread. An exception
  // leaving `body` ends the process, as with std::thread.
  explicit SizedStackThread(std::function<void()> body);
  // Joins a thread that was neither joined nor detached.
  ~SizedStackThread();
  SizedStackThread(SizedStackThread&& other) noexcept;
  SizedStackThread& operator=(SizedStackThread&&) = delete;
  SizedStackThread(const SizedStackThread&) = delete;
  SizedStackThread& operator=(const SizedStackThread&) = delete;

  void join();
  void detach();

 private:
  pthread_t thread_{};
  bool joinable_ = false;
};

}  // namespace installer
