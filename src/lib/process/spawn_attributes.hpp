#pragma once
// Attributes for the programs the host starts: they begin with default signal handling. The host
// ignores SIGPIPE (a closed pipe or socket is an error it handles, not the end of the process), and
// an ignored signal would otherwise stay ignored in every program it starts.

#include <signal.h>
#include <spawn.h>

namespace installer {

class ChildSpawnAttributes {
 public:
#if defined(__APPLE__)
  // Only the descriptors the file actions name reach the program. macOS has no pipe2, so a pipe is
  // made first and marked close-on-exec after: a program started in between by another thread
  // must not inherit it. Every spawn through these attributes must name the standard streams it
  // passes on.
  static constexpr short kFlags = POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_CLOEXEC_DEFAULT;
#else
  static constexpr short kFlags = POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK;
#endif

  ChildSpawnAttributes() {
    ok_ = posix_spawnattr_init(&attributes_) == 0;
    if (!ok_) return;
    sigset_t defaults, unblocked;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    sigemptyset(&unblocked);
    ok_ = posix_spawnattr_setsigdefault(&attributes_, &defaults) == 0 &&
          posix_spawnattr_setsigmask(&attributes_, &unblocked) == 0 &&
          posix_spawnattr_setflags(&attributes_, kFlags) == 0;
  }
  ~ChildSpawnAttributes() { posix_spawnattr_destroy(&attributes_); }
  ChildSpawnAttributes(const ChildSpawnAttributes&) = delete;
  ChildSpawnAttributes& operator=(const ChildSpawnAttributes&) = delete;

  bool ok() const { return ok_; }
  const posix_spawnattr_t* get() const { return &attributes_; }

 private:
  posix_spawnattr_t attributes_;
  bool ok_ = false;
};

}  // namespace installer
