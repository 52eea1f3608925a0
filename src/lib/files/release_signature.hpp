#pragma once
// The publisher's signature over a release archive, and its check.
//
// Scheme: Ed25519 (RFC 8032, libsodium's crypto_sign_detached) over a short fixed-size message: the
// ASCII label kSignedLabel followed by the archive's 64-byte SHA-512 digest. The digest is the one the
// host computes anyway while it reads the archive for the release's `sha512`, so the archive is read
// once and hashed once, by the system's SHA-512 (platform/sha512.hpp); the signature itself costs one
// Ed25519 operation over a short message whatever the archive's size. Signing the digest rather than
// the archive is the prehash construction of Ed25519ph; the label, instead of Ed25519ph's dom2
// prefix, keeps these signatures apart from anything else the key could sign (libsodium's Ed25519ph
// would hash the archive a second time with its own, slower SHA-512).
//
// The release description's `signature` member is the standard padded Base64 of 72 bytes: the 8-byte
// key id of the signing key, then the 64-byte Ed25519 signature. The key id is the first 8 bytes of
// the SHA-512 of the 32-byte public key, so that a verifier with several keys (a key being rotated)
// knows which one to use and can tell a signature by a key it does not hold from one that does not
// match. The publisher tool (tools/publish_release.cpp) signs with sign_release_digest below, so the
// signer writes exactly what the verifier checks.

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/sha512.hpp"

namespace installer {

inline constexpr std::string_view kSignedLabel = "release archive SHA-512 signature, v1";

using ReleasePublicKey = std::array<unsigned char, 32>;
// libsodium's form: the 32-byte seed followed by the public key.
using ReleaseSecretKey = std::array<unsigned char, 64>;

// A public key from its standard padded Base64 (44 characters); nothing for anything else.
std::optional<ReleasePublicKey> decode_release_public_key(std::string_view base64_key);
std::string encode_release_public_key(const ReleasePublicKey& key);

enum class SignatureVerdict { Valid, NotSigned, Malformed, UnknownKey, Mismatch };

// Whether `signature` (the description's member, absent when it has none) signs `digest` by one of
// `keys`. Never throws, whatever the text.
SignatureVerdict check_release_signature(const platform::Sha512Digest& digest, const std::optional<std::string>& signature,
                                         std::span<const ReleasePublicKey> keys);

// The refusal's cause as the failure names it ("not signed", "signed by an unknown key", …); empty
// for Valid.
std::string_view signature_refusal(SignatureVerdict verdict);

// A new key pair from the system's random source.
ReleaseSecretKey make_release_key();
ReleasePublicKey public_half(const ReleaseSecretKey& key);
// The `signature` member for an archive of this digest.
std::string sign_release_digest(const platform::Sha512Digest& digest, const ReleaseSecretKey& key);

}  // namespace installer
