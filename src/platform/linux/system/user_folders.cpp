/*
 * Resolves the user's home, configuration and cache folders, with environment variables taking
 * precedence over the account database and the default below home.
 */
#include "platform/user_folders.hpp"

#include <glib.h>
#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

namespace installer::platform {
namespace {

std::optional<std::filesystem::path> absolute_from_env(const char* name) {
  const char* value = std::getenv(name);
  // A relative path counts as unset, and so does an empty value, whose first character is the NUL.
  if (!value || value[0] != '/') return std::nullopt;
  return std::filesystem::path(value);
}

}  // namespace

std::optional<std::filesystem::path> home_folder() {
  if (auto home = absolute_from_env("HOME")) return home;
  std::vector<char> buffer(16384);
  passwd entry;
  passwd* found = nullptr;
  // A user without an entry gives a return value of 0 and a null result, so both are checked. The
  // strings lie in buffer, which must outlive their use.
  if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found || !found->pw_dir ||
      found->pw_dir[0] != '/')
    return std::nullopt;
  return std::filesystem::path(found->pw_dir);
}

std::optional<std::filesystem::path> config_folder() {
  if (auto config = absolute_from_env("XDG_CONFIG_HOME")) return config;
  if (auto home = home_folder()) return *home / ".config";
  return std::nullopt;
}

std::optional<std::filesystem::path> cache_folder() {
  // GLib's reading of XDG_CACHE_HOME, as the web view's own storage uses it.
  return std::filesystem::path(g_get_user_cache_dir());
}

}  // namespace installer::platform
