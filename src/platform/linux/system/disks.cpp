#include <sys/stat.h>
#include <sys/statvfs.h>

#include <string>

#include "linux/system/mountinfo.hpp"
#include "linux/system/sys_file.hpp"
#include "platform/system_info_source.hpp"

namespace installer::platform {
namespace {

// A block device's attribute; a partition has none of its own and inherits the whole disk's.
std::optional<std::string> block_attribute(const MountEntry& mount, const std::string& attribute) {
  const std::string device = "/sys/dev/block/" + std::to_string(mount.major) + ":" + std::to_string(mount.minor);
  if (auto own = read_first_line(device + "/" + attribute)) return own;
  return read_first_line(device + "/../" + attribute);
}

DiskKind medium_of(const MountEntry& mount) {
  const auto rotational = block_attribute(mount, "queue/rotational");
  if (rotational == "1") return {DiskKind::Medium::Hdd, 0};
  if (rotational == "0") return {DiskKind::Medium::Ssd, 0};
  return {};  // not a block device (network, overlay): Unknown(-1)
}

bool is_directory(const std::string& path) {
  struct stat info;
  return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace

// Listed: mounts of real file systems on folders with a capacity. Left out: the kernel's pseudo file
// systems, memory-backed ones, read-only images, files bind-mounted over files (a container's
// /etc/hosts) and anything statvfs cannot read.
std::vector<DiskSample> disks() {
  std::vector<DiskSample> samples;
  for (const auto& mount : parse_mountinfo(read_small_file("/proc/self/mountinfo").value_or(""))) {
    if (is_pseudo_file_system(mount.file_system) || !is_directory(mount.mount_point)) continue;
    struct statvfs usage;
    if (::statvfs(mount.mount_point.c_str(), &usage) != 0 || usage.f_blocks == 0) continue;
    DiskSample disk;
    disk.kind = medium_of(mount);
    disk.name = mount.source;
    disk.file_system = mount.file_system;
    disk.mount_point = mount.mount_point;
    disk.total_space = static_cast<std::uint64_t>(usage.f_blocks) * usage.f_frsize;
    disk.available_space = static_cast<std::uint64_t>(usage.f_bavail) * usage.f_frsize;
    disk.is_removable = block_attribute(mount, "removable") == "1";
    samples.push_back(std::move(disk));
  }
  return samples;
}

}  // namespace installer::platform
