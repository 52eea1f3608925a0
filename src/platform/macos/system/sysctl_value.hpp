#pragma once
// Reading named kernel values (sysctlbyname).

#include <sys/sysctl.h>
#include <sys/types.h>

#include <optional>
#include <string>

namespace installer::platform {

// A text value such as "hw.model"; nothing when the name is unknown here (some names exist only on
// Intel or only on Apple silicon).
inline std::optional<std::string> sysctl_text(const char* name) {
  std::size_t size = 0;
  if (::sysctlbyname(name, nullptr, &size, nullptr, 0) != 0 || size == 0) return std::nullopt;
  std::string text(size, '\0');
  if (::sysctlbyname(name, text.data(), &size, nullptr, 0) != 0) return std::nullopt;
  text.resize(text.find('\0') == std::string::npos ? size : text.find('\0'));
  return text;
}

// A fixed-size value of type T (an int, a 64-bit count, a struct); nothing when the name is unknown or
// its size is not T's.
template <class T>
std::optional<T> sysctl_value(const char* name) {
  T value{};
  std::size_t size = sizeof value;
  if (::sysctlbyname(name, &value, &size, nullptr, 0) != 0 || size != sizeof value) return std::nullopt;
  return value;
}

}  // namespace installer::platform
