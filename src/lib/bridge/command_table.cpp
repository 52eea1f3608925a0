/*
 * Fills a map from command name to spec and answers lookups from it; a refused registration throws
 * and leaves the existing entries as they were.
 */
#include "bridge/command_table.hpp"

#include <stdexcept>

#include "config/shell_grants.hpp"

namespace installer {

void CommandTable::add(CommandSpec command) {
  // Copied first, because the spec is moved away below while its name still serves as key and in
  // the error text.
  auto name = command.name;
  if (command.origin == Origin::Facility && config::shell_grant(name) != config::Grant::Granted)
    throw std::logic_error("facility not granted by the window's permissions: " + name);
  if (!specs_.emplace(name, std::move(command)).second) throw std::logic_error("command registered twice: " + name);
}

// The pointer stays valid while further commands are added, since a `std::map` does not move its
// elements.
const CommandSpec* CommandTable::find(const std::string& name) const {
  auto it = specs_.find(name);
  return it == specs_.end() ? nullptr : &it->second;
}

}  // namespace installer
