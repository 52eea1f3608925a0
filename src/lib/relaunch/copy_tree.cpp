/*
 * Copies a directory tree, calling itself for each subdirectory, with one error_code per level
 * carrying filesystem failures to a common exit. Entries are classified without following links,
 * and a failure leaves what was already copied in place.
 */
#include "relaunch/copy_tree.hpp"

#include <cerrno>

#include "core/debug_format.hpp"
#include "core/error_debug.hpp"
#include "core/os_error.hpp"

namespace installer {
namespace {

namespace fs = std::filesystem;

Error copy_error(int error_number) {
  return fail("Error { kind: " + std::string(error_kind_name(error_number)) +
              ", message: " + quoted(os_error_text(error_number)) + " }");
}

}  // namespace

Status copy_tree(const fs::path& from, const fs::path& to) {
  std::error_code error;
  // A `from` that is itself a link to a directory is refused with ENOTDIR, as symlink_status looks
  // at the link.
  if (!fs::is_directory(fs::symlink_status(from, error))) return copy_error(error ? error.value() : ENOTDIR);
  // An existing directory is no error here, so its contents are merged with the copy.
  fs::create_directory(to, error);
  if (error) return copy_error(error.value());

  for (fs::directory_iterator it(from, error), end; !error && it != end; it.increment(error)) {
    const fs::path target = to / it->path().filename();
    const auto status = it->symlink_status(error);
    if (error) break;
    if (fs::is_symlink(status)) {
      fs::copy_symlink(it->path(), target, error);
    } else if (fs::is_directory(status)) {
      if (auto copied = copy_tree(it->path(), target); !copied) return copied;
    } else if (fs::is_regular_file(status)) {
      fs::copy_file(it->path(), target, fs::copy_options::overwrite_existing, error);
    } else {
      return copy_error(ENOTSUP);  // devices, sockets and pipes have no place in a bundle
    }
    // Leaves before the loop's increment, which would overwrite the error and lose the failure.
    if (error) break;
  }
  if (error) return copy_error(error.value());
  return success();
}

}  // namespace installer
