#import "macos/shell/ns_text.hpp"

#include "core/utf8.hpp"

namespace installer::platform {

// Through UTF-16 code units rather than the UTF-8 conversions of NSString, which answer nil for text
// that does not convert exactly.
NSString* ns_string(std::string_view text) {
  const auto units = utf16_from_utf8(text);
  return [NSString stringWithCharacters:reinterpret_cast<const unichar*>(units.data()) length:units.size()];
}

std::string std_string(NSString* text) {
  if (!text) return {};
  std::u16string units(text.length, u'\0');
  [text getCharacters:reinterpret_cast<unichar*>(units.data()) range:NSMakeRange(0, units.size())];
  return utf8_from_utf16(units);
}

}  // namespace installer::platform
