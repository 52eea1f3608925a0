#include "platform/temp_dir.hpp"

#include <cstdlib>

namespace installer::platform {

// XDG_RUNTIME_DIR is private to the user; TMPDIR and /tmp usually are not, which the relaunch folder's
// own checks cover.
std::filesystem::path user_temp_dir() {
  for (const char* variable : {"XDG_RUNTIME_DIR", "TMPDIR"}) {
    const char* value = std::getenv(variable);
    if (value && *value) return value;
  }
  return "/tmp";
}

}  // namespace installer::platform
