/*
 * Builds the set of host commands by handing one table to each group's add function in turn; the
 * HTTP facility joins the same table after the command groups.
 */
#include "commands/register.hpp"

#include "commands/env_commands.hpp"
#include "commands/file_commands.hpp"
#include "commands/fs_commands.hpp"
#include "commands/launch_commands.hpp"
#include "commands/network_commands.hpp"
#include "commands/system_commands.hpp"
#include "facilities/http/http_facility.hpp"

namespace installer {

void register_host_commands(CommandTable& table) {
  add_env_commands(table);
  add_fs_commands(table);
  add_launch_commands(table);
  add_file_commands(table);
  add_system_commands(table);
  add_network_commands(table);
  add_http_facility(table);
}

}  // namespace installer
