#pragma once
// SHA-512 by the system's own cryptography: OpenSSL's libcrypto on Linux, CommonCrypto (part of the
// system library) on macOS, so the Mac installer ships no cryptography library of its own.

#include <array>
#include <cstddef>
#include <memory>
#include <optional>

namespace installer::platform {

using Sha512Digest = std::array<unsigned char, 64>;

// A digest fed in pieces.
class Sha512 {
 public:
  Sha512();
  ~Sha512();
  Sha512(const Sha512&) = delete;
  Sha512& operator=(const Sha512&) = delete;

  // Adds bytes; false when the system refused (the digest is then lost).
  bool update(const unsigned char* data, std::size_t size);
  // The digest of everything added; nothing when any step failed. Call once.
  std::optional<Sha512Digest> finish();

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace installer::platform
