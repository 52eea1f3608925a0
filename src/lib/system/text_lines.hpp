#pragma once
#include <string_view>
#include <vector>

namespace installer {

// Lines separated by line feeds, a carriage return before a line feed dropped.
std::vector<std::string_view> split_lines(std::string_view text);

// `text` without white space at either end.
std::string_view trim_space(std::string_view text);

}  // namespace installer
