/*
 * Fills the command table first, then hands it to the window shell.
 */
#include "startup/run.hpp"

#include "commands/register.hpp"
#include "platform/shell.hpp"

namespace installer {

int run() {
  CommandTable table;
  register_host_commands(table);
  return platform::run_window_shell(table);
}

}  // namespace installer
