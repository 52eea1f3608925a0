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

// A web engine's text (WebKitGTK's jsc_value_to_string) encodes a string's lone surrogate in three
// bytes; each becomes one U+FFFD, as the same string gives through UTF-16 or as an escaped "\udc00".
TEST(Utf8FromWtf8, EachEncodedSurrogateIsOneReplacement) {
  struct Case {
    std::string bytes;
    std::string text;
  };
  const Case cases[] = {
      {"plain gr\xC3\xBCn \xF0\x9F\x98\x80", "plain gr\xC3\xBCn \xF0\x9F\x98\x80"},
      {"a\xED\xB0\x80" "b", "a" + kR + "b"},                        // U+DC00 alone
      {"\xED\xA0\x80", kR},                                        // U+D800 alone
      {"\xED\xAF\xBF\xED\xBF\xBF", kR + kR},                      // a pair encoded apart: two lone halves
      {"\xED\x9F\xBF", "\xED\x9F\xBF"},                            // U+D7FF, a character
      {"\xED\xA0", kR + kR},                                        // cut short: as utf8_lossy
      {"\xFF" "x\xE2\x82", kR + "x" + kR},                          // other ill-formed bytes: as utf8_lossy
  };
  for (const auto& c : cases) {
    EXPECT_EQ(utf8_from_wtf8(c.bytes), c.text);
    EXPECT_TRUE(is_valid_utf8(utf8_from_wtf8(c.bytes)));
  }
  EXPECT_EQ(utf8_from_wtf8("a\xED\xB0\x80" "b"), utf8_from_utf16(u"a\xDC00" "b"));
}

// What a toolkit string (UTF-16) holds for host text, and what comes back from one: a text the page
// sent with a lone surrogate arrives as U+FFFD instead of being dropped whole.
TEST(Utf16, ConvertsBothWaysAndReplacesWhatHasNoCounterpart) {
  struct Case {
    std::string utf8;
    std::u16string utf16;
  };
  const Case both_ways[] = {
      {"", u""},
      {"plain", u"plain"},
      {"gr\xC3\xBCn \xE2\x80\xA8 \xEF\xBF\xBF", u"gr\u00FCn \u2028 \uFFFF"},
      {"\xF0\x9F\x98\x80", u"\xD83D\xDE00"},  // astral: a surrogate pair
      {"\xF4\x8F\xBF\xBF", u"\xDBFF\xDFFF"},  // U+10FFFF
  };
  for (const auto& c : both_ways) {
    EXPECT_EQ(utf16_from_utf8(c.utf8), c.utf16) << c.utf8;
    EXPECT_EQ(utf8_from_utf16(c.utf16), c.utf8) << c.utf8;
  }
  // Ill-formed UTF-8 reads as utf8_lossy does.
  for (const std::string bytes : {"a\xF0\x9F\x98" "b", "\xED\xA0\x80", "\xFF" "x", "\xC0\xAF"})
    EXPECT_EQ(utf8_from_utf16(utf16_from_utf8(bytes)), utf8_lossy(bytes));
  struct Lone {
    std::u16string utf16;
    std::string utf8;
  };
  const Lone lone[] = {
      {u"\xD83D", kR},
      {u"a\xDE00z", "a" + kR + "z"},
      {u"\xDE00\xD83D", kR + kR},  // the right halves in the wrong order
      {u"\xD83D\xD83D\xDE00", kR + "\xF0\x9F\x98\x80"},
  };
  for (const auto& c : lone) EXPECT_EQ(utf8_from_utf16(c.utf16), c.utf8);
}
