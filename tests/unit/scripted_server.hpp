/*
 * Spawns a Python script with a pipe as its stdout and reads the first line it prints as the port
 * number. The constructor waits for that line, so url() and port() are valid once the object
 * exists. The fixture below creates one such server before a suite's first test and deletes it
 * after the last.
 */
#pragma once
// Starts tests/support/fault_server.py on a free loopback port for the life of the object and stops
// exactly that process.

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <stdexcept>
#include <string>

extern char** environ;

class ScriptedServer {
 public:
  ScriptedServer() {
    int pipe_fds[2];
    if (pipe(pipe_fds) != 0) throw std::runtime_error("pipe failed");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipe_fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipe_fds[0]);
    const std::string script = TEST_SOURCE_DIR "/support/fault_server.py";
    char* argv[] = {const_cast<char*>("python3"), const_cast<char*>(script.c_str()), const_cast<char*>("0"), nullptr};
    const int spawned = posix_spawnp(&pid_, "python3", &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    // Without this the read below would wait forever if the script died before printing, since the
    // parent's own copy would keep the pipe open.
    close(pipe_fds[1]);
    if (spawned != 0) {
      close(pipe_fds[0]);
      throw std::runtime_error("cannot start python3");
    }
    FILE* out = fdopen(pipe_fds[0], "r");
    char line[32] = {};
    const bool read = out && std::fgets(line, sizeof line, out);
    if (out) std::fclose(out);
    if (!read) {
      // The destructor does not run when the constructor throws.
      stop();
      throw std::runtime_error("fault server did not start");
    }
    port_ = std::stoi(line);
  }
  ~ScriptedServer() { stop(); }
  // Two owners would stop the same pid.
  ScriptedServer(const ScriptedServer&) = delete;
  ScriptedServer& operator=(const ScriptedServer&) = delete;

  std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
  int port() const { return port_; }

 private:
  // The pid check matters because kill with pid 0 signals the whole process group; waitpid then
  // reaps the child.
  void stop() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
    pid_ = 0;
  }

  pid_t pid_ = 0;
  int port_ = 0;
};

// A test suite sharing one scripted server. Loopback tests must not depend on the machine's proxy
// settings, so those are cleared before any thread runs.
class ScriptedServerSuite : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    for (const char* name : {"HTTP_PROXY", "http_proxy", "HTTPS_PROXY", "https_proxy", "ALL_PROXY", "all_proxy"})
      unsetenv(name);
    server_ = new ScriptedServer();
  }
  static void TearDownTestSuite() {
    delete server_;
    server_ = nullptr;
  }

  static inline ScriptedServer* server_ = nullptr;
};
