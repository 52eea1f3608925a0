/*
 * Spawns a program with its three standard streams on pipes, reads output and error until both
 * end, then reaps the child and returns its exit code with both texts. The order matters: the
 * parent closes its own copies of the child's pipe ends before draining, or the reads would never
 * see end of file. It waits only after draining, because a child blocked on a full pipe cannot
 * exit. The pipes belong to UniqueFd members, so an early error return closes whatever was opened.
 */
#include "process/captured_program.hpp"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <vector>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "core/os_error.hpp"
#include "core/system_text.hpp"
#include "core/unique_fd.hpp"
#include "process/spawn_attributes.hpp"

extern char** environ;

namespace installer {
namespace {

struct Pipe {
  UniqueFd read, write;
};

Result<Pipe> make_pipe() {
  int fds[2];
#if defined(__APPLE__)
  // No pipe2: the spawn attributes keep the pipe from programs started before it is marked.
  if (::pipe(fds) != 0) return fail(last_os_error_text());
  // Both ends are owned before the flags are set, so a failing fcntl still closes them on return.
  Pipe pipe{UniqueFd(fds[0]), UniqueFd(fds[1])};
  for (int fd : fds)
    if (::fcntl(fd, F_SETFD, FD_CLOEXEC) != 0) return fail(last_os_error_text());
  return pipe;
#else
  if (::pipe2(fds, O_CLOEXEC) != 0) return fail(last_os_error_text());
  return Pipe{UniqueFd(fds[0]), UniqueFd(fds[1])};
#endif
}

class SpawnActions {
 public:
  SpawnActions() { posix_spawn_file_actions_init(&actions_); }
  ~SpawnActions() { posix_spawn_file_actions_destroy(&actions_); }
  SpawnActions(const SpawnActions&) = delete;
  SpawnActions& operator=(const SpawnActions&) = delete;
  // The duplicate made in the child lacks the close-on-exec flag, so it survives into the program
  // while the pipe's original descriptors close.
  void dup2(int from, int to) { posix_spawn_file_actions_adddup2(&actions_, from, to); }
  const posix_spawn_file_actions_t* get() const { return &actions_; }

 private:
  posix_spawn_file_actions_t actions_;
};

// The parent's environment with PATH replaced when a prefix is asked for.
std::vector<std::string> child_environment(const std::optional<std::filesystem::path>& path_prefix) {
  std::vector<std::string> env;
  std::string path_value;
  for (char** entry = environ; *entry; ++entry) {
    if (std::strncmp(*entry, "PATH=", 5) == 0) {
      path_value = *entry + 5;
      // Left out here and appended once below: with prefix /a, PATH=/usr/bin becomes
      // PATH=/a:/usr/bin.
      if (path_prefix) continue;
    }
    env.emplace_back(*entry);
  }
  if (path_prefix) {
    std::string path = "PATH=" + path_prefix->string();
    // No colon after the prefix when PATH is empty or missing, since an empty entry means the
    // current directory.
    if (!path_value.empty()) path += ":" + path_value;
    env.push_back(std::move(path));
  }
  return env;
}

// The result points into `strings`, which must outlive it unchanged; the closing null ends the
// list for posix_spawn.
std::vector<char*> pointers(std::vector<std::string>& strings) {
  std::vector<char*> out;
  for (auto& s : strings) out.push_back(s.data());
  out.push_back(nullptr);
  return out;
}

// Reads both pipes to their ends at once, so a program that fills one never stalls on the other.
void drain(UniqueFd& out_fd, UniqueFd& err_fd, std::string& out, std::string& err) {
  std::vector<char> buffer(65536);  // off the stack: this may run on any thread
  while (out_fd.get() >= 0 || err_fd.get() >= 0) {
    // A finished stream's descriptor is negative, and poll ignores negative entries.
    pollfd fds[2] = {{out_fd.get(), POLLIN, 0}, {err_fd.get(), POLLIN, 0}};
    if (::poll(fds, 2, -1) < 0) {
      if (errno == EINTR) continue;
      return;
    }
    for (int i = 0; i < 2; ++i) {
      // Any event leads to a read, not just POLLIN: a hang-up without data must reach the read
      // that returns 0 and closes the end.
      if (fds[i].fd < 0 || !fds[i].revents) continue;
      UniqueFd& fd = i == 0 ? out_fd : err_fd;
      const ssize_t n = ::read(fd.get(), buffer.data(), buffer.size());
      if (n > 0)
        (i == 0 ? out : err).append(buffer.data(), static_cast<std::size_t>(n));
      else if (n == 0 || errno != EINTR)
        fd.reset();
    }
  }
}

}  // namespace

Result<CapturedRun> run_captured(const ProgramCall& call) {
  if (!is_system_command(call.program.native(), call.args)) return fail(kNulByteText);
  auto in = make_pipe();
  if (!in) return in.error();
  auto out = make_pipe();
  if (!out) return out.error();
  auto err = make_pipe();
  if (!err) return err.error();

  SpawnActions actions;
  actions.dup2(in->read.get(), STDIN_FILENO);
  actions.dup2(out->write.get(), STDOUT_FILENO);
  actions.dup2(err->write.get(), STDERR_FILENO);

  std::vector<std::string> argv_strings{call.program.string()};
  argv_strings.insert(argv_strings.end(), call.args.begin(), call.args.end());
  auto argv = pointers(argv_strings);
  auto env_strings = child_environment(call.path_prefix);
  auto envp = pointers(env_strings);

  ChildSpawnAttributes attributes;
  if (!attributes.ok()) return fail(os_error_text(ENOMEM));
  pid_t pid;
  const int spawned =
      ::posix_spawn(&pid, argv_strings[0].c_str(), actions.get(), attributes.get(), argv.data(), envp.data());
  // posix_spawn returns its error number, so errno is not consulted here.
  if (spawned != 0) return fail(os_error_text(spawned));
  in->read.reset();
  in->write.reset();
  out->write.reset();
  err->write.reset();

  CapturedRun run;
  drain(out->read, err->read, run.out, run.err);
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return fail(last_os_error_text());
  }
  run.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

std::string joined_lines(const std::string& output) {
  std::string out;
  // The result is at most one byte longer than the input, for a line feed added to the last line.
  out.reserve(output.size() + 1);
  std::size_t start = 0;
  while (start < output.size()) {
    std::size_t end = output.find('\n', start);
    if (end == std::string::npos) end = output.size();
    std::size_t line_end = end;
    // Only a carriage return directly before a line feed goes: "a\r\nb\r" becomes "a\nb\r\n".
    if (line_end > start && end < output.size() && output[line_end - 1] == '\r') --line_end;
    out.append(output, start, line_end - start);
    out += '\n';
    start = end + 1;
  }
  return out;
}

}  // namespace installer
