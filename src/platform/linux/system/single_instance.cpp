// Single instance on Linux: an abstract Unix socket named after the identifier and the user. The
// kernel frees the name when the running copy ends, even by a crash. Abstract names carry no
// permissions, so both ends check the other's user with the peer's credentials: a running copy only
// takes starts of its own user, and a start never hands its arguments to another user's listener.

#include "platform/single_instance.hpp"

#include <glib.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstring>
#include <memory>

#include "core/unique_fd.hpp"
#include "linux/system/main_context.hpp"
#include "single_instance/handover_reader.hpp"
#include "single_instance/handover_stream.hpp"

namespace installer::platform {
namespace {

constexpr int kBacklog = 8;

struct Address {
  sockaddr_un address{};
  socklen_t length = 0;
};

// Abstract: the name starts with a NUL byte and has no file behind it.
Address abstract_address(const std::string& name) {
  Address result;
  result.address.sun_family = AF_UNIX;
  const std::size_t size = std::min(name.size(), sizeof result.address.sun_path - 1);
  std::memcpy(result.address.sun_path + 1, name.data(), size);
  result.length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + size);
  return result;
}

bool peer_is_this_user(int fd) {
  ucred credentials{};
  socklen_t length = sizeof credentials;
  if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0) return false;
  return credentials.uid == ::getuid();
}

UniqueFd accept_same_user(int listening) {
  UniqueFd peer(::accept4(listening, nullptr, nullptr, SOCK_CLOEXEC));
  if (!peer || !peer_is_this_user(peer.get())) return {};
  return peer;
}

class SocketListener final : public InstanceListener {
 public:
  SocketListener(UniqueFd socket, std::function<void(const SecondStart&)> on_second_start)
      : reader_(std::move(socket), accept_same_user,
                [shared = std::make_shared<std::function<void(const SecondStart&)>>(std::move(on_second_start))](
                    SecondStart start) {
                  post_to_main_context([shared, start = std::move(start)] { (*shared)(start); });
                }) {}

 private:
  HandoverReader reader_;
};

bool hand_over(const Address& address, const SecondStart& self, const BeforeHandover& before_handover) {
  UniqueFd socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
  if (!socket) return false;
  if (::connect(socket.get(), reinterpret_cast<const sockaddr*>(&address.address), address.length) != 0) return false;
  if (!peer_is_this_user(socket.get())) return false;
  if (before_handover) {
    ucred credentials{};
    socklen_t length = sizeof credentials;
    if (::getsockopt(socket.get(), SOL_SOCKET, SO_PEERCRED, &credentials, &length) == 0)
      before_handover(credentials.pid);
  }
  return send_handover(socket.get(), encode_second_start(self), MSG_NOSIGNAL);
}

}  // namespace

InstanceClaim claim_single_instance(const std::string& identifier, const SecondStart& self,
                                    std::function<void(const SecondStart&)> on_second_start,
                                    const BeforeHandover& before_handover) {
  const Address address = abstract_address(instance_name(identifier, ::getuid()));
  // Twice: a running copy that is between binding and listening refuses the first connection.
  for (int attempt = 0; attempt < 2; ++attempt) {
    UniqueFd socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (!socket) break;
    if (::bind(socket.get(), reinterpret_cast<const sockaddr*>(&address.address), address.length) == 0) {
      if (::listen(socket.get(), kBacklog) != 0) break;
      return {InstanceClaim::Kind::Primary, std::make_unique<SocketListener>(std::move(socket), std::move(on_second_start))};
    }
    if (errno != EADDRINUSE) break;
    if (hand_over(address, self, before_handover)) return {InstanceClaim::Kind::HandedOver, nullptr};
    g_usleep(50 * 1000);
  }
  return {InstanceClaim::Kind::Unavailable, nullptr};
}

}  // namespace installer::platform
