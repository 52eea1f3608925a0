#include "net/transfer_stats.hpp"

namespace installer {

TransferStats TransferStats::start(Clock::time_point now) { return TransferStats(now); }

void TransferStats::record_chunk(std::uint64_t bytes, Clock::time_point now) {
  // Whole milliseconds only: chunks less than a millisecond apart add no time.
  const auto elapsed = now > sample_start_
                           ? std::chrono::duration_cast<std::chrono::milliseconds>(now - sample_start_).count()
                           : 0;
  accumulated_bytes_ += bytes;
  total_transferred_ += bytes;
  accumulated_ms_ += static_cast<std::uint64_t>(elapsed);
  if (accumulated_ms_ >= kGranularityMs) {
    // Divide first: a rate under one byte per millisecond reads 0.
    transfer_speed_ = accumulated_bytes_ / accumulated_ms_ * 1024;
    accumulated_bytes_ = 0;
    accumulated_ms_ = 0;
  }
  sample_start_ = now;
}

}  // namespace installer
