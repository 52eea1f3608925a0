/*
 * Gathers small pieces in memory and writes them to a file in batches. Both ways of opening share
 * one helper and differ only in flags. finish() must be the last call, because it gives up the
 * descriptor that write() needs.
 */
#include "net/file_writer.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "core/os_error.hpp"
#include "core/system_text.hpp"

namespace installer::net {

Result<BufferedFileWriter> BufferedFileWriter::open_with(const std::filesystem::path& path, int flags) {
  // c_str() ends at the first NUL, so a path holding one would name another file.
  if (!is_system_text(path.native())) return fail(kNulByteText);
  const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC | flags, 0666);
  if (fd < 0) return fail(last_os_error_text());
  return BufferedFileWriter(UniqueFd(fd));
}

Result<BufferedFileWriter> BufferedFileWriter::create(const std::filesystem::path& path) {
  return open_with(path, O_CREAT | O_TRUNC);
}

Result<BufferedFileWriter> BufferedFileWriter::append(const std::filesystem::path& path) {
  return open_with(path, O_APPEND);
}

BufferedFileWriter::BufferedFileWriter(UniqueFd fd) : fd_(std::move(fd)) { buffer_.reserve(kCapacity); }

Status BufferedFileWriter::write(std::string_view data) {
  // Flushing first keeps the order: with 8000 bytes held, a 300-byte piece sends the 8000, then
  // waits itself; a sum of exactly 8192 still fits.
  if (buffer_.size() + data.size() > kCapacity)
    if (auto flushed = flush_buffer(); !flushed) return flushed;
  // A piece as large as the buffer goes straight to the file.
  if (data.size() >= kCapacity) return write_all(data);
  buffer_.insert(buffer_.end(), data.begin(), data.end());
  return success();
}

Status BufferedFileWriter::finish() {
  if (auto flushed = flush_buffer(); !flushed) return flushed;
  // Closing can report a failed delayed write (NFS, quota), so it is not left to the destructor.
  if (::close(fd_.release()) != 0) return fail(last_os_error_text());
  return success();
}

Status BufferedFileWriter::write_all(std::string_view data) {
  while (!data.empty()) {
    const ssize_t written = ::write(fd_.get(), data.data(), data.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return fail(last_os_error_text());
    }
    // A write may take only part: after 5000 of 8192 bytes, the loop sends the other 3192.
    data.remove_prefix(static_cast<std::size_t>(written));
  }
  return success();
}

Status BufferedFileWriter::flush_buffer() {
  auto status = write_all(std::string_view(buffer_.data(), buffer_.size()));
  // Emptied on failure too, so no bytes are sent twice.
  buffer_.clear();
  return status;
}

}  // namespace installer::net
