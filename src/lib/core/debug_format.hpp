#pragma once
// The debug forms the host's diagnostic lines use: a quoted string with backslash escapes, an
// optional number as Some(n)/None, and a list of strings as ["a", "b"].

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace installer {

// "text" in double quotes; quote, backslash and control characters escaped (\" \\ \n \r \t \0,
// others as \u{hex}); everything else, UTF-8 included, as it stands.
std::string quoted(std::string_view text);
// Exact matches, so that an unqualified call with a std::string never picks std::quoted by
// argument-dependent lookup.
inline std::string quoted(const std::string& text) { return quoted(std::string_view(text)); }
inline std::string quoted(const char* text) { return quoted(std::string_view(text)); }

// The text with its control bytes escaped as quoted() escapes them, and nothing else changed.
std::string escape_controls(std::string_view text);

// Some(n) or None.
std::string debug_optional(std::optional<long long> value);

// ["a", "b"]: each element quoted, separated by ", ".
std::string debug_list(const std::vector<std::string>& items);

}  // namespace installer
