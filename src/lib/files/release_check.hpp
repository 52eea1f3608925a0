#pragma once
// What `verify_file` decides about a downloaded release archive.

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/result.hpp"
#include "files/release_signature.hpp"

namespace installer {

// The keys this build accepts release signatures from (settings' release_public_keys).
std::vector<ReleasePublicKey> configured_release_keys();

// Without keys: whether the file's SHA-512, as padded Base64, is exactly `expected_sha512`, as it has
// always been (false for anything unreadable; the file is left alone; `signature` is not looked at).
// With keys, in the same single read of the file: false when the digest differs, an error naming the
// cause when `signature` does not sign that digest by one of the keys, true when both hold; whatever
// is refused is removed, so that nothing unverified stays where an installation could take it.
Result<bool> verify_release_archive(const std::filesystem::path& file, const std::string& expected_sha512,
                                    const std::optional<std::string>& signature, std::span<const ReleasePublicKey> keys);

}  // namespace installer
