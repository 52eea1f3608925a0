#pragma once
#include <string>
#include <string_view>

namespace installer {

// Whether the bytes are well-formed UTF-8 (no overlong forms, no surrogates, nothing above U+10FFFF).
bool is_valid_utf8(std::string_view bytes);

// The bytes with each ill-formed sequence replaced by U+FFFD; well-formed UTF-8 passes unchanged.
std::string utf8_lossy(std::string_view bytes);

}  // namespace installer
