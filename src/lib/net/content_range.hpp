#pragma once
// The Content-Range header of a 206 answer to a single range.

#include <cstdint>
#include <optional>
#include <string_view>

namespace installer::net {

struct ContentRange {
  std::uint64_t first = 0;
  std::uint64_t last = 0;   // inclusive
  std::uint64_t total = 0;  // the whole representation's length
};

// "bytes FIRST-LAST/TOTAL" with FIRST ≤ LAST < TOTAL; anything else (an unknown total "*", another
// unit, several ranges) is nullopt, since only a range with a known total can be appended safely.
std::optional<ContentRange> parse_content_range(std::string_view value);

}  // namespace installer::net
