#include "commands/register.hpp"

namespace installer {

void register_host_commands(CommandTable& table) {
  (void)table;
}

}  // namespace installer
