#include "files/set_aside_bundle.hpp"

#include <unistd.h>  // mkdtemp on macOS (glibc declares it in <stdlib.h>)

#include <cerrno>
#include <cstdlib>
#include <string>
#include <system_error>
#include <utility>

#include "core/debug_format.hpp"
#include "core/error_debug.hpp"

namespace installer {
namespace {

namespace fs = std::filesystem;

// The holder is "." + the bundle's name + this + six random characters: hidden, not an app bundle to
// the system, plainly the installer's, and made by mkdtemp, which never reuses an existing name.
constexpr const char* kHolderInfix = ".installer-";

}  // namespace

SetAsideBundle::SetAsideBundle(fs::path bundle, LineSink say) : bundle_(std::move(bundle)), say_(std::move(say)) {
  if (const int failure = move_aside())
    say_("remove applications " + quoted(bundle_.string()) + " , " + debug_os_error(failure));
}

int SetAsideBundle::move_aside() {
  std::error_code error;
  const fs::file_status found = fs::symlink_status(bundle_, error);
  if (found.type() == fs::file_type::not_found) {
    path_cleared_ = true;
    return 0;
  }
  if (error) return error.value();
  std::string holder = (bundle_.parent_path() / ("." + bundle_.filename().string() + kHolderInfix + "XXXXXX")).string();
  if (!::mkdtemp(holder.data())) return errno;
  fs::rename(bundle_, fs::path(holder) / bundle_.filename(), error);
  if (error) {
    std::error_code ignored;
    fs::remove(holder, ignored);
    return error.value();
  }
  holder_ = holder;
  path_cleared_ = true;
  return 0;
}

SetAsideBundle::~SetAsideBundle() {
  if (!settled_) restore();
}

void SetAsideBundle::clear_leftovers() {
  if (!path_cleared_) return;
  std::error_code error;
  fs::remove_all(bundle_, error);
  if (error) say_("remove applications " + quoted(bundle_.string()) + " , " + debug_os_error(error.value()));
}

void SetAsideBundle::discard() {
  settled_ = true;
  if (!holder_) return;
  std::error_code error;
  fs::remove_all(*holder_, error);
  // The new copy is in place either way; what could not be deleted stays hidden in the holder.
  if (error) say_("remove applications " + quoted(holder_->string()) + " , " + debug_os_error(error.value()));
}

void SetAsideBundle::restore() {
  settled_ = true;
  clear_leftovers();
  if (!holder_) return;
  std::error_code error;
  fs::rename(*holder_ / bundle_.filename(), bundle_, error);
  // Left whole in the holder when the path could not be freed: found there, never lost.
  if (error) {
    say_("restore applications " + quoted(holder_->string()) + " , " + debug_os_error(error.value()));
    return;
  }
  fs::remove(*holder_, error);
}

}  // namespace installer
