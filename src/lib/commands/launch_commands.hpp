#pragma once
#include <filesystem>

#include "bridge/command_table.hpp"
#include "core/diagnostic.hpp"
#include "process/open_retry.hpp"

namespace installer {

// mac_open_app: runs `launcher -n <path> --env START_LANG=<lang>` and waits for it, after writing the
// "<lang>-----<path>" line to `say`. When the launcher ends with a failure status on macOS before 11,
// `retry` opens the path once more in process with the same variable, and its outcome is the answer.
CommandSpec mac_open_app_command(std::filesystem::path launcher, LineSink say, OpenRetry retry = {});

// mac_open_app with the platform's "open" program.
void add_launch_commands(CommandTable& table);

}  // namespace installer
