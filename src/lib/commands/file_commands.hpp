#pragma once
#include "bridge/command_table.hpp"
#include "commands/user_activity_scope.hpp"

namespace installer {

// verify_file and install_mac: the two long file commands, run in the background, each holding a user
// activity from `start` while it runs.
void add_file_commands(CommandTable& table, UserActivityStarter start = platform::begin_user_activity);

}  // namespace installer
