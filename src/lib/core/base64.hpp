#pragma once
#include <cstddef>
#include <string>

namespace installer {

// Standard Base64 (RFC 4648 section 4: A–Z a–z 0–9 + /) with "=" padding, on one line.
std::string base64(const unsigned char* data, std::size_t size);

}  // namespace installer
