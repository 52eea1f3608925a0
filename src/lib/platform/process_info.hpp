#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace installer::platform {

// Path of the running executable, or nothing when the system cannot tell.
std::optional<std::filesystem::path> executable_path();

// The arguments the process was started with, its own name first.
std::vector<std::string> command_line_arguments();

}  // namespace installer::platform
