#pragma once
#include <filesystem>
#include <optional>
#include <string>

#include "platform/sha512.hpp"

namespace installer {

// SHA-512 of the file's bytes, read once as a stream; nothing when it is no regular file (a folder, a
// FIFO, a device) or cannot be opened or read to its end.
std::optional<platform::Sha512Digest> sha512_of_file(const std::filesystem::path& file);

// A digest as the release description writes it: padded standard Base64 (88 characters).
std::string sha512_base64(const platform::Sha512Digest& digest);

// The same digest as padded standard Base64.
std::optional<std::string> sha512_base64_of_file(const std::filesystem::path& file);

// Whether the file's digest, in that form, is exactly `expected` (same bytes, nothing normalised).
bool file_matches_sha512(const std::filesystem::path& file, const std::string& expected);

}  // namespace installer
