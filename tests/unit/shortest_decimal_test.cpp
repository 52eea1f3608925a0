#include <gtest/gtest.h>

#include <cmath>

#include "core/shortest_decimal.hpp"
#include "support/comma_locale.hpp"

using installer::shortest_decimal;

// The comparison with the standard library's own shortest decimals, across the floats, is in
// tests/unit/linux/shortest_decimal_reference_test.cpp: the Mac's libc++ has floating-point to_chars
// only from macOS 13.3, after the deployment target.

// Known shortest decimals where the floats' spacing changes (powers of two, the smallest and the
// largest floats), on every system.
TEST(ShortestDecimal, KnownValues) {
  struct Case {
    float value;
    double expected;
  };
  const Case cases[] = {{0.1f, 0.1},
                        {16777216.0f, 16777216},
                        {16777215.0f, 16777215},
                        {std::ldexp(1.0f, -126), 1.1754944e-38},
                        {std::nextafter(std::ldexp(1.0f, -126), 0.0f), 1.1754942e-38},
                        {std::ldexp(1.0f, -149), 1e-45},
                        {3.4028235e38f, 3.4028235e38},
                        {1.0f, 1},
                        {std::nextafter(1.0f, 0.0f), 0.99999994},
                        {std::nextafter(1.0f, 2.0f), 1.0000001}};
  for (const auto& c : cases) EXPECT_EQ(shortest_decimal(c.value), c.expected) << c.expected;
}

TEST(ShortestDecimal, IgnoresTheDecimalCommaOfTheUsersLocale) {
  installer::testing::CommaLocale german;
  if (!german.active()) return;
  struct Case {
    float value;
    double expected;
  };
  const Case cases[] = {{69.80051f, 69.80051}, {0.5f, 0.5}, {-1.25f, -1.25}, {3.4028235e38f, 3.4028235e38},
                        {1.2621775e-29f, 1.2621775e-29}, {1e-45f, 1e-45}};
  for (const auto& c : cases) EXPECT_EQ(shortest_decimal(c.value), c.expected) << c.expected;
  EXPECT_TRUE(std::signbit(shortest_decimal(-0.0f)));
  // Its own use of the C locale ends with it.
  EXPECT_STREQ(std::localeconv()->decimal_point, ",");
}
