/*
 * Joins GLib's per-user folders with the identifier. Each path is copied into the returned string
 * before its GLib owner goes away.
 */
#include "app_dirs.hpp"

#include <glib.h>

#include "glib_owner.hpp"
#include "identity.hpp"

namespace installer::platform {

std::string app_cache_dir() {
  return GCharOwner(g_build_filename(g_get_user_cache_dir(), identity::kIdentifier, nullptr)).get();
}

std::string app_data_dir() {
  return GCharOwner(g_build_filename(g_get_user_data_dir(), identity::kIdentifier, nullptr)).get();
}

}  // namespace installer::platform
