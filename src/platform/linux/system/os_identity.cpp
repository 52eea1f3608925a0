/*
 * Reads the host name, the kernel release and the distribution's version, with nothing as the
 * answer when the source can't be read.
 */
#include <sys/utsname.h>
#include <unistd.h>

#include <climits>
#include <sstream>

#include "linux/system/sys_file.hpp"
#include "platform/system_info_source.hpp"

namespace installer::platform {

std::optional<std::string> host_name() {
  char name[HOST_NAME_MAX + 1] = {};
  // The call gets one byte less than the zeroed array, so the name stays terminated even if it is
  // cut.
  if (::gethostname(name, sizeof name - 1) != 0 || !name[0]) return std::nullopt;
  return std::string(name);
}

std::optional<std::string> kernel_version() {
  utsname names;
  if (::uname(&names) != 0) return std::nullopt;
  return std::string(names.release);
}

// The distribution's VERSION_ID: the nearest thing Linux has to an operating-system release number.
std::optional<std::string> os_version() {
  // The second file is tried only when the first can't be read; a readable one without VERSION_ID
  // ends the search.
  for (const char* file : {"/etc/os-release", "/usr/lib/os-release"}) {
    auto text = read_small_file(file);
    if (!text) continue;
    std::istringstream lines(*text);
    for (std::string line; std::getline(lines, line);) {
      if (line.rfind("VERSION_ID=", 0) != 0) continue;
      std::string value = line.substr(11);
      // The size check keeps a lone quote from counting as both ends of a pair.
      if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        value = value.substr(1, value.size() - 2);
      return value;
    }
    return std::nullopt;
  }
  return std::nullopt;
}

}  // namespace installer::platform
