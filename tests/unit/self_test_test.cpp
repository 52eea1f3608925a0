#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "shell/self_test.hpp"

using namespace installer;
using installer::shell::SelfTest;
using namespace std::chrono_literals;

namespace {

Json answer() { return {{"kind", "answer"}, {"id", "a-1"}, {"ok", true}, {"value", nullptr}}; }
Json event() { return {{"kind", "event"}, {"event", "close-requested"}, {"payload", nullptr}}; }
Json message() { return {{"kind", "message"}, {"channel", 3}, {"message", {{"answer", 1}}}}; }

}  // namespace

// Messages and events reach the page without a call of its own; only an answer shows the way there
// and back works. The run is ended once.
TEST(SelfTest, PassesOnceOnTheFirstBatchWithAnAnswer) {
  int passes = 0;
  SelfTest test([&] { ++passes; });
  test.delivered({});
  test.delivered({event(), message()});
  EXPECT_EQ(passes, 0);
  test.delivered({message(), answer()});
  EXPECT_EQ(passes, 1);
  test.delivered({answer()});
  EXPECT_EQ(passes, 1);
}

// The clock runs on its own thread, so it fails a run whose main loop never gets to an answer.
TEST(SelfTestDeathTest, FailsWithStatusOneWithoutAnAnswerInTime) {
  EXPECT_EXIT(
      {
        SelfTest test([] {});
        test.start_clock(1s);
        std::this_thread::sleep_for(30s);
        std::exit(0);
      },
      ::testing::ExitedWithCode(1), "");
  EXPECT_EXIT(
      {
        SelfTest test([] {});
        test.start_clock(1s);
        test.delivered({answer()});
        std::this_thread::sleep_for(2s);
        std::exit(7);
      },
      ::testing::ExitedWithCode(7), "");
}
