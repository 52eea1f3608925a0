/*
 * Builds the quoted and escaped text forms for diagnostic lines. quoted and escape_controls walk
 * the text byte by byte and share append_control, which either writes an escape or leaves the byte
 * to its caller; debug_list builds on quoted.
 */
#include "core/debug_format.hpp"

#include <cstdio>

namespace installer {

namespace {

// Appends a control byte's escape (\n \r \t \0, others \u{hex}); false for any other byte.
bool append_control(std::string& out, unsigned char c) {
  switch (c) {
    case '\n': out += "\\n"; return true;
    case '\r': out += "\\r"; return true;
    case '\t': out += "\\t"; return true;
    case '\0': out += "\\0"; return true;
    default:
      if (c >= 0x20 && c != 0x7f) return false;
      char buffer[12];
      std::snprintf(buffer, sizeof buffer, "\\u{%x}", c);
      out += buffer;
      return true;
  }
}

}  // namespace

std::string quoted(std::string_view text) {
  std::string out = "\"";
  for (unsigned char c : text) {
    if (c == '"')
      out += "\\\"";
    else if (c == '\\')
      out += "\\\\";
    else if (!append_control(out, c))
      out += static_cast<char>(c);
  }
  out += '"';
  return out;
}

std::string escape_controls(std::string_view text) {
  std::string out;
  // Only a starting size, as each escape makes the output longer than the input.
  out.reserve(text.size());
  for (unsigned char c : text)
    if (!append_control(out, c)) out += static_cast<char>(c);
  return out;
}

std::string debug_optional(std::optional<long long> value) {
  return value ? "Some(" + std::to_string(*value) + ")" : "None";
}

std::string debug_list(const std::vector<std::string>& items) {
  std::string out = "[";
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i) out += ", ";
    out += quoted(items[i]);
  }
  return out + "]";
}

}  // namespace installer
