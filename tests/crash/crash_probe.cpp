// crash_probe MODE: a host stand-in that installs the crash hook and then fails the way MODE says,
// so the integration suite can watch the crash report arrive. Like the host, it answers the reporter
// mode before anything else. Modes:
//   panic      panic("boom"); prints "location <file:line:column>" of that call first
//   exception  an exception whose text is formatted at run time escapes a worker thread
//   signal     a fatal signal (SIGSEGV)
//   overflow   a stack overflow in a command running on the task runtime

#include <csignal>
#include <cstdio>
#include <cstring>
#include <source_location>
#include <stdexcept>
#include <string>
#include <thread>
#include <unistd.h>

#include "bridge/task_runtime.hpp"
#include "crash/crash_hook.hpp"
#include "crash/crash_reporter.hpp"

namespace {

// Recurses until the stack runs out (the limit is never reached); the volatile buffer keeps every
// frame real.
int descend(int depth, int limit) {
  volatile char frame[1024];
  frame[0] = static_cast<char>(depth);
  if (depth == limit) return frame[0];
  return descend(depth + 1, limit) + frame[0];
}

}  // namespace

int main(int argc, char** argv) {
  if (installer::is_crash_reporter_call(argc, argv)) return installer::run_crash_reporter(argc, argv);
  if (argc != 2) return 2;
  installer::install_crash_hook();
  const std::string mode = argv[1];
  if (mode == "panic") {
    const auto here = std::source_location::current();
    std::printf("location %s:%u:%u\n", here.file_name(), static_cast<unsigned>(here.line()),
                static_cast<unsigned>(here.column()));
    installer::panic("boom", here);
  }
  if (mode == "exception") {
    std::thread([] { throw std::runtime_error("formatted at run time by process " + std::to_string(::getpid())); })
        .join();
  }
  if (mode == "signal") std::raise(SIGSEGV);
  if (mode == "overflow") {
    installer::TaskRuntime runtime(installer::prepare_thread_for_crash_reports, 1);
    runtime.spawn([] { std::printf("%d\n", descend(0, -1)); });
    ::pause();
  }
  return 2;
}
