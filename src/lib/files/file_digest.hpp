#pragma once
#include <filesystem>
#include <optional>
#include <string>

namespace installer {

// SHA-512 of the file's bytes as padded standard Base64 (88 characters), read as a stream; nothing
// when it is no regular file (a folder, a FIFO, a device) or cannot be opened or read to its end.
std::optional<std::string> sha512_base64_of_file(const std::filesystem::path& file);

// Whether the file's digest, in that form, is exactly `expected` (same bytes, nothing normalised).
bool file_matches_sha512(const std::filesystem::path& file, const std::string& expected);

}  // namespace installer
