#pragma once
#include <map>
#include <string>

#include "bridge/command.hpp"

namespace installer {

// Every name the page can call: the host's own commands and the shell's facilities.
class CommandTable {
 public:
  // Throws std::logic_error for a name added twice, and for a facility under a name the window's
  // permissions do not grant (config/shell_grants.hpp): a fault of the program, not of the page.
  void add(CommandSpec spec);
  // Exact, case-sensitive lookup; nullptr when the name is unknown.
  const CommandSpec* find(const std::string& name) const;

 private:
  std::map<std::string, CommandSpec> specs_;
};

}  // namespace installer
