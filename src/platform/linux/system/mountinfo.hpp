#pragma once
// Parsing of /proc/self/mountinfo and the choice of which mounts are volumes worth listing.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace installer::platform {

struct MountEntry {
  unsigned major = 0, minor = 0;
  std::string mount_point;  // unescaped
  std::string file_system;
  std::string source;       // the device, unescaped
};

// One entry per well-formed line, in the kernel's order.
std::vector<MountEntry> parse_mountinfo(std::string_view text);

// Kernel interfaces, memory-backed and image file systems are no volumes to install onto.
bool is_pseudo_file_system(std::string_view file_system);

}  // namespace installer::platform
