#pragma once
// Texts handed to the operating system as C strings (paths, program arguments, variable names) end
// at their first NUL byte. A page value with an embedded NUL would silently name something shorter
// ("/work\0/x" would be "/work"), so such values are refused before they reach the system.

#include <string_view>

namespace installer {

inline constexpr const char* kNulInPathText = "file name contained an unexpected NUL byte";
inline constexpr const char* kNulInArgumentText = "nul byte found in provided data";

// Whether the text reaches the system whole: it holds no NUL byte.
inline bool is_system_text(std::string_view text) { return text.find('\0') == std::string_view::npos; }

}  // namespace installer
