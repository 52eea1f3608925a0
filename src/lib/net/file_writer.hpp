#pragma once
// A file written through an 8192-byte buffer, as downloads write their bodies.

#include <cstddef>
#include <filesystem>
#include <string_view>
#include <vector>

#include "core/result.hpp"
#include "core/unique_fd.hpp"

namespace installer::net {

class BufferedFileWriter {
 public:
  static constexpr std::size_t kCapacity = 8192;

  // Creates or truncates the file for writing, permission bits 0666 before the umask. Errors read
  // "<description> (os error N)".
  static Result<BufferedFileWriter> create(const std::filesystem::path& path);
  // Opens an existing file to write after its last byte (a download that continues).
  static Result<BufferedFileWriter> append(const std::filesystem::path& path);

  // Dropping the writer closes the file without writing what is still buffered: after a failure the
  // partial file stays as it is.

  Status write(std::string_view data);
  // Writes out the buffer and closes the file.
  Status finish();

 private:
  static Result<BufferedFileWriter> open_with(const std::filesystem::path& path, int flags);
  explicit BufferedFileWriter(UniqueFd fd);
  Status write_all(std::string_view data);
  Status flush_buffer();

  UniqueFd fd_;
  std::vector<char> buffer_;
};

}  // namespace installer::net
