#import "macos/system/ns_string.hpp"

#include "core/utf8.hpp"

namespace installer::platform {

NSString* ns_string_from_utf8(std::string_view text) {
  const auto units = utf16_from_utf8(text);
  return [NSString stringWithCharacters:reinterpret_cast<const unichar*>(units.data()) length:units.size()];
}

}  // namespace installer::platform
