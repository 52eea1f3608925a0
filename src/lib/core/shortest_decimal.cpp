#include "core/shortest_decimal.hpp"

#include <locale.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

#if defined(__APPLE__)
#include <xlocale.h>
#endif

namespace installer {
namespace {

// The "C" locale for this thread while it lives; made once and kept for the process.
class CNumbers {
 public:
  CNumbers() : previous_(::uselocale(c_locale())) {}
  ~CNumbers() { ::uselocale(previous_); }
  CNumbers(const CNumbers&) = delete;
  CNumbers& operator=(const CNumbers&) = delete;

 private:
  static locale_t c_locale() {
    static const locale_t locale = ::newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    return locale;
  }
  locale_t previous_;
};

bool reads_back(const char* text, float value) { return std::strtof(text, nullptr) == value; }

// Rewrites "-d.ddde±x" as the decimal of the same length one step further from zero, with the digits
// as a whole number ("-dddde±y").
void step_away_from_zero(char* text, std::size_t size) {
  const bool negative = text[0] == '-';
  long long digits = 0;
  int scale = 0;
  bool after_point = false;
  const char* at = text + (negative ? 1 : 0);
  for (; *at && *at != 'e'; ++at) {
    if (*at == '.') {
      after_point = true;
      continue;
    }
    digits = digits * 10 + (*at - '0');
    if (after_point) --scale;
  }
  const int exponent = *at == 'e' ? std::atoi(at + 1) : 0;
  std::snprintf(text, size, "%s%llde%d", negative ? "-" : "", digits + 1, exponent + scale);
}

}  // namespace

// Floating-point std::to_chars would give the digits directly, but the macOS system library has it
// only from 13.3. The correctly rounded decimal of each length, shortest first, finds the same digits.
double shortest_decimal(float value) {
  CNumbers c_numbers;
  int exponent = 0;
  // Below a power of two the floats lie twice as close as above it, so there the nearest decimal of
  // a length can miss while the next one up, on the wider side, reads back.
  const bool power_of_two = std::fabs(std::frexp(value, &exponent)) == 0.5f;
  char text[48];
  for (int digits = 1; digits <= std::numeric_limits<float>::max_digits10; ++digits) {
    std::snprintf(text, sizeof text, "%.*e", digits - 1, static_cast<double>(value));
    if (reads_back(text, value)) break;
    if (power_of_two && std::fabs(std::strtod(text, nullptr)) < std::fabs(value)) {
      step_away_from_zero(text, sizeof text);
      if (reads_back(text, value)) break;
    }
  }
  return std::strtod(text, nullptr);
}

}  // namespace installer
