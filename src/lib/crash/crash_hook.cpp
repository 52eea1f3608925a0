#include "crash/crash_hook.hpp"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <exception>
#include <iostream>
#include <iterator>
#include <memory>
#include <string>

#include "crash/crash_report.hpp"
#include "crash/crash_reporter.hpp"
#include "platform/process_info.hpp"

extern char** environ;

namespace installer {
namespace {

// Long enough for the reporter to collect the system information and wait out its 3-second request;
// a reporter that hangs beyond it is ended so the crashed process is not kept alive.
constexpr int kReporterWaitMilliseconds = 10000;
constexpr int kFatalSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGSYS};
// The description travels as one argument; the kernel refuses longer ones (128 KiB).
constexpr std::size_t kMaxDescription = 16 * 1024;

// Everything the signal path needs is prepared at installation: it may not allocate.
char g_executable[4096];
std::atomic<bool> g_reporting{false};
// The handler's own stack: a stack overflow leaves none to run it on.
constexpr std::size_t kSignalStackSize = 64 * 1024;

// One spare stack per thread, taken out of use before it is freed with the thread.
class SignalStack {
 public:
  SignalStack() : memory_(new char[kSignalStackSize]) {
    stack_t spare{};
    spare.ss_sp = memory_.get();
    spare.ss_size = kSignalStackSize;
    ::sigaltstack(&spare, nullptr);
  }
  ~SignalStack() {
    stack_t off{};
    off.ss_flags = SS_DISABLE;
    ::sigaltstack(&off, nullptr);
  }
  SignalStack(const SignalStack&) = delete;
  SignalStack& operator=(const SignalStack&) = delete;

 private:
  std::unique_ptr<char[]> memory_;
};

const char* signal_message(int signal) {
  switch (signal) {
    case SIGSEGV: return "fatal signal SIGSEGV (invalid memory access)";
    case SIGBUS: return "fatal signal SIGBUS (bus error)";
    case SIGFPE: return "fatal signal SIGFPE (arithmetic error)";
    case SIGILL: return "fatal signal SIGILL (illegal instruction)";
    case SIGABRT: return "fatal signal SIGABRT (aborted)";
    case SIGSYS: return "fatal signal SIGSYS (bad system call)";
    default: return "fatal signal";
  }
}

// The full description of a failure, as the "panic hook" line shows it.
std::string describe(const std::string& location, const std::string& message) {
  return "panicked at " + location + ":\n" + message;
}

// Per signal, written at installation so the handler only reads them.
std::string g_signal_descriptions[std::size(kFatalSignals)];

const char* signal_description(int signal) {
  for (std::size_t i = 0; i < std::size(kFatalSignals); ++i)
    if (kFatalSignals[i] == signal) return g_signal_descriptions[i].c_str();
  return "fatal signal";
}

void sleep_milliseconds(long milliseconds) {
  timespec pause{milliseconds / 1000, (milliseconds % 1000) * 1000000};
  while (::nanosleep(&pause, &pause) != 0 && errno == EINTR) {
  }
}

// Starts the executable with the arguments from a signal handler; -1 when it could not.
pid_t start_from_signal_handler(char* const argv[]) {
#if defined(__APPLE__)
  // Darwin has no _Fork; its posix_spawn is one system call that allocates nothing when given no
  // attributes or file actions.
  pid_t child = -1;
  return ::posix_spawn(&child, g_executable, nullptr, nullptr, argv, environ) == 0 ? child : -1;
#else
  // _Fork runs no fork handlers, which may take locks the crashed thread holds.
  const pid_t child = ::_Fork();
  if (child == 0) {
    ::execve(g_executable, argv, environ);
    ::_exit(127);
  }
  return child;
#endif
}

// Starts the reporter and waits for it, within the bound. Async-signal-safe: process start, waitpid,
// kill and nanosleep only, on memory prepared in advance or owned by the caller.
void report_in_fresh_process(const char* payload, const char* location, const char* description) {
  if (!g_executable[0]) return;
  char* argv[] = {g_executable, const_cast<char*>(kCrashReportArgument), const_cast<char*>(payload),
                  const_cast<char*>(location), const_cast<char*>(description), nullptr};
  const pid_t child = start_from_signal_handler(argv);
  if (child < 0) return;
  constexpr int kStep = 20;
  for (int waited = 0; waited < kReporterWaitMilliseconds; waited += kStep) {
    const pid_t done = ::waitpid(child, nullptr, WNOHANG);
    if (done == child || (done < 0 && errno != EINTR)) return;
    sleep_milliseconds(kStep);
  }
  ::kill(child, SIGKILL);
  ::waitpid(child, nullptr, 0);
}

[[noreturn]] void abort_now() {
  struct sigaction default_action {};
  default_action.sa_handler = SIG_DFL;
  ::sigaction(SIGABRT, &default_action, nullptr);
  std::abort();
}

// One report per process: a second failure while the first is reported (another thread, or the
// abort that ends the first) goes straight to the abort.
[[noreturn]] void report_and_abort(const char* payload, const char* location, const char* description) {
  if (!g_reporting.exchange(true)) report_in_fresh_process(payload, location, description);
  abort_now();
}

[[noreturn]] void report_failure(const char* payload, const std::string& location, const std::string& message) {
  std::cout.flush();
  std::fflush(stdout);
  const std::string description = describe(location, message).substr(0, kMaxDescription);
  report_and_abort(payload, location.c_str(), description.c_str());
}

[[noreturn]] void on_terminate() {
  std::string message = "uncaught exception of an unknown type";
  if (const auto escaped = std::current_exception()) {
    try {
      std::rethrow_exception(escaped);
    } catch (const std::exception& e) {
      message = std::string("uncaught exception: ") + e.what();
    } catch (...) {
    }
  } else {
    message = "terminate called without an active exception";
  }
  report_failure(kUnknownPanicPayload, kUnknownLocation, message);
}

void on_fatal_signal(int signal) { report_and_abort(kUnknownPanicPayload, kUnknownLocation, signal_description(signal)); }

// The faults other libraries handle themselves (a guard page they placed), and what stood in front of
// the hook for each when it was reclaimed.
constexpr int kSharedFaultSignals[] = {SIGSEGV, SIGBUS};
struct sigaction g_displaced[std::size(kSharedFaultSignals)];
bool g_installed = false;

struct sigaction& displaced(int signal) { return g_displaced[signal == SIGSEGV ? 0 : 1]; }

void on_shared_fault(int signal, siginfo_t* info, void* context) {
  const struct sigaction& found = displaced(signal);
  if (found.sa_flags & SA_SIGINFO)
    found.sa_sigaction(signal, info, context);
  else if (found.sa_handler != SIG_DFL && found.sa_handler != SIG_IGN)
    found.sa_handler(signal);
  else
    on_fatal_signal(signal);
  // Back here, that handler has either dealt with the fault (returning retries the access) or given
  // it up by restoring the default action, which would end the process unreported. One that passes
  // the faults it does not know on to what it displaced runs the hook and never returns.
  struct sigaction now {};
  ::sigaction(signal, nullptr, &now);
  if (!(now.sa_flags & SA_SIGINFO) && now.sa_handler == SIG_DFL) on_fatal_signal(signal);
}

}  // namespace

