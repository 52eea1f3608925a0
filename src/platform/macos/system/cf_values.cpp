/*
 * Copies a CoreFoundation string into UTF-8 text after checking its type.
 */
#include "macos/system/cf_values.hpp"

#include <CoreFoundation/CoreFoundation.h>

#include <cstring>

namespace installer::platform {

std::optional<std::string> cf_text(CFTypeRef value) {
  if (!value || CFGetTypeID(value) != CFStringGetTypeID()) return std::nullopt;
  const auto text = static_cast<CFStringRef>(value);
  // The maximum size leaves out the terminating NUL, hence the extra byte.
  const CFIndex capacity = CFStringGetMaximumSizeForEncoding(CFStringGetLength(text), kCFStringEncodingUTF8) + 1;
  std::string buffer(static_cast<std::size_t>(capacity), '\0');
  if (!CFStringGetCString(text, buffer.data(), capacity, kCFStringEncodingUTF8)) return std::nullopt;
  // The buffer was sized for the worst case, so it is cut at the first NUL.
  buffer.resize(std::strlen(buffer.c_str()));
  return buffer;
}

}  // namespace installer::platform
