#include "platform/temp_dir.hpp"

#include <unistd.h>

#include <cstdlib>
#include <string>

namespace installer::platform {

// TMPDIR is the user's own folder below /var/folders, private to the user; the system names the same
// folder through confstr when the variable is missing (a process started without the login's
// environment).
std::filesystem::path user_temp_dir() {
  const char* variable = std::getenv("TMPDIR");
  if (variable && *variable) return variable;
  const std::size_t size = ::confstr(_CS_DARWIN_USER_TEMP_DIR, nullptr, 0);
  if (size > 1) {
    std::string folder(size, '\0');
    if (::confstr(_CS_DARWIN_USER_TEMP_DIR, folder.data(), size) == size) {
      folder.resize(size - 1);
      return folder;
    }
  }
  return "/tmp";
}

}  // namespace installer::platform
