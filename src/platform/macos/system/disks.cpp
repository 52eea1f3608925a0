/*
 * Turns the kernel's table of mounted file systems into plain MountedVolume values.
 * darwin::disk_samples makes the result from these and is given storage_medium as its lookup.
 */
#include <sys/mount.h>
#include <sys/param.h>

#include <cstdlib>
#include <memory>

#include "macos/system/storage_medium.hpp"
#include "platform/system_info_source.hpp"
#include "system/darwin_samples.hpp"

namespace installer::platform {
namespace {

struct FreeMountList {
  void operator()(struct statfs* list) const { std::free(list); }
};

darwin::MountedVolume volume_of(const struct statfs& mount) {
  darwin::MountedVolume volume;
  volume.device = mount.f_mntfromname;
  volume.file_system = mount.f_fstypename;
  volume.mount_point = mount.f_mntonname;
  volume.block_size = mount.f_bsize;
  // Both block counts are in units of block_size: 1000 blocks of 4096 bytes are 4096000 bytes.
  // f_bavail leaves out the blocks reserved for the superuser.
  volume.blocks = mount.f_blocks;
  volume.available_blocks = mount.f_bavail;
  volume.removable = (mount.f_flags & MNT_REMOVABLE) != 0;
  volume.browsable = (mount.f_flags & MNT_DONTBROWSE) == 0;
  return volume;
}

}  // namespace

std::vector<DiskSample> disks() {
  // The reentrant form hands out a copy of its own; MNT_NOWAIT keeps a dead network mount from
  // blocking the call.
  struct statfs* raw = nullptr;
  // A failure returns 0, so the loop does not run and disk_samples gets an empty list.
  const int count = ::getmntinfo_r_np(&raw, MNT_NOWAIT);
  const std::unique_ptr<struct statfs, FreeMountList> list(raw);
  std::vector<darwin::MountedVolume> volumes;
  for (int i = 0; i < count; ++i) volumes.push_back(volume_of(list.get()[i]));
  return darwin::disk_samples(volumes, storage_medium);
}

}  // namespace installer::platform
