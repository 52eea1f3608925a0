#pragma once
// The host never recovers from an internal failure: it sends one crash report to the feedback server
// and aborts. The hook covers panic() below, exceptions that escape to std::terminate and fatal
// signals. The report itself is collected and sent by a fresh copy of the host started in reporter
// mode (see crash_reporter.hpp), because a crashed process can safely do little more than start one.

#include <source_location>

namespace installer {

// Installed once at start-up, before the window exists; replaces the default handlers process-wide.
void install_crash_hook();

// Libraries may put their own fault handlers in front of the hook: the web engine's JavaScript
// library does when it starts (in this process, once the page first calls), without the spare stack,
// so a stack overflow of the main thread would end the process with no report. This puts the hook's
// SIGSEGV and SIGBUS handlers back in front, on the spare stack, handing each fault first to the
// handler found there so that the faults that library expects are still its own. Main thread; cheap
// when the hook is still in front (or was never installed).
void reclaim_fault_signals();

// Gives the calling thread a spare stack for the fatal-signal handler, so that a stack overflow on it
// is reported too. The hook does it for the thread that installs it; threads that run commands do it
// when they start.
void prepare_thread_for_crash_reports();

// A failure message written into the program, reported as the crash's payload. Text formatted at run
// time is deliberately not accepted: it could carry user data, and the report calls it "unknown panic".
struct FixedMessage {
  consteval FixedMessage(const char* message) : text(message) {}
  const char* text;
};

// Reports the failure (message and the caller's source location) and aborts the process.
[[noreturn]] void panic(FixedMessage message, std::source_location where = std::source_location::current());

}  // namespace installer
