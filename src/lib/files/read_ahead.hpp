#pragma once
// Reads a file descriptor on a thread of its own, a few pieces ahead of the consumer, so that copying
// the bytes out of the page cache overlaps with whatever the consumer does with them.

#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <optional>
#include <span>
#include <thread>
#include <vector>

namespace installer {

class ReadAhead {
 public:
  // Reads `fd` (not owned; it must stay open while this object lives) from its current offset.
  ReadAhead(int fd, std::size_t piece_size, std::size_t pieces_ahead);
  ReadAhead(const ReadAhead&) = delete;
  ReadAhead& operator=(const ReadAhead&) = delete;

  struct Piece {
    std::span<const unsigned char> bytes;  // empty at the end of the file and after an error
    int error = 0;                         // errno of a failed read
  };
  // The next piece, in file order. Its bytes stay valid until the next call. Once the end or an error
  // has been handed out, every later call answers the same.
  Piece next();

 private:
  struct Slot {
    std::vector<unsigned char> bytes;
    std::size_t size = 0;
    int error = 0;
  };
  void read_all(std::stop_token stop);

  int fd_;
  std::vector<Slot> slots_;
  std::mutex mutex_;
  std::condition_variable_any changed_;
  std::size_t produced_ = 0;  // pieces read so far
  std::size_t consumed_ = 0;  // pieces handed out and given back
  bool holding_ = false;      // the consumer holds slot consumed_ % slots
  std::optional<Piece> last_;
  // Declared last: it starts once everything above exists, and is stopped and joined first, also
  // when the consumer quits before the end.
  std::jthread reader_;
};

}  // namespace installer
