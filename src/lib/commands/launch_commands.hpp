#pragma once
#include <filesystem>

#include "bridge/command_table.hpp"
#include "core/diagnostic.hpp"

namespace installer {

// mac_open_app: runs `launcher -n <path> --env START_LANG=<lang>` and waits for it, after writing the
// "<lang>-----<path>" line to `say`.
CommandSpec mac_open_app_command(std::filesystem::path launcher, LineSink say);

// mac_open_app with the platform's "open" program.
void add_launch_commands(CommandTable& table);

}  // namespace installer
