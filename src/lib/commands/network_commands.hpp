#pragma once
#include "bridge/command_table.hpp"

namespace installer {

// get_system_proxy and download.
void add_network_commands(CommandTable& table);

}  // namespace installer
