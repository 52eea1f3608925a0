/*
 * Loops because send may accept only part of the data.
 */
#include "single_instance/handover_stream.hpp"

#include <sys/socket.h>

#include <cerrno>
#include <cstddef>

namespace installer {

bool send_handover(int fd, std::string_view data, int flags) {
  while (!data.empty()) {
    const ssize_t written = ::send(fd, data.data(), data.size(), flags);
    // A signal interrupted the call before any byte was taken, so it is repeated unchanged.
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    data.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

}  // namespace installer
