#pragma once
#include <filesystem>
#include <optional>
#include <string>

#include "bridge/command_table.hpp"

namespace installer {

// fs_exists, fs_mkdir and fs_remove.
void add_fs_commands(CommandTable& table);

// Why fs_remove refuses `dir`: it resolves to "/" or to the user's home folder `home`, and removing
// either would empty the disk, or everything the user has, until the first failure stopped it.
// Nothing when `dir` may be removed (or does not exist); nothing else about fs_remove changes.
std::optional<std::string> removal_refusal(const std::string& dir, const std::optional<std::filesystem::path>& home);

}  // namespace installer
