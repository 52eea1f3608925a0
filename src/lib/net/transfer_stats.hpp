#pragma once
// The speed estimate of one download: bytes per millisecond over windows of at least 500 ms of
// summed inter-chunk time, shown times 1024.

#include <chrono>
#include <cstdint>

namespace installer {

class TransferStats {
 public:
  using Clock = std::chrono::steady_clock;

  static constexpr std::uint32_t kGranularityMs = 500;

  // Starts the record at `now` with zero counters and no estimate.
  static TransferStats start(Clock::time_point now = Clock::now());

  // Adds one chunk of `bytes` received at `now`; a new estimate appears once the accumulated time
  // reaches the granularity.
  void record_chunk(std::uint64_t bytes, Clock::time_point now = Clock::now());

  std::uint64_t transfer_speed() const { return transfer_speed_; }
  std::uint64_t total_transferred() const { return total_transferred_; }

 private:
  explicit TransferStats(Clock::time_point now) : sample_start_(now) {}

  Clock::time_point sample_start_;
  // Milliseconds; 64 bits outlast any download by hundreds of millions of years.
  std::uint64_t accumulated_ms_ = 0;
  std::uint64_t accumulated_bytes_ = 0;
  std::uint64_t transfer_speed_ = 0;
  std::uint64_t total_transferred_ = 0;
};

}  // namespace installer
