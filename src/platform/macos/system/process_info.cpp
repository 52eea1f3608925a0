#include "platform/process_info.hpp"

#include <crt_externs.h>
#include <mach-o/dyld.h>

#include <climits>
#include <cstdlib>
#include <cstring>

namespace installer::platform {

// The path the process was started by, with links resolved (as Linux's /proc/self/exe gives it).
std::optional<std::filesystem::path> executable_path() {
  std::uint32_t size = 0;
  ::_NSGetExecutablePath(nullptr, &size);  // -1, and the size needed
  std::string path(size, '\0');
  if (size == 0 || ::_NSGetExecutablePath(path.data(), &size) != 0) return std::nullopt;
  path.resize(std::strlen(path.c_str()));
  char resolved[PATH_MAX];
  if (::realpath(path.c_str(), resolved)) return std::filesystem::path(resolved);
  return std::filesystem::path(path);
}

std::vector<std::string> command_line_arguments() {
  const int count = *::_NSGetArgc();
  char** values = *::_NSGetArgv();
  return std::vector<std::string>(values, values + count);
}

}  // namespace installer::platform
