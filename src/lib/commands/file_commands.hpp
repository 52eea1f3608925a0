#pragma once
#include "bridge/command_table.hpp"

namespace installer {

// verify_file and install_mac: the two long file commands, run in the background.
void add_file_commands(CommandTable& table);

}  // namespace installer
