#pragma once
#include <filesystem>
#include <optional>

namespace installer {

// The user's home folder on a POSIX system: HOME when it is an absolute path, else the user database's
// entry for this user; nothing when neither names one.
std::optional<std::filesystem::path> posix_home_folder();

}  // namespace installer
