#pragma once
#include <charconv>
#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

namespace installer {
// Members keep the order in which they are set: answers and messages list them as documented.
using Json = nlohmann::ordered_json;

// Appends the JSON text of a whole number, as Json::dump writes it (for text built without a tree).
inline void append_json_number(std::string& out, std::uint64_t value) {
  char digits[24];
  const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  out.append(digits, end);
}
}  // namespace installer
