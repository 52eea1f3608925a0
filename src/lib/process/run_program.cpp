/*
 * Starts a program with posix_spawn and blocks until it ends, answering with an errno value or the
 * exit code. The argument vector, the file actions for descriptors 0 to 2 and the attributes are
 * prepared first, and a failure in any of them ends the call before a child exists. waitpid then
 * collects the child, so no zombie stays behind.
 */
#include "process/run_program.hpp"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>

#include "core/system_text.hpp"
#include "process/spawn_attributes.hpp"

extern char** environ;

namespace installer {
namespace {

// posix_spawn file actions, destroyed on every path.
class FileActions {
 public:
  FileActions() { ok_ = posix_spawn_file_actions_init(&actions_) == 0; }
  ~FileActions() {
    if (ok_) posix_spawn_file_actions_destroy(&actions_);
  }
  FileActions(const FileActions&) = delete;
  FileActions& operator=(const FileActions&) = delete;

  bool ok() const { return ok_; }
  posix_spawn_file_actions_t* get() { return &actions_; }

 private:
  posix_spawn_file_actions_t actions_;
  bool ok_ = false;
};

}  // namespace

ProgramOutcome run_program(const std::filesystem::path& program, const std::vector<std::string>& args,
                           ChildOutput output) {
  if (!is_system_command(program.native(), args)) return {EINVAL, std::nullopt};
  std::vector<char*> argv;
  std::string program_text = program.string();
  argv.push_back(program_text.data());
  // argv needs writable pointers, so the arguments are copied. It points into these strings: the
  // vector must not grow after the loop and must outlive the spawn.
  std::vector<std::string> owned(args);
  for (auto& arg : owned) argv.push_back(arg.data());
  argv.push_back(nullptr);

  FileActions actions;
  if (!actions.ok()) return {ENOMEM, std::nullopt};
  if (output == ChildOutput::Discard) {
    for (int fd : {0, 1, 2}) {
      const int flags = fd == 0 ? O_RDONLY : O_WRONLY;
      if (int error = posix_spawn_file_actions_addopen(actions.get(), fd, "/dev/null", flags, 0)) return {error, {}};
    }
  } else {
#if defined(__APPLE__)
    // The attributes close every descriptor not named here.
    for (int fd : {0, 1, 2})
      if (int error = posix_spawn_file_actions_addinherit_np(actions.get(), fd)) return {error, {}};
#endif
  }

  ChildSpawnAttributes attributes;
  if (!attributes.ok()) return {ENOMEM, std::nullopt};
  pid_t pid = 0;
  // posix_spawn returns its error number instead of setting errno.
  if (int error = posix_spawn(&pid, program_text.c_str(), actions.get(), attributes.get(), argv.data(), environ))
    return {error, std::nullopt};

  int status = 0;
  // A handled signal can interrupt the wait with EINTR while the child still runs, so the wait is
  // repeated.
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return {errno, std::nullopt};
  }
  // Exit status 3 gives {0, 3}; death by a signal gives {0, nothing}, which counts as started but
  // not as succeeded.
  if (WIFEXITED(status)) return {0, WEXITSTATUS(status)};
  return {0, std::nullopt};
}

}  // namespace installer
