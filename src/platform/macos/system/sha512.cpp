/*
 * Computes a SHA-512 digest piece by piece through CommonCrypto. One failed step clears the shared
 * ok flag, and every later update or finish then fails too.
 */
#include "platform/sha512.hpp"

#include <CommonCrypto/CommonDigest.h>

#include <limits>

namespace installer::platform {

struct Sha512::State {
  CC_SHA512_CTX context;
  bool ok;
};

Sha512::Sha512() : state_(std::make_unique<State>()) { state_->ok = CC_SHA512_Init(&state_->context) == 1; }
Sha512::~Sha512() = default;

bool Sha512::update(const unsigned char* data, std::size_t size) {
  // CommonCrypto takes 32-bit lengths.
  constexpr std::size_t kMostAtOnce = std::numeric_limits<CC_LONG>::max();
  // 5368709120 bytes go in as 4294967295 and then 1073741825.
  while (state_->ok && size > 0) {
    const std::size_t piece = size < kMostAtOnce ? size : kMostAtOnce;
    state_->ok = CC_SHA512_Update(&state_->context, data, static_cast<CC_LONG>(piece)) == 1;
    data += piece;
    size -= piece;
  }
  return state_->ok;
}

std::optional<Sha512Digest> Sha512::finish() {
  static_assert(CC_SHA512_DIGEST_LENGTH == std::tuple_size_v<Sha512Digest>);
  Sha512Digest digest;
  if (!state_->ok || CC_SHA512_Final(digest.data(), &state_->context) != 1) return std::nullopt;
  // The context is used up: a second finish gives nothing and update returns false.
  state_->ok = false;
  return digest;
}

}  // namespace installer::platform
