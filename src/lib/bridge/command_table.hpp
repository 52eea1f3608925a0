#pragma once
#include <map>
#include <string>

#include "bridge/command.hpp"

namespace installer {

// Every name the page can call: the host's own commands and the shell's facilities.
class CommandTable {
 public:
  void add(CommandSpec spec);
  // Exact, case-sensitive lookup; nullptr when the name is unknown.
  const CommandSpec* find(const std::string& name) const;

 private:
  std::map<std::string, CommandSpec> specs_;
};

}  // namespace installer
