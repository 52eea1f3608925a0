#pragma once
// Shell facilities are entries of the command table like the host's commands, but refused with the
// permission text unless the window's permissions grant them.

#include "bridge/command_table.hpp"
#include "shell_window.hpp"

namespace installer::platform {

enum class Grant { Granted, NotGranted };

inline CommandSpec facility(std::string name, std::vector<Param> params, CommandFn run,
                            Grant grant = Grant::Granted) {
  return {std::move(name), std::move(params), Runs::MainThread, std::move(run), Origin::Facility,
          grant == Grant::Granted};
}

// One registration per facility group, each in its own file.
void register_window_facilities(CommandTable& table, ShellWindow& window);
void register_dialog_facility(CommandTable& table, ShellWindow& window);
void register_opener_facility(CommandTable& table);
void register_path_facilities(CommandTable& table);
void register_app_facilities(CommandTable& table);
void register_clipboard_facility(CommandTable& table);

}  // namespace installer::platform
