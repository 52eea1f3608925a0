#include "crash/crash_reporter.hpp"
#include "startup/run.hpp"

int main(int argc, char** argv) {
  // A crashed host starts its own executable to send the crash report; nothing else may run first.
  if (installer::is_crash_reporter_call(argc, argv)) return installer::run_crash_reporter(argc, argv);
  return installer::run();
}
