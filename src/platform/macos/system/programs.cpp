#include "platform/programs.hpp"

namespace installer::platform {

namespace fs = std::filesystem;

// The system's own programs, by absolute path: a user's PATH never chooses them.
fs::path program_path(Program program) {
  switch (program) {
    case Program::Open: return "/usr/bin/open";
    case Program::Hdiutil: return "/usr/bin/hdiutil";
    case Program::Sh: return "/bin/sh";
    case Program::Ioreg: return "/usr/sbin/ioreg";
  }
  return {};
}

// Where system_profiler lives, first on the hardware report's PATH.
std::optional<fs::path> layer_folder() { return fs::path("/usr/sbin"); }

}  // namespace installer::platform
