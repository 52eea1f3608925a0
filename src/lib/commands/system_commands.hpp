#pragma once
#include "bridge/command_table.hpp"

namespace installer {

// get_system_info, machine_uid and get_app_machine_code: queries that run on the main thread.
void add_system_commands(CommandTable& table);

}  // namespace installer
