/*
 * Looks up and removes entries in a header list, both through one comparison that ignores case.
 */
#include "net/headers.hpp"

#include <algorithm>
#include <cctype>

namespace installer::net {

bool equal_ignoring_case(std::string_view a, std::string_view b) {
  // The size test comes first because std::equal reads as many characters of b as a has.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
           return std::tolower(x) == std::tolower(y);
         });
}

const std::string* find_header(const HeaderPairs& headers, std::string_view name) {
  auto it = std::find_if(headers.begin(), headers.end(), [&](const auto& h) { return equal_ignoring_case(h.first, name); });
  return it == headers.end() ? nullptr : &it->second;
}

void remove_headers(HeaderPairs& headers, std::initializer_list<std::string_view> names) {
  // Every match goes, repeated names included; the rest keep their order.
  std::erase_if(headers, [&](const auto& h) {
    return std::any_of(names.begin(), names.end(), [&](std::string_view n) { return equal_ignoring_case(h.first, n); });
  });
}

}  // namespace installer::net
