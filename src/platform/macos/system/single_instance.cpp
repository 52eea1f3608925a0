// Single instance on macOS: a Unix socket in a folder of this user's own, since macOS has no abstract
// socket names. A lock on a file beside the socket decides which copy is the running one; the kernel
// drops the lock when that copy ends, even by a crash, so a socket left behind is simply replaced.
// Both ends still check the other's user: a running copy only takes starts of its own user, and a
// start never hands its arguments to another user's listener.

#include "platform/single_instance.hpp"

#include <dispatch/dispatch.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>

#include "core/unique_fd.hpp"
#include "platform/temp_dir.hpp"
#include "single_instance/handover_reader.hpp"
#include "single_instance/handover_stream.hpp"

namespace installer::platform {
namespace {

namespace fs = std::filesystem;

constexpr int kBacklog = 8;
constexpr int kAttempts = 3;
constexpr useconds_t kRetryPause = 50 * 1000;  // a running copy may hold the lock but not listen yet

// The folder exists as a directory of this user's that nobody else may enter; anything else (a link,
// another user's folder, open permissions) leaves the facility off.
std::optional<fs::path> private_folder(const fs::path& folder) {
  if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return std::nullopt;
  struct stat info;
  if (::lstat(folder.c_str(), &info) != 0) return std::nullopt;
  if (!S_ISDIR(info.st_mode) || info.st_uid != ::getuid() || (info.st_mode & (S_IRWXG | S_IRWXO)) != 0)
    return std::nullopt;
  return folder;
}

// sun_path holds 104 bytes: nothing for a longer path.
std::optional<sockaddr_un> socket_address(const fs::path& path) {
  sockaddr_un address{};
  const std::string text = path.string();
  if (text.size() >= sizeof address.sun_path) return std::nullopt;
  address.sun_family = AF_UNIX;
  std::memcpy(address.sun_path, text.c_str(), text.size() + 1);
  address.sun_len = static_cast<std::uint8_t>(SUN_LEN(&address));
  return address;
}

// macOS has neither SOCK_CLOEXEC nor accept4; the child processes the host starts close every
// descriptor they are not given anyway.
UniqueFd close_on_exec(int fd) {
  if (fd >= 0) ::fcntl(fd, F_SETFD, FD_CLOEXEC);
  return UniqueFd(fd);
}

InstanceClaim unavailable() { return {InstanceClaim::Kind::Unavailable, nullptr}; }

bool peer_is_this_user(int fd) {
  uid_t uid = 0;
  gid_t gid = 0;
  return ::getpeereid(fd, &uid, &gid) == 0 && uid == ::getuid();
}

UniqueFd accept_same_user(int listening) {
  UniqueFd peer = close_on_exec(::accept(listening, nullptr, nullptr));
  if (!peer || !peer_is_this_user(peer.get())) return {};
  return peer;
}

using OnSecondStart = std::function<void(const SecondStart&)>;

// One start on its way to the main queue, which the application's event loop runs.
struct PostedStart {
  std::shared_ptr<OnSecondStart> on_second_start;
  SecondStart start;
};

void run_posted_start(void* context) {
  const std::unique_ptr<PostedStart> posted(static_cast<PostedStart*>(context));
  (*posted->on_second_start)(posted->start);
}

class SocketListener final : public InstanceListener {
 public:
  SocketListener(UniqueFd lock, UniqueFd socket, fs::path socket_path, OnSecondStart on_second_start)
      : lock_(std::move(lock)),
        socket_path_(std::move(socket_path)),
        reader_(std::move(socket), accept_same_user,
                [shared = std::make_shared<OnSecondStart>(std::move(on_second_start))](SecondStart start) {
                  ::dispatch_async_f(::dispatch_get_main_queue(), new PostedStart{shared, std::move(start)},
                                     run_posted_start);
                }) {}
  // The socket file goes first, then the socket (the reader), then the lock: the next copy to take
  // the lock binds afresh.
  ~SocketListener() override { ::unlink(socket_path_.c_str()); }
  SocketListener(const SocketListener&) = delete;
  SocketListener& operator=(const SocketListener&) = delete;

 private:
  UniqueFd lock_;
  fs::path socket_path_;
  HandoverReader reader_;
};

UniqueFd listen_at(const fs::path& path, const sockaddr_un& address) {
  ::unlink(path.c_str());  // left by a copy that ended without cleaning up
  UniqueFd socket = close_on_exec(::socket(AF_UNIX, SOCK_STREAM, 0));
  if (!socket || ::bind(socket.get(), reinterpret_cast<const sockaddr*>(&address), address.sun_len) != 0 ||
      ::listen(socket.get(), kBacklog) != 0)
    return {};
  return socket;
}

bool hand_over(const sockaddr_un& address, const SecondStart& self, const BeforeHandover& before_handover) {
  const UniqueFd socket = close_on_exec(::socket(AF_UNIX, SOCK_STREAM, 0));
  if (!socket) return false;
  const int on = 1;
  // A running copy that vanishes mid-handover is an error here, not a SIGPIPE.
  ::setsockopt(socket.get(), SOL_SOCKET, SO_NOSIGPIPE, &on, sizeof on);
  if (::connect(socket.get(), reinterpret_cast<const sockaddr*>(&address), address.sun_len) != 0) return false;
  if (!peer_is_this_user(socket.get())) return false;
  if (before_handover) {
    pid_t pid = 0;
    socklen_t length = sizeof pid;
    if (::getsockopt(socket.get(), SOL_LOCAL, LOCAL_PEERPID, &pid, &length) == 0) before_handover(pid);
  }
  return send_handover(socket.get(), encode_second_start(self), 0);
}

}  // namespace

InstanceClaim claim_single_instance(const std::string& identifier, const SecondStart& self,
                                    std::function<void(const SecondStart&)> on_second_start,
                                    const BeforeHandover& before_handover) {
  const auto folder = private_folder(user_temp_dir() / instance_name(identifier, ::getuid()));
  if (!folder) return unavailable();
  const fs::path socket_path = *folder / "socket";
  const auto address = socket_address(socket_path);
  if (!address) return unavailable();
  UniqueFd lock(::open((*folder / "lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600));
  if (!lock) return unavailable();
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    if (::flock(lock.get(), LOCK_EX | LOCK_NB) == 0) {
      UniqueFd socket = listen_at(socket_path, *address);
      if (!socket) return unavailable();
      return {InstanceClaim::Kind::Primary, std::make_unique<SocketListener>(std::move(lock), std::move(socket),
                                                                             socket_path, std::move(on_second_start))};
    }
    if (errno != EWOULDBLOCK) return unavailable();
    if (hand_over(*address, self, before_handover)) return {InstanceClaim::Kind::HandedOver, nullptr};
    ::usleep(kRetryPause);
  }
  return unavailable();
}

}  // namespace installer::platform
