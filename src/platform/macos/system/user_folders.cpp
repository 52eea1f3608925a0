/*
 * Builds the user's folder paths from the home folder; nothing is created on disk here.
 */
#include "platform/user_folders.hpp"

#include "core/home_folder.hpp"

namespace installer::platform {
namespace {

std::optional<std::filesystem::path> in_library(const char* folder) {
  // A home of /Users/me gives /Users/me/Library/Caches for "Caches".
  if (auto home = home_folder()) return *home / "Library" / folder;
  return std::nullopt;
}

}  // namespace

std::optional<std::filesystem::path> home_folder() { return posix_home_folder(); }

std::optional<std::filesystem::path> config_folder() { return in_library("Application Support"); }

std::optional<std::filesystem::path> cache_folder() { return in_library("Caches"); }

}  // namespace installer::platform
