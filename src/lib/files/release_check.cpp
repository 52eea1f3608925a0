#include "files/release_check.hpp"

#include <system_error>

#include "files/file_digest.hpp"
#include "settings.hpp"

namespace installer {
namespace {

// Prefixed as the page words a digest mismatch, "File validation failed, data inconsistent".
constexpr std::string_view kRefusedPrefix = "File validation failed, ";

void remove_refused(const std::filesystem::path& file) {
  std::error_code ignored;  // a file that cannot be removed is still never installed
  std::filesystem::remove(file, ignored);
}

}  // namespace

std::vector<ReleasePublicKey> configured_release_keys() {
  std::vector<ReleasePublicKey> keys;
  // The build refuses a settings file whose keys are not 44-character Base64 (cmake/Settings.cmake).
  for (const auto text : settings::kReleasePublicKeys)
    if (const auto key = decode_release_public_key(text)) keys.push_back(*key);
  return keys;
}

Result<bool> verify_release_archive(const std::filesystem::path& file, const std::string& expected_sha512,
                                    const std::optional<std::string>& signature, std::span<const ReleasePublicKey> keys) {
  if (keys.empty()) return file_matches_sha512(file, expected_sha512);
  const auto digest = sha512_of_file(file);
  if (!digest || sha512_base64(*digest) != expected_sha512) {
    if (digest) remove_refused(file);
    return false;
  }
  const SignatureVerdict verdict = check_release_signature(*digest, signature, keys);
  if (verdict == SignatureVerdict::Valid) return true;
  remove_refused(file);
  return fail(std::string(kRefusedPrefix) + std::string(signature_refusal(verdict)));
}

}  // namespace installer
