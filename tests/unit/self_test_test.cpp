#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "bridge/outbox.hpp"
#include "shell/self_test.hpp"

using namespace installer;
using installer::shell::SelfTest;
using namespace std::chrono_literals;

// Messages and events reach the page without a call of its own; only an answer shows the way there
// and back works. The run is ended once.
TEST(SelfTest, PassesOnceOnTheFirstBatchWithAnAnswer) {
  int passes = 0;
  SelfTest test([&] { ++passes; });
  Outbox outbox;
  const auto deliver = [&] { test.delivered(outbox.drain_batch().has_answer); };
  deliver();
  outbox.event("close-requested", nullptr);
  outbox.message(outbox.epoch(), 3, Json{{"answer", 1}});
  deliver();
  EXPECT_EQ(passes, 0);
  outbox.message(outbox.epoch(), 3, Json{{"answer", 1}});
  outbox.answer(outbox.epoch(), "a-1", Json(nullptr));
  deliver();
  EXPECT_EQ(passes, 1);
  outbox.answer(outbox.epoch(), "a-2", Json(nullptr));
  deliver();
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
        test.delivered(true);
        std::this_thread::sleep_for(2s);
        std::exit(7);
      },
      ::testing::ExitedWithCode(7), "");
}
