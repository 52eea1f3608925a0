#include <gtest/gtest.h>

#include "core/utf8.hpp"

using namespace installer;

namespace {
const std::string kR = "\xEF\xBF\xBD";  // U+FFFD
}

// One U+FFFD per maximal ill-formed subpart, the rule browsers' decoders and the usual lossy
// conversions follow: a lead byte with the continuation bytes that still fit it is one unit, and a
// byte that cannot start or continue anything is one on its own.
TEST(Utf8Lossy, ReplacesEachMaximalIllFormedSubpartOnce) {
  struct Case {
    std::string bytes;
    std::string text;
  };
  const Case cases[] = {
      {"plain gr\xC3\xBCn \xF0\x9F\x98\x80", "plain gr\xC3\xBCn \xF0\x9F\x98\x80"},
      {"\x80\x80", kR + kR},                                    // two stray continuation bytes
      {"a\xF0\x9F\x98" "b", "a" + kR + "b"},                      // truncated four-byte sequence
      {"\xE0\x80\xAF", kR + kR + kR},                            // overlong: E0 cannot take 80
      {"\xED\xA0\x80", kR + kR + kR},                            // surrogate
      {"\xF4\x90\x80\x80", kR + kR + kR + kR},                   // above U+10FFFF
      {"\xE2\x82", kR},                                           // cut at the end
      {"\xC0\xAF", kR + kR},                                     // C0 never starts a sequence
      {"\xFF" "x", kR + "x"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(utf8_lossy(c.bytes), c.text);
    EXPECT_TRUE(is_valid_utf8(utf8_lossy(c.bytes)));
    EXPECT_EQ(is_valid_utf8(c.bytes), c.bytes == c.text);
  }
}
