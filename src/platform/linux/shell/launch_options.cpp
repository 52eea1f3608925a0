#include "launch_options.hpp"

#include <fstream>
#include <iterator>
#include <string>

namespace installer::platform {

// The entry point takes no arguments (the host decides its role from its path and environment), so
// the shell reads its own command line for the one switch it knows.
constexpr const char* kAutomationSwitch = "--automation";

bool started_for_automation() {
  std::ifstream file("/proc/self/cmdline", std::ios::binary);
  const std::string cmdline((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  std::size_t start = cmdline.find('\0');  // skip the program name
  while (start != std::string::npos && start + 1 < cmdline.size()) {
    const std::size_t end = cmdline.find('\0', start + 1);
    if (cmdline.compare(start + 1, end - start - 1, kAutomationSwitch) == 0) return true;
    start = end;
  }
  return false;
}

}  // namespace installer::platform
