#include "shell/launch_options.hpp"

#include <algorithm>

#include "platform/process_info.hpp"

namespace installer::shell {

namespace {

// The entry point decides the process's role from its path and environment and passes no arguments
// on, so the shell looks for the switches it knows itself.
bool started_with(const char* option) {
  const auto args = platform::command_line_arguments();
  return args.size() > 1 && std::find(args.begin() + 1, args.end(), option) != args.end();
}

}  // namespace

bool started_for_automation() { return started_with("--automation"); }

bool started_for_self_test() { return started_with("--self-test"); }

}  // namespace installer::shell
