// The two readings a continued download rests on: the 206's Content-Range and the validator kept
// for If-Range.
#include <gtest/gtest.h>

#include "net/content_range.hpp"
#include "net/resume_record.hpp"

using namespace installer::net;

TEST(ContentRange, OnlyASingleRangeWithAKnownTotalFits) {
  struct Case {
    const char* value;
    bool fits;
    std::uint64_t first, last, total;
  };
  const Case cases[] = {
      {"bytes 100-199/200", true, 100, 199, 200},
      {"  bytes 0-0/1 ", true, 0, 0, 1},
      {"bytes 18446744073709551613-18446744073709551614/18446744073709551615", true, 18446744073709551613u,
       18446744073709551614u, 18446744073709551615u},
      {"bytes 100-199/*", false, 0, 0, 0},        // an unknown total cannot be checked
      {"bytes */200", false, 0, 0, 0},            // the form of a 416
      {"bytes 100-200/200", false, 0, 0, 0},      // past the end
      {"bytes 200-100/300", false, 0, 0, 0},      // backwards
      {"items 100-199/200", false, 0, 0, 0},
      {"bytes 100-199/200, 300-399/400", false, 0, 0, 0},
      {"bytes -100-199/200", false, 0, 0, 0},
      {"bytes 1-2/18446744073709551616", false, 0, 0, 0},  // beyond 64 bits
      {"", false, 0, 0, 0},
  };
  for (const auto& c : cases) {
    const auto range = parse_content_range(c.value);
    ASSERT_EQ(range.has_value(), c.fits) << c.value;
    if (!range) continue;
    EXPECT_EQ(range->first, c.first) << c.value;
    EXPECT_EQ(range->last, c.last) << c.value;
    EXPECT_EQ(range->total, c.total) << c.value;
  }
}

TEST(RangeValidator, AStrongETagElseLastModified) {
  const char* date = "Fri, 18 Dec 2026 10:00:00 GMT";
  EXPECT_EQ(range_validator({{"ETag", "\"5f-1\""}, {"Last-Modified", date}}), "\"5f-1\"");
  // A weak tag may not be sent in If-Range.
  EXPECT_EQ(range_validator({{"etag", "W/\"5f-1\""}, {"last-modified", date}}), date);
  EXPECT_EQ(range_validator({{"ETag", ""}, {"Last-Modified", date}}), date);
  EXPECT_EQ(range_validator({{"etag", "W/\"5f-1\""}}), std::nullopt);
  EXPECT_EQ(range_validator({{"Content-Length", "5"}}), std::nullopt);
}
