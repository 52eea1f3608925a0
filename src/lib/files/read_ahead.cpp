/*
 * Passes file data from one reading thread to one consumer through a ring of slots. The reader
 * fills slot produced_ % slots and then raises produced_, while next() hands out slot consumed_ %
 * slots and raises consumed_ one call later. Both counters change under mutex_, and changed_ wakes
 * the other side.
 */
#include "files/read_ahead.hpp"

#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace installer {

ReadAhead::ReadAhead(int fd, std::size_t piece_size, std::size_t pieces_ahead)
    : fd_(fd), slots_(std::max<std::size_t>(pieces_ahead, 1)) {
  for (auto& slot : slots_) slot.bytes.resize(piece_size);
  reader_ = std::jthread([this](std::stop_token stop) { read_all(stop); });
}

void ReadAhead::read_all(std::stop_token stop) {
  for (;;) {
    Slot* slot = nullptr;
    {
      std::unique_lock lock(mutex_);
      // Every slot is either filled and waiting or held by the consumer until it asks for the next.
      if (!changed_.wait(lock, stop, [&] { return produced_ - consumed_ < slots_.size(); })) return;
      slot = &slots_[produced_ % slots_.size()];
    }
    // Read without the lock: until produced_ is raised, next() does not look at this slot.
    ssize_t n;
    do n = ::read(fd_, slot->bytes.data(), slot->bytes.size());
    while (n < 0 && errno == EINTR);
    slot->size = n > 0 ? static_cast<std::size_t>(n) : 0;
    slot->error = n < 0 ? errno : 0;
    {
      std::lock_guard lock(mutex_);
      ++produced_;
    }
    changed_.notify_all();
    if (n <= 0) return;
  }
}

ReadAhead::Piece ReadAhead::next() {
  std::unique_lock lock(mutex_);
  // The reader has stopped after its final piece, so waiting again would block forever.
  if (last_) return *last_;
  if (holding_) {
    ++consumed_;
    holding_ = false;
    changed_.notify_all();
  }
  changed_.wait(lock, [&] { return produced_ > consumed_; });
  const Slot& slot = slots_[consumed_ % slots_.size()];
  if (slot.size == 0) {
    last_ = Piece{{}, slot.error};
    return *last_;
  }
  holding_ = true;
  return {{slot.bytes.data(), slot.size}, 0};
}

}  // namespace installer
