#pragma once
// Starting an application bundle without the `open` program, for systems whose `open` refuses what
// the installer asks of it.

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "core/result.hpp"

namespace installer::platform {

// Starts a new instance of the application bundle `bundle` with `environment` added to its own, in
// this process: NSWorkspace's openApplicationAtURL:configuration:completionHandler: on macOS (10.15),
// waited for. Linux has no such facility: an error there.
Status open_application_in_process(const std::filesystem::path& bundle,
                                   const std::vector<std::pair<std::string, std::string>>& environment);

}  // namespace installer::platform
