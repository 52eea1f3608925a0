#include <gtest/gtest.h>

#include <string>

#include "core/base64.hpp"

using installer::base64;

namespace {
std::string encoded(const std::string& bytes) {
  return base64(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
}
}  // namespace

TEST(Base64, StandardAlphabetWithPadding) {
  struct Case {
    std::string bytes;
    const char* text;
  };
  // RFC 4648 section 10, then bytes that reach the last two letters of the alphabet and the zero byte.
  const Case cases[] = {
      {"", ""},         {"f", "Zg=="},         {"fo", "Zm8="},           {"foo", "Zm9v"},
      {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"},
      {"\xfb\xff", "+/8="}, {std::string("\0\0\0", 3), "AAAA"}, {"\xff\xff\xff", "////"},
  };
  for (const auto& c : cases) EXPECT_EQ(encoded(c.bytes), c.text) << c.text;
}
