// publish-release: the publisher's whole step of making a release the installer accepts.
//
//   publish-release keygen KEY_FILE
//       makes a new Ed25519 key pair; writes the private key to KEY_FILE (created, mode 0600, never
//       overwritten, never printed) and prints the public key for settings' release_public_keys
//   publish-release public-key KEY_FILE
//       prints the public key of a private key file
//   publish-release sign KEY_FILE ARCHIVE VERSION [PATH [RELEASE_DATE]]
//       prints the release description (latest-mac.yml) of ARCHIVE: version, path (default: the
//       archive's file name), sha512, releaseDate (default: now, UTC) and signature
//
// It signs with the core's own sign_release_digest over the digest the host's own sha512_of_file
// computes, so what it writes is exactly what verify_file checks. Exit status 0 on success, 1 on a
// failure (said on standard error), 2 on a usage error.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <sodium.h>
#include <string>

#include "core/base64.hpp"
#include "files/file_digest.hpp"
#include "files/release_signature.hpp"

using namespace installer;

namespace {

constexpr const char* kUsage =
    "usage: publish-release keygen KEY_FILE\n"
    "       publish-release public-key KEY_FILE\n"
    "       publish-release sign KEY_FILE ARCHIVE VERSION [PATH [RELEASE_DATE]]\n";

int failure(const std::string& text) {
  std::cerr << "publish-release: " << text << "\n";
  return 1;
}

// The private key file: one line, the standard Base64 of libsodium's 64-byte secret key.
int write_key(const std::filesystem::path& file, const ReleaseSecretKey& key) {
  const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) return failure(file.string() + ": " + std::strerror(errno));
  std::string text = base64(key.data(), key.size()) + "\n";
  const bool written = ::fchmod(fd, 0600) == 0 && ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  sodium_memzero(text.data(), text.size());
  if (::close(fd) != 0 || !written) {
    std::filesystem::remove(file);
    return failure(file.string() + ": could not be written");
  }
  return 0;
}

std::optional<ReleaseSecretKey> read_key(const std::filesystem::path& file) {
  std::ifstream input(file);
  std::string text((std::istreambuf_iterator<char>(input)), std::istreambuf_iterator<char>());
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  ReleaseSecretKey key;
  std::size_t length = 0;
  const char* end = nullptr;
  const bool ok = input.good() || input.eof();
  const bool decoded = ok && sodium_base642bin(key.data(), key.size(), text.data(), text.size(), nullptr, &length, &end,
                                               sodium_base64_VARIANT_ORIGINAL) == 0 &&
                       end == text.data() + text.size() && length == key.size();
  sodium_memzero(text.data(), text.size());
  if (!decoded) return std::nullopt;
  return key;
}

std::string utc_now() {
  const std::time_t seconds = std::time(nullptr);
  std::tm parts{};
  ::gmtime_r(&seconds, &parts);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S.000Z", &parts);
  return text;
}

// A YAML single-quoted scalar: taken as written, whatever it looks like ("2.0" stays a text).
std::string quoted(const std::string& text) {
  std::string out = "'";
  for (const char c : text) out += c == '\'' ? std::string("''") : std::string(1, c);
  return out + "'";
}

bool has_control_characters(const std::string& text) {
  for (const unsigned char c : text)
    if (c < 0x20 || c == 0x7f) return true;
  return false;
}

int sign(int argc, char** argv) {
  const std::filesystem::path archive = argv[3];
  const std::string version = argv[4];
  const std::string path = argc > 5 ? argv[5] : archive.filename().string();
  const std::string date = argc > 6 ? argv[6] : utc_now();
  for (const auto& text : {version, path, date})
    if (text.empty() || has_control_characters(text)) return failure("version, path and date must be non-empty single lines");
  auto key = read_key(argv[2]);
  if (!key) return failure(std::string(argv[2]) + " is not a private key made by publish-release keygen");
  const auto digest = sha512_of_file(archive);
  if (!digest) return failure(archive.string() + " is not a regular file that can be read");
  const std::string signature = sign_release_digest(*digest, *key);
  sodium_memzero(key->data(), key->size());
  std::error_code size_error;
  const auto size = std::filesystem::file_size(archive, size_error);
  const std::string sha512 = sha512_base64(*digest);
  // `files` repeats the archive for the other readers of the description, which read that list.
  std::cout << "version: " << quoted(version) << "\n"
            << "files:\n"
            << "  - url: " << quoted(path) << "\n"
            << "    sha512: " << sha512 << "\n"
            << "    size: " << size << "\n"
            << "path: " << quoted(path) << "\n"
            << "sha512: " << sha512 << "\n"
            << "releaseDate: " << quoted(date) << "\n"
            << "signature: " << signature << "\n";
  return std::cout.flush() ? 0 : failure("could not write the description");
}

}  // namespace

int main(int argc, char** argv) {
  const std::string command = argc > 1 ? argv[1] : "";
  if (command == "keygen" && argc == 3) {
    auto key = make_release_key();
    if (const int status = write_key(argv[2], key)) return status;
    std::cout << encode_release_public_key(public_half(key)) << "\n";
    sodium_memzero(key.data(), key.size());
    return 0;
  }
  if (command == "public-key" && argc == 3) {
    auto key = read_key(argv[2]);
    if (!key) return failure(std::string(argv[2]) + " is not a private key made by publish-release keygen");
    std::cout << encode_release_public_key(public_half(*key)) << "\n";
    sodium_memzero(key->data(), key->size());
    return 0;
  }
  if (command == "sign" && argc >= 5 && argc <= 7) return sign(argc, argv);
  std::cerr << kUsage;
  return 2;
}
