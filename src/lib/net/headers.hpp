#pragma once
// Header lists in sending or receiving order; names compare without regard to case.

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace installer::net {

using HeaderPairs = std::vector<std::pair<std::string, std::string>>;

bool equal_ignoring_case(std::string_view a, std::string_view b);

// The value of the first header called `name`, or nullptr.
const std::string* find_header(const HeaderPairs& headers, std::string_view name);

inline bool has_header(const HeaderPairs& headers, std::string_view name) { return find_header(headers, name); }

void remove_headers(HeaderPairs& headers, std::initializer_list<std::string_view> names);

}  // namespace installer::net
