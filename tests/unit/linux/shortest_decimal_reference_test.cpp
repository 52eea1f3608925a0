// The shortest decimals compared with the standard library's own, across the floats. On Linux only:
// floating-point std::to_chars gives the reference, and the Mac's libc++ has it only from macOS 13.3,
// after the installer's deployment target (10.15), so there it does not compile. Known values and
// the locale case are portable: tests/unit/shortest_decimal_test.cpp.

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "core/shortest_decimal.hpp"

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
