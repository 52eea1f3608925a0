#pragma once
// The C locale set to German (decimal comma) while it lives, the way the window's toolkit sets it
// from a German user's settings. scripts/setup-deps makes the locale.

#include <gtest/gtest.h>

#include <clocale>
#include <string>

namespace installer::testing {

class CommaLocale {
 public:
  CommaLocale() : previous_(std::setlocale(LC_ALL, nullptr)) {
    active_ = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
    if (active_) EXPECT_STREQ(std::localeconv()->decimal_point, ",");
    else ADD_FAILURE() << "the locale de_DE.UTF-8 is missing: run scripts/setup-deps";
  }
  ~CommaLocale() { std::setlocale(LC_ALL, previous_.c_str()); }
  CommaLocale(const CommaLocale&) = delete;
  CommaLocale& operator=(const CommaLocale&) = delete;
  bool active() const { return active_; }

 private:
  std::string previous_;
  bool active_ = false;
};

}  // namespace installer::testing
