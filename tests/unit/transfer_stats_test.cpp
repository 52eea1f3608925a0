#include <gtest/gtest.h>

#include "net/transfer_stats.hpp"

using namespace installer;
using std::chrono::microseconds;
using std::chrono::milliseconds;

namespace {
const TransferStats::Clock::time_point t0{std::chrono::hours(1)};
}

TEST(TransferStats, EstimateAppearsOnceHalfASecondHasAccumulated) {
  auto stats = TransferStats::start(t0);
  stats.record_chunk(500'000, t0 + milliseconds(200));
  stats.record_chunk(500'000, t0 + milliseconds(499));
  EXPECT_EQ(stats.transfer_speed(), 0u);
  stats.record_chunk(500'000, t0 + milliseconds(500));
  EXPECT_EQ(stats.transfer_speed(), 3000u * 1024);  // 1,500,000 bytes over 500 ms
  EXPECT_EQ(stats.total_transferred(), 1'500'000u);
}

TEST(TransferStats, EstimateHoldsUntilTheNextWindowAndCountersRestart) {
  auto stats = TransferStats::start(t0);
  stats.record_chunk(1'000'000, t0 + milliseconds(500));
  ASSERT_EQ(stats.transfer_speed(), 2000u * 1024);
  // The next window starts empty: 100 bytes over 499 ms leave the old estimate in place …
  stats.record_chunk(100, t0 + milliseconds(999));
  EXPECT_EQ(stats.transfer_speed(), 2000u * 1024);
  // … and one more millisecond closes it at 100 / 500 = 0 bytes per millisecond (division first).
  stats.record_chunk(0, t0 + milliseconds(1000));
  EXPECT_EQ(stats.transfer_speed(), 0u);
  EXPECT_EQ(stats.total_transferred(), 1'000'100u);
}

TEST(TransferStats, OnlyWholeMillisecondsBetweenChunksCount) {
  auto stats = TransferStats::start(t0);
  auto now = t0;
  for (int i = 0; i < 2000; ++i) {  // 2000 chunks 0.9 ms apart: 1.8 s of wall time, no whole millisecond
    now += microseconds(900);
    stats.record_chunk(1000, now);
  }
  EXPECT_EQ(stats.transfer_speed(), 0u);
  EXPECT_EQ(stats.total_transferred(), 2'000'000u);
}

TEST(TransferStats, ClockGoingBackwardsAddsNoTime) {
  auto stats = TransferStats::start(t0);
  stats.record_chunk(10'000, t0 - milliseconds(5000));
  stats.record_chunk(10'000, t0 - milliseconds(4600));  // 400 ms after the previous sample
  EXPECT_EQ(stats.transfer_speed(), 0u);
  stats.record_chunk(10'000, t0 - milliseconds(4500));  // 500 ms accumulated, 30,000 bytes
  EXPECT_EQ(stats.transfer_speed(), 60u * 1024);
}
