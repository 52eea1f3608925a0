#pragma once
#include <optional>
#include <string>

#include "bridge/command.hpp"

namespace installer {

// Checks the arguments of a call against the command's parameters, in their order. Returns the
// rejection text for the first missing or ill-typed argument, or nothing when the call may run.
std::optional<std::string> check_args(const CommandSpec& spec, const Json& args);

}  // namespace installer
