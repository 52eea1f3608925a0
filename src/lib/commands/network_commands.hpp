#pragma once
#include <chrono>

#include "bridge/command_table.hpp"
#include "commands/user_activity_scope.hpp"
#include "net/http_exchange.hpp"

namespace installer {

// get_system_proxy and download. A download that moves no byte for `stall_limit` fails as broken; it
// holds a user activity from `start` while it runs.
void add_network_commands(CommandTable& table, std::chrono::milliseconds stall_limit = net::kStallLimit,
                          UserActivityStarter start = platform::begin_user_activity);

}  // namespace installer
