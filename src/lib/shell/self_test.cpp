/*
 * Sets a detached timer thread against the first answer the page takes; the two meet only in one
 * shared atomic flag.
 */
#include "shell/self_test.hpp"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "core/diagnostic.hpp"

namespace installer::shell {

void SelfTest::start_clock(std::chrono::seconds limit) {
  // Copies the shared pointer, not `this`, since the detached thread may outlive the object.
  std::thread([limit, passed = passed_] {
    std::this_thread::sleep_for(limit);
    if (passed->load()) return;
    print_diagnostic("self-test failed: no answer reached the page within " + std::to_string(limit.count()) + " s");
    std::fflush(nullptr);
    std::_Exit(EXIT_FAILURE);
  }).detach();
}

void SelfTest::delivered(bool batch_has_answer) {
  if (passed_->load() || !batch_has_answer) return;
  passed_->store(true);
  print_diagnostic("self-test passed: the page took an answer");
  pass_();
}

}  // namespace installer::shell
