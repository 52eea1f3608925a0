#pragma once
// "--self-test": the installer shows that its window works end to end, then ends. The page loads,
// calls the host and takes the answer; the run then ends with status 0. Without an answer within the
// time limit the process exits with status 1. For checks on machines where no test can drive the
// window (a macOS CI runner); usable anywhere.

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>

namespace installer::shell {

// How long the page has for its first answer: a cold start of the web view on a slow machine takes
// seconds, not a minute.
inline constexpr std::chrono::seconds kSelfTestLimit{60};

class SelfTest {
 public:
  // `pass` ends the run (the event loop) once the test has passed; it is called on the main thread.
  explicit SelfTest(std::function<void()> pass) : pass_(std::move(pass)) {}

  // Exits with status 1 unless the test has passed within `limit`. The clock runs on a thread of its
  // own, so an event loop that hangs fails the test too.
  void start_clock(std::chrono::seconds limit);

  // Each batch the page took without failure; the first that holds an answer passes the test.
  void delivered(bool batch_has_answer);

 private:
  std::function<void()> pass_;
  std::shared_ptr<std::atomic<bool>> passed_ = std::make_shared<std::atomic<bool>>(false);
};

}  // namespace installer::shell
