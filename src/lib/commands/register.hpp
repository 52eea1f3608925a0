#pragma once
// Each group of host commands adds itself to the table here; the table is built once at start-up and
// by the command-line harness, so both answer the same names.

#include "bridge/command_table.hpp"

namespace installer {

void register_host_commands(CommandTable& table);

}  // namespace installer
