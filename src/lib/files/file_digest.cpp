#include "files/file_digest.hpp"

#include <fcntl.h>
#include <openssl/evp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <vector>

#include "core/system_text.hpp"
#include "core/unique_fd.hpp"

namespace installer {
namespace {

// Larger reads than the page's historical 8 KiB measurably speed up the digest.
constexpr std::size_t kReadSize = 64 * 1024;

struct DigestContextFree {
  void operator()(EVP_MD_CTX* context) const { EVP_MD_CTX_free(context); }
};
using DigestContext = std::unique_ptr<EVP_MD_CTX, DigestContextFree>;

}  // namespace

std::optional<std::string> sha512_base64_of_file(const std::filesystem::path& file) {
  if (!is_system_text(file.native())) return std::nullopt;
  UniqueFd input(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
  if (!input) return std::nullopt;
  struct stat info;
  // A folder opens read-only on Linux but is no file to verify.
  if (::fstat(input.get(), &info) != 0 || S_ISDIR(info.st_mode)) return std::nullopt;
  ::posix_fadvise(input.get(), 0, 0, POSIX_FADV_SEQUENTIAL);

  DigestContext context(EVP_MD_CTX_new());
  if (!context || EVP_DigestInit_ex(context.get(), EVP_sha512(), nullptr) != 1) return std::nullopt;
  std::vector<unsigned char> buffer(kReadSize);
  for (;;) {
    const ssize_t n = ::read(input.get(), buffer.data(), buffer.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return std::nullopt;
    }
    if (n == 0) break;
    if (EVP_DigestUpdate(context.get(), buffer.data(), static_cast<std::size_t>(n)) != 1) return std::nullopt;
  }
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int digest_length = 0;
  if (EVP_DigestFinal_ex(context.get(), digest, &digest_length) != 1) return std::nullopt;

  unsigned char encoded[4 * ((EVP_MAX_MD_SIZE + 2) / 3) + 1];
  const int encoded_length = EVP_EncodeBlock(encoded, digest, static_cast<int>(digest_length));
  return std::string(reinterpret_cast<const char*>(encoded), static_cast<std::size_t>(encoded_length));
}

bool file_matches_sha512(const std::filesystem::path& file, const std::string& expected) {
  const auto actual = sha512_base64_of_file(file);
  return actual && *actual == expected;
}

}  // namespace installer