void install_crash_hook() {
  if (const auto executable = platform::executable_path()) {
    const std::string path = executable->string();
    if (path.size() < sizeof g_executable) std::memcpy(g_executable, path.c_str(), path.size() + 1);
  }
  for (std::size_t i = 0; i < std::size(kFatalSignals); ++i)
    g_signal_descriptions[i] = describe(kUnknownLocation, signal_message(kFatalSignals[i]));
  std::set_terminate(on_terminate);

  prepare_thread_for_crash_reports();
  struct sigaction action {};
  action.sa_handler = on_fatal_signal;
  action.sa_flags = SA_ONSTACK | SA_RESETHAND;
  sigemptyset(&action.sa_mask);
  for (int signal : kFatalSignals) ::sigaction(signal, &action, nullptr);
  g_installed = true;
}

void reclaim_fault_signals() {
  if (!g_installed) return;
  for (int signal : kSharedFaultSignals) {
    struct sigaction current {};
    ::sigaction(signal, nullptr, &current);
    const bool ours = (current.sa_flags & SA_SIGINFO) ? current.sa_sigaction == on_shared_fault
                                                       : current.sa_handler == on_fatal_signal;
    if (ours) continue;
    displaced(signal) = current;
    struct sigaction action {};
    action.sa_sigaction = on_shared_fault;
    action.sa_flags = SA_ONSTACK | SA_SIGINFO;
    sigemptyset(&action.sa_mask);
    ::sigaction(signal, &action, nullptr);
  }
}

void prepare_thread_for_crash_reports() { thread_local SignalStack spare; }

void panic(FixedMessage message, std::source_location where) {
  const std::string location =
      std::string(where.file_name()) + ":" + std::to_string(where.line()) + ":" + std::to_string(where.column());
  report_failure(message.text, location, message.text);
}

}  // namespace installer
