#include "files/file_digest.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "core/base64.hpp"
#include "core/system_text.hpp"
#include "core/unique_fd.hpp"
#include "platform/sha512.hpp"

namespace installer {
namespace {

// Larger reads than the page's historical 8 KiB measurably speed up the digest.
constexpr std::size_t kReadSize = 64 * 1024;

bool is_regular_file(const struct stat& info) { return S_ISREG(info.st_mode); }

// Only a regular file is read: a FIFO or a device (/dev/zero) would hold the worker forever, at the
// open or in the reads. Opening without blocking keeps a FIFO without a writer from holding the open.
UniqueFd open_regular_file(const std::filesystem::path& file) {
  struct stat info;
  // Looked at first, so that no device is even opened; opening some has effects of its own.
  if (::stat(file.c_str(), &info) != 0 || !is_regular_file(info)) return {};
  UniqueFd input(::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  // Checked again on what was opened, in case the name was replaced in between.
  if (!input || ::fstat(input.get(), &info) != 0 || !is_regular_file(info)) return {};
  const int flags = ::fcntl(input.get(), F_GETFL);
  if (flags < 0 || ::fcntl(input.get(), F_SETFL, flags & ~O_NONBLOCK) != 0) return {};
#if defined(POSIX_FADV_SEQUENTIAL)
  ::posix_fadvise(input.get(), 0, 0, POSIX_FADV_SEQUENTIAL);
#endif
  return input;
}

}  // namespace

std::optional<platform::Sha512Digest> sha512_of_file(const std::filesystem::path& file) {
  if (!is_system_text(file.native())) return std::nullopt;
  UniqueFd input = open_regular_file(file);
  if (!input) return std::nullopt;

  platform::Sha512 digest;
  std::vector<unsigned char> buffer(kReadSize);
  for (;;) {
    const ssize_t n = ::read(input.get(), buffer.data(), buffer.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return std::nullopt;
    }
    if (n == 0) break;
    if (!digest.update(buffer.data(), static_cast<std::size_t>(n))) return std::nullopt;
  }
  return digest.finish();
}

std::string sha512_base64(const platform::Sha512Digest& digest) { return base64(digest.data(), digest.size()); }

std::optional<std::string> sha512_base64_of_file(const std::filesystem::path& file) {
  const auto digest = sha512_of_file(file);
  if (!digest) return std::nullopt;
  return sha512_base64(*digest);
}

bool file_matches_sha512(const std::filesystem::path& file, const std::string& expected) {
  const auto actual = sha512_base64_of_file(file);
  return actual && *actual == expected;
}

}  // namespace installer
