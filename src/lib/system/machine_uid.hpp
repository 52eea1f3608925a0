#pragma once
// The machine's hardware UUID, as the platform expert device in the I/O registry reports it.

#include <string>
#include <string_view>

#include "core/result.hpp"

namespace installer {

// The IOPlatformUUID value of the registry listing, lower-cased.
Result<std::string> machine_uid_from_registry(std::string_view listing);

// Runs the registry listing program and reads the UUID from it.
Result<std::string> read_machine_uid();

}  // namespace installer
