/*
 * Computes a SHA-512 digest piece by piece through OpenSSL's EVP interface; one flag records
 * whether the context can still be used.
 */
#include "platform/sha512.hpp"

#include <openssl/evp.h>

namespace installer::platform {

struct Sha512::State {
  State() : context(EVP_MD_CTX_new()) { ok = context && EVP_DigestInit_ex(context, EVP_sha512(), nullptr) == 1; }
  ~State() { EVP_MD_CTX_free(context); }
  State(const State&) = delete;
  State& operator=(const State&) = delete;

  EVP_MD_CTX* context;
  bool ok;
};

Sha512::Sha512() : state_(std::make_unique<State>()) {}
Sha512::~Sha512() = default;

bool Sha512::update(const unsigned char* data, std::size_t size) {
  // A failure sticks: once ok is false, OpenSSL is not called again.
  state_->ok = state_->ok && EVP_DigestUpdate(state_->context, data, size) == 1;
  return state_->ok;
}

std::optional<Sha512Digest> Sha512::finish() {
  Sha512Digest digest;
  unsigned int length = 0;
  if (!state_->ok || EVP_DigestFinal_ex(state_->context, digest.data(), &length) != 1 || length != digest.size())
    return std::nullopt;
  // The context is finalised now, so a later update() or finish() has to fail.
  state_->ok = false;
  return digest;
}

}  // namespace installer::platform
