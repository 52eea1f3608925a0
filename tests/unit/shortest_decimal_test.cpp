#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "core/shortest_decimal.hpp"
#include "support/comma_locale.hpp"

using installer::shortest_decimal;

namespace {

// What the standard library gives where it has floating-point to_chars: the shortest decimal that
// reads back, the nearest one when several are that short.
double reference(float value) {
  char text[32];
  *std::to_chars(text, text + sizeof text, value, std::chars_format::scientific).ptr = '\0';
  return std::strtod(text, nullptr);
}

void expect_same_double(double actual, double expected, float value) {
  EXPECT_EQ(std::memcmp(&actual, &expected, sizeof actual), 0)
      << std::hexfloat << value << ": " << actual << " instead of " << expected;
}

}  // namespace

TEST(ShortestDecimal, MatchesTheStandardLibraryAcrossTheFloats) {
  // Powers of two and their neighbours, where the floats lie closer below than above; then a sweep
  // through every exponent, subnormals included.
  for (int exponent = -149; exponent <= 127; ++exponent) {
    const float power = std::ldexp(1.0f, exponent);
    for (float value : {power, std::nextafter(power, 0.0f), std::nextafter(power, INFINITY)}) {
      expect_same_double(shortest_decimal(value), reference(value), value);
      expect_same_double(shortest_decimal(-value), reference(-value), -value);
    }
  }
  for (std::uint32_t bits = 0; bits < 0x7f800000u; bits += 99991) {
    float value;
    std::memcpy(&value, &bits, sizeof value);
    expect_same_double(shortest_decimal(value), reference(value), value);
  }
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
