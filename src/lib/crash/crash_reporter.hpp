#pragma once
// Reporter mode: the crashed host starts its own executable as
//   <executable> --crash-report <payload> <location> <description>
// and waits for it. The reporter prints the "panic hook" line, collects the system information and
// the machine identity, sends the report and exits. It never installs the hook itself.

namespace installer {

inline constexpr const char* kCrashReportArgument = "--crash-report";

// Whether the process was started as the reporter; the process entry asks this before anything else.
bool is_crash_reporter_call(int argc, char** argv);

// Sends the report described by the arguments; returns the process's exit status.
int run_crash_reporter(int argc, char** argv);

}  // namespace installer
