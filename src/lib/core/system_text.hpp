#pragma once
// Texts handed to the operating system as C strings (paths, program arguments, variable names) end
// at their first NUL byte. A page value with an embedded NUL would silently name something shorter
// ("/work\0/x" would be "/work"), so such values are refused before they reach the system.

#include <string>
#include <string_view>
#include <vector>

namespace installer {

// The one refusal for a path, program or argument with a NUL byte, whatever command it came to.
inline constexpr const char* kNulByteText = "nul byte found in provided data";

// Whether the text reaches the system whole: it holds no NUL byte.
inline bool is_system_text(std::string_view text) { return text.find('\0') == std::string_view::npos; }

// Whether a program and its arguments all reach the system whole: one cut short at a NUL byte would
// run the program on something else than was asked.
inline bool is_system_command(std::string_view program, const std::vector<std::string>& args) {
  if (!is_system_text(program)) return false;
  for (const auto& arg : args)
    if (!is_system_text(arg)) return false;
  return true;
}

}  // namespace installer
