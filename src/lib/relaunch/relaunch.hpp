#pragma once
// The volume copy's work: copy the bundle out of the disk image and launch that copy, which then
// detaches the image while the installation goes on.

#include <filesystem>

#include "core/diagnostic.hpp"
#include "process/open_retry.hpp"
#include "relaunch/start_role.hpp"

namespace installer {

struct RelaunchSetup {
  std::filesystem::path temp_dir;  // the user's temporary directory
  std::filesystem::path launcher;  // the "open" program
  LineSink say;
  OpenRetry retry;  // the second try when the launcher fails (process/open_retry.hpp)
};

// Copies the bundle to the relaunch folder, replacing an earlier copy, and runs
// `open -n <copy> --env DETACH_VOLUME=<volume>`; when that ends with a failure status on macOS before
// 11, opens the copy once more in process with the same variable. True when the copy was started
// and this process may end; false on any failure, after which the installer starts from the volume.
bool relaunch_from_volume(const VolumeCopy& copy, const RelaunchSetup& setup);

}  // namespace installer
