#include "commands/fs_commands.hpp"

#include <sys/stat.h>

#include <filesystem>

#include "core/os_error.hpp"
#include "core/system_text.hpp"
#include "platform/user_folders.hpp"

namespace installer {
namespace {

namespace fs = std::filesystem;

// Exists as the page means it: a symbolic link counts by its target.
// A path with a NUL byte names nothing that exists.
bool exists(const std::string& path) {
  if (!is_system_text(path)) return false;
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0;
}

Result<Json> fs_exists(const Args& args) { return Json(exists(args.string("path"))); }

// Any existing path, a file included, is success: the page only needs the folder to be there.
Result<Json> fs_mkdir(const Args& args) {
  const std::string& path = args.string("path");
  if (exists(path)) return Json(nullptr);
  if (!is_system_text(path)) return fail(kNulByteText);
  if (args.boolean("recursive")) {
    std::error_code error;
    fs::create_directories(path, error);
    if (error) return fail(os_error_text(error.value()));
  } else if (::mkdir(path.c_str(), 0777) != 0) {
    return fail(last_os_error_text());
  }
  return Json(nullptr);
}

// Links inside the tree are removed as links; what they point to stays.
Result<Json> fs_remove(const Args& args) {
  const std::string& dir = args.string("dir");
  if (!exists(dir)) return Json(nullptr);
  if (auto refusal = removal_refusal(dir, platform::home_folder())) return fail(*refusal);
  std::error_code error;
  fs::remove_all(dir, error);
  if (error) return fail(os_error_text(error.value()));
  return Json(nullptr);
}

}  // namespace

std::optional<std::string> removal_refusal(const std::string& dir, const std::optional<fs::path>& home) {
  // The same file as the folder, by device and inode: every way of naming it resolves to it (links,
  // "..", trailing slashes, a relative path, another mount of the same folder).
  const auto is = [&dir](const fs::path& folder) {
    std::error_code error;
    return fs::equivalent(dir, folder, error) && !error;
  };
  if (is("/")) return "refusing to remove " + dir + ": it is the root folder";
  if (home && is(*home)) return "refusing to remove " + dir + ": it is the user's home folder";
  return std::nullopt;
}

void add_fs_commands(CommandTable& table) {
  table.add({"fs_exists", {{"path", ArgType::String}}, Runs::MainThread, fs_exists});
  table.add({"fs_mkdir", {{"path", ArgType::String}, {"recursive", ArgType::Boolean}}, Runs::MainThread, fs_mkdir});
  table.add({"fs_remove", {{"dir", ArgType::String}}, Runs::MainThread, fs_remove});
}

}  // namespace installer
