#pragma once
#include <filesystem>
#include <optional>
#include <string>

namespace installer {

// The `machineCode` the installed product keeps in <config folder>/<product>/config.json; nothing
// when there is no folder, no file, no JSON or no such text member.
std::optional<std::string> app_machine_code(const std::optional<std::filesystem::path>& config_folder);

}  // namespace installer
