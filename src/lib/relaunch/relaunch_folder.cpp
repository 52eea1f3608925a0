/*
 * Names the relaunch folder and makes sure it is fit to hold a program that will be run.
 * relaunch_folder only builds the path; prepare_private_folder touches the disk and must succeed
 * before anything is placed there.
 */
#include "relaunch/relaunch_folder.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>

#include "core/os_error.hpp"
#include "identity.hpp"

namespace installer {

namespace fs = std::filesystem;

std::string relaunch_folder_name(std::string_view product_name) {
  std::string name;
  // tolower is undefined for negative values other than EOF, hence the unsigned char.
  for (char c : product_name) name += c == ' ' ? '-' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return name;
}

fs::path relaunch_folder(const fs::path& temp_dir) {
  return temp_dir / relaunch_folder_name(identity::kInstalledProduct);
}

Status prepare_private_folder(const fs::path& folder) {
  std::error_code error;
  if (folder.has_parent_path()) fs::create_directories(folder.parent_path(), error);
  if (error) return fail(os_error_text(error.value()));
  // Private from the start: the copy placed here is run.
  if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return fail(last_os_error_text());

  struct stat info {};
  // EEXIST does not tell what is there, so the entry is examined; lstat does not follow a link,
  // which lets the next check see it.
  if (::lstat(folder.c_str(), &info) != 0) return fail(last_os_error_text());
  if (S_ISLNK(info.st_mode)) return fail("the relaunch folder is a symbolic link");
  if (!S_ISDIR(info.st_mode)) return fail("the relaunch folder is not a directory");
  if (info.st_uid != ::geteuid()) return fail("the relaunch folder belongs to another user");
  // Mode 0755 passes, 0775 is refused.
  if (info.st_mode & (S_IWGRP | S_IWOTH)) return fail("the relaunch folder is writable by other users");
  return success();
}

}  // namespace installer
