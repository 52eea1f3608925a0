#include "platform/user_folders.hpp"

#include <cstdlib>

#include "core/home_folder.hpp"

namespace installer::platform {

std::optional<std::filesystem::path> home_folder() { return posix_home_folder(); }

std::optional<std::filesystem::path> config_folder() {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  if (config && config[0] == '/') return std::filesystem::path(config);
  if (auto home = home_folder()) return *home / ".config";
  return std::nullopt;
}

}  // namespace installer::platform
