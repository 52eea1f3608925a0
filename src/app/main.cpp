#include <csignal>

#include "crash/crash_reporter.hpp"
#include "run.hpp"

int main(int argc, char** argv) {
  // A write to a closed pipe or socket (standard output, a connection libcurl shuts down) is an
  // error the code handles; by default it would end the process at once, without a crash report.
  std::signal(SIGPIPE, SIG_IGN);
  // A crashed host starts its own executable to send the crash report; nothing else may run first.
  if (installer::is_crash_reporter_call(argc, argv)) return installer::run_crash_reporter(argc, argv);
  return installer::run();
}
