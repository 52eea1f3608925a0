#include "platform/user_folders.hpp"

#include "core/home_folder.hpp"

namespace installer::platform {

std::optional<std::filesystem::path> home_folder() { return posix_home_folder(); }

std::optional<std::filesystem::path> config_folder() {
  if (auto home = home_folder()) return *home / "Library" / "Application Support";
  return std::nullopt;
}

}  // namespace installer::platform
