/*
 * Signs archive digests with Ed25519 and checks such signatures. Both directions build the message
 * with signed_message and the key id with key_id, so signer and verifier agree on every byte. A
 * check decodes the text, picks a key by its id and only then verifies, and each stage has its own
 * verdict for failure.
 */
#include "files/release_signature.hpp"

#include <sodium.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "core/base64.hpp"

namespace installer {
namespace {

constexpr std::size_t kKeyIdSize = 8;
constexpr std::size_t kSignatureSize = kKeyIdSize + crypto_sign_BYTES;
using KeyId = std::array<unsigned char, kKeyIdSize>;

// The header writes these sizes as plain numbers. libsodium's calls take bare pointers to the
// keys, so a differing size must stop the build here rather than overrun an array.
static_assert(std::tuple_size_v<ReleasePublicKey> == crypto_sign_PUBLICKEYBYTES);
static_assert(std::tuple_size_v<ReleaseSecretKey> == crypto_sign_SECRETKEYBYTES);

// libsodium must be initialised once before use; later calls return at once and any thread may call.
void ensure_sodium() {
  if (sodium_init() < 0) std::abort();  // only when the system has no random source at all
}

// Hashes the whole key and keeps the first 8 bytes. It does not initialise libsodium itself, so
// callers run ensure_sodium first, directly or through decode_exact.
KeyId key_id(const ReleasePublicKey& key) {
  std::array<unsigned char, crypto_hash_sha512_BYTES> hash;
  crypto_hash_sha512(hash.data(), key.data(), key.size());
  KeyId id;
  std::copy_n(hash.begin(), id.size(), id.begin());
  return id;
}

std::vector<unsigned char> signed_message(const platform::Sha512Digest& digest) {
  std::vector<unsigned char> message(kSignedLabel.begin(), kSignedLabel.end());
  message.insert(message.end(), digest.begin(), digest.end());
  return message;
}

// Strict standard Base64 with its padding, exactly `size` bytes; nothing for any other text.
template <std::size_t Size>
std::optional<std::array<unsigned char, Size>> decode_exact(std::string_view text) {
  ensure_sodium();
  std::array<unsigned char, Size + 1> bytes;  // one more, so that a longer text is seen as longer
  std::size_t length = 0;
  const char* end = nullptr;
  // The null argument means no characters are skipped, so a line break inside the text stops
  // decoding and leaves `end` short of the text's end. For a 32-byte key, 33 decoded bytes still
  // fit the buffer and fail on the length, while more make the call itself fail.
  if (sodium_base642bin(bytes.data(), bytes.size(), text.data(), text.size(), nullptr, &length, &end,
                        sodium_base64_VARIANT_ORIGINAL) != 0 ||
      end != text.data() + text.size() || length != Size)
    return std::nullopt;
  std::array<unsigned char, Size> exact;
  std::copy_n(bytes.begin(), Size, exact.begin());
  return exact;
}

}  // namespace

std::optional<ReleasePublicKey> decode_release_public_key(std::string_view base64_key) {
  return decode_exact<crypto_sign_PUBLICKEYBYTES>(base64_key);
}

std::string encode_release_public_key(const ReleasePublicKey& key) { return base64(key.data(), key.size()); }

SignatureVerdict check_release_signature(const platform::Sha512Digest& digest, const std::optional<std::string>& signature,
                                         std::span<const ReleasePublicKey> keys) {
  if (!signature || signature->empty()) return SignatureVerdict::NotSigned;
  // This decoding also initialises libsodium for the hashing and verification below.
  const auto bytes = decode_exact<kSignatureSize>(*signature);
  if (!bytes) return SignatureVerdict::Malformed;
  // Only the first key with a matching id is tried. The id merely selects a key and proves nothing
  // by itself; an empty `keys` ends as UnknownKey.
  const auto key = std::find_if(keys.begin(), keys.end(), [&](const ReleasePublicKey& candidate) {
    const KeyId id = key_id(candidate);
    return std::equal(id.begin(), id.end(), bytes->begin());
  });
  if (key == keys.end()) return SignatureVerdict::UnknownKey;
  const auto message = signed_message(digest);
  return crypto_sign_verify_detached(bytes->data() + kKeyIdSize, message.data(), message.size(), key->data()) == 0
             ? SignatureVerdict::Valid
             : SignatureVerdict::Mismatch;
}

std::string_view signature_refusal(SignatureVerdict verdict) {
  switch (verdict) {
    case SignatureVerdict::Valid: return {};
    case SignatureVerdict::NotSigned: return "not signed";
    case SignatureVerdict::Malformed: return "signature is not the Base64 of a key id and an Ed25519 signature";
    case SignatureVerdict::UnknownKey: return "signed by an unknown key";
    case SignatureVerdict::Mismatch: return "signature does not match";
  }
  // Reached only by a value outside the enum, which then still reads as a refusal.
  return "signature does not match";
}

ReleaseSecretKey make_release_key() {
  ensure_sodium();
  ReleasePublicKey public_key;
  ReleaseSecretKey secret_key;
  crypto_sign_keypair(public_key.data(), secret_key.data());
  return secret_key;
}

ReleasePublicKey public_half(const ReleaseSecretKey& key) {
  ensure_sodium();
  ReleasePublicKey public_key;
  // Copies the public key stored in the secret key's second half; nothing is recomputed from the
  // seed.
  crypto_sign_ed25519_sk_to_pk(public_key.data(), key.data());
  return public_key;
}

std::string sign_release_digest(const platform::Sha512Digest& digest, const ReleaseSecretKey& key) {
  ensure_sodium();
  std::array<unsigned char, kSignatureSize> bytes;
  const KeyId id = key_id(public_half(key));
  std::copy(id.begin(), id.end(), bytes.begin());
  const auto message = signed_message(digest);
  // Fills bytes 8 to 71, after the key id. The length output can be null because a detached
  // Ed25519 signature is always 64 bytes.
  crypto_sign_detached(bytes.data() + kKeyIdSize, nullptr, message.data(), message.size(), key.data());
  return base64(bytes.data(), bytes.size());
}

}  // namespace installer
