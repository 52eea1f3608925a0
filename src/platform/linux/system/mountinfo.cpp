/*
 * Splits mount table text into entries and tells by name which file systems are no install
 * targets. Lines are cut at whitespace first and the paths unescaped afterwards, so an escaped
 * space in a path can't shift the fields. Malformed lines are dropped without an error.
 */
#include "linux/system/mountinfo.hpp"

#include <array>
#include <cstdio>
#include <sstream>

namespace installer::platform {
namespace {

// The kernel writes space, tab, line feed and backslash in paths as \ooo.
std::string unescape(std::string_view field) {
  // The bounds check lets a backslash near the end of the field fall through and be copied as it
  // stands.
  const auto octal = [&](std::size_t k) { return k < field.size() && field[k] >= '0' && field[k] <= '7'; };
  std::string out;
  for (std::size_t i = 0; i < field.size(); ++i) {
    if (field[i] == '\\' && octal(i + 1) && octal(i + 2) && octal(i + 3)) {
      // For example \040 gives 0 * 64 + 4 * 8 + 0 = 32, a space.
      out += static_cast<char>((field[i + 1] - '0') * 64 + (field[i + 2] - '0') * 8 + (field[i + 3] - '0'));
      i += 3;
    } else {
      out += field[i];
    }
  }
  return out;
}

}  // namespace

std::vector<MountEntry> parse_mountinfo(std::string_view text) {
  std::vector<MountEntry> entries;
  std::istringstream lines{std::string(text)};
  for (std::string line; std::getline(lines, line);) {
    // id parent major:minor root mount-point options [optional…] - type source super-options
    std::istringstream fields(line);
    std::vector<std::string> parts;
    for (std::string part; fields >> part;) parts.push_back(part);
    // The optional fields start at index 6 and vary in number, so the type can only be found from
    // the lone hyphen.
    std::size_t separator = 6;
    while (separator < parts.size() && parts[separator] != "-") ++separator;
    // Type and source must both follow the hyphen. Passing this check also means more than eight
    // parts, so the fixed indexes below exist.
    if (separator + 2 >= parts.size()) continue;
    MountEntry entry;
    if (std::sscanf(parts[2].c_str(), "%u:%u", &entry.major, &entry.minor) != 2) continue;
    entry.mount_point = unescape(parts[4]);
    entry.file_system = parts[separator + 1];
    entry.source = unescape(parts[separator + 2]);
    entries.push_back(std::move(entry));
  }
  return entries;
}

bool is_pseudo_file_system(std::string_view file_system) {
  static constexpr std::array<std::string_view, 25> kPseudo = {
      "proc",     "sysfs",     "devtmpfs",  "devpts",      "tmpfs",   "ramfs",    "cgroup",
      "cgroup2",  "pstore",    "securityfs", "debugfs",    "tracefs", "configfs", "fusectl",
      "mqueue",   "hugetlbfs", "bpf",       "binfmt_misc", "autofs",  "rpc_pipefs", "nsfs",
      "efivarfs", "selinuxfs", "squashfs",  "iso9660"};
  for (auto pseudo : kPseudo)
    if (file_system == pseudo) return true;
  return false;
}

}  // namespace installer::platform
