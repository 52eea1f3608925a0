#pragma once
// Attributes for the programs the host starts: they begin with default signal handling. The host
// ignores SIGPIPE (a closed pipe or socket is an error it handles, not the end of the process), and
// an ignored signal would otherwise stay ignored in every program it starts.

#include <signal.h>
#include <spawn.h>

namespace installer {

class ChildSpawnAttributes {
 public:
  ChildSpawnAttributes() {
    ok_ = posix_spawnattr_init(&attributes_) == 0;
    if (!ok_) return;
    sigset_t defaults, unblocked;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    sigemptyset(&unblocked);
    ok_ = posix_spawnattr_setsigdefault(&attributes_, &defaults) == 0 &&
          posix_spawnattr_setsigmask(&attributes_, &unblocked) == 0 &&
          posix_spawnattr_setflags(&attributes_, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK) == 0;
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
