#include "shell/launch_options.hpp"

#include <algorithm>

#include "platform/process_info.hpp"

namespace installer::shell {

// The entry point decides the process's role from its path and environment and passes no arguments
// on, so the shell looks for the one switch it knows itself.
constexpr const char* kAutomationSwitch = "--automation";

bool started_for_automation() {
  const auto args = platform::command_line_arguments();
  return args.size() > 1 && std::find(args.begin() + 1, args.end(), kAutomationSwitch) != args.end();
}

}  // namespace installer::shell
