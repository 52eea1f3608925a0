#pragma once
#include "bridge/command_table.hpp"

namespace installer {

// fs_exists, fs_mkdir and fs_remove.
void add_fs_commands(CommandTable& table);

}  // namespace installer
