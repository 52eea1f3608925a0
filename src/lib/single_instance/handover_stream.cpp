#include "single_instance/handover_stream.hpp"

#include <sys/socket.h>
#include <sys/time.h>

#include <cerrno>
#include <cstddef>

namespace installer {
namespace {
constexpr std::size_t kMaxMessage = 64 * 1024;
constexpr timeval kReadLimit{1, 0};
}  // namespace

bool send_handover(int fd, std::string_view data, int flags) {
  while (!data.empty()) {
    const ssize_t written = ::send(fd, data.data(), data.size(), flags);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    data.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

std::optional<std::string> receive_handover(int fd) {
  ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &kReadLimit, sizeof kReadLimit);
  std::string message;
  char buffer[4096];
  while (message.size() <= kMaxMessage) {
    const ssize_t got = ::recv(fd, buffer, sizeof buffer, 0);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return std::nullopt;
    if (got == 0) return message;
    message.append(buffer, static_cast<std::size_t>(got));
  }
  return std::nullopt;
}

}  // namespace installer
