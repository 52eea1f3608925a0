#include "shell/facilities/facility.hpp"

namespace installer::shell {

void register_refused_facilities(CommandTable& table) {
  // Running programs from the page would let anything that reaches the page run anything on the
  // machine; the installer's page starts programs only through the host's own commands, which
  // name them.
  table.add(refused_facility("shell.execute"));
  // The installer never asks the user for a file: it places the application itself.
  table.add(refused_facility("dialog.open"));
  table.add(refused_facility("dialog.save"));
}

}  // namespace installer::shell
