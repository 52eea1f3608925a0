#pragma once
#include <filesystem>
#include <optional>

namespace installer::platform {

// Path of the running executable, or nothing when the system cannot tell.
std::optional<std::filesystem::path> executable_path();

}  // namespace installer::platform
