#pragma once
#include "bridge/command_table.hpp"

namespace installer {

// get_env and get_runtime_arch.
void add_env_commands(CommandTable& table);

}  // namespace installer
